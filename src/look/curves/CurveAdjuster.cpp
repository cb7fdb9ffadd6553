/*
 * Shifts a curve value by contrast first, then bends shadows, midtones and highlights in turn,
 * each step working on the previous result. The bends are computed once at construction, and an
 * adjustment of 0 leaves its step without effect.
 */
#include "look/curves/CurveAdjuster.h"

#include <algorithm>
#include <cmath>

namespace {

// How far an adjustment of 1 lifts. Moving shadows or highlights towards the middle is the gentler one.
constexpr float kFullLift = 0.3F;
constexpr float kGentleLift = 0.14F;

/// Also turns what is no number, which values far out of range can produce, into 0.
float ClampUnit(float value)
{
    return value > 0 ? std::min(value, 1.0F) : 0;
}

float SmoothStep(float t)
{
    t = ClampUnit(t);
    return t * t * (3 - 2 * t);
}

float ContrastTarget(float y, bool steeper)
{
    // Steeper takes 0.25 to 0.125, away from the middle; the other branch takes it to about 0.354.
    if (steeper)
        return y < 0.5F ? 2 * y * y : 1 - 2 * (y - 1) * (y - 1);
    y = ClampUnit(y);
    return y < 0.5F ? std::sqrt(0.5F * y) : 1 - std::sqrt(0.5F * (1 - y));
}

} // namespace

CurveAdjuster::BendCurve::BendCurve(float lift)
{
    const float low = 0.5F - lift;
    const float high = 0.5F + lift;
    // A lift of 0 would divide by zero below, so the curve stays the identity.
    if (std::abs(high - low) < 1e-5F)
        return;
    m_identity = false;
    m_k = high * (1 - low) / (high - low);
    m_a = (m_k - 1) * m_k;
}

float CurveAdjuster::BendCurve::operator()(float t) const
{
    return m_identity ? t : ClampUnit(m_a / (1 - t - m_k) + m_k);
}

CurveAdjuster::CurveAdjuster(const CurveAdjustments& adjustments)
    : m_adjustments(adjustments), m_shadows(adjustments.shadows * (adjustments.shadows > 0 ? kGentleLift : kFullLift)),
      m_midtones(adjustments.midtones * kFullLift),
      m_highlights(adjustments.highlights * (adjustments.highlights > 0 ? kFullLift : kGentleLift))
{}

float CurveAdjuster::Apply(float y) const
{
    if (const float contrast = m_adjustments.contrast; contrast != 0)
        y = ClampUnit(y + std::abs(contrast) * (ContrastTarget(y, contrast > 0) - y));

    if (m_adjustments.shadows != 0 && y < 0.5F) {
        const float t = 2 * y;
        // The weight falls to 0 as y nears 0.5, so the lower half joins the untouched upper half
        // without a jump.
        y = ClampUnit(y + (1 - SmoothStep(t)) * (m_shadows(t) / 2 - y));
    }

    y = m_midtones(y);

    if (m_adjustments.highlights != 0 && y > 0.5F) {
        const float t = 2 * (y - 0.5F);
        y = ClampUnit(y + SmoothStep(t) * (0.5F + m_highlights(t) / 2 - y));
    }
    return y;
}
