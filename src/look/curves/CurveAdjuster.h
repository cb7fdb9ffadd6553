#pragma once

#include "look/curves/ToneCurveData.h"

/// Applies a channel's four adjustments to a curve value: contrast, shadows, midtones, highlights, in this order.
class CurveAdjuster {
public:
    explicit CurveAdjuster(const CurveAdjustments& adjustments = {});

    const CurveAdjustments& Adjustments() const { return m_adjustments; }
    float Apply(float y) const;

private:
    /// The hyperbola through (0, 0), (0.5 - lift, 0.5 + lift) and (1, 1).
    class BendCurve {
    public:
        explicit BendCurve(float lift);
        float operator()(float t) const;

    private:
        bool m_identity = true;
        float m_a = 1;
        float m_k = 1;
    };

    CurveAdjustments m_adjustments;
    BendCurve m_shadows;
    BendCurve m_midtones;
    BendCurve m_highlights;
};
