#include "raw/color/RawToneCurves.h"

namespace {

constexpr float kBlackPoint = 0.005F;

const RawToneKernel::Curve& GammaTableFor(ColorSpaceId space)
{
    if (space == ColorSpaceId::ProPhotoRGB) {
        static const RawToneKernel::Curve proPhoto = RawToneKernel::Prepare(BuildGammaTable(1.8));
        return proPhoto;
    }
    static const RawToneKernel::Curve standard = RawToneKernel::Prepare(BuildGammaTable(2.2));
    return standard;
}

} // namespace

RawCurveTable BuildToneTable(float ev)
{
    if (ev >= 0)
        return TabulateRawCurve(kRawLevels, RawToneCurve);

    // Linear up to a quarter of the range, then a parabola that reaches white.
    const float gain = std::exp2(ev);
    const float curvature = (1 - gain) * 1.7777778F;
    const float slope = gain - curvature / 2;
    return TabulateRawCurve(kRawLevels, [&](float v) {
        return RawToneCurve(v <= 0.25F ? v * gain : 1 - curvature - slope + (curvature * v + slope) * v);
    });
}

RawCurveTable BuildEvGainTable(float ev)
{
    if (ev < 0) {
        return TabulateRawCurve(kRawLevels, [&](float v) {
            const float halved =
                v <= 0.5F ? v / 2 : (2.8888888F - std::sqrt((-0.111111164F - v) * 7.111111F + 8.345678F)) / 3.5555556F;
            return v * (1 + ev) - halved * ev;
        });
    }

    // A straight line from the black point, its corner rounded by a parabola.
    const float range = std::exp2(-ev) - kBlackPoint;
    const float knee = std::min(0.0625F * range, 0.0025F);
    return TabulateRawCurve(kRawLevels, [&](float v) {
        const float intoKnee = std::max(v - kBlackPoint + knee, 0.0F);
        return (v >= kBlackPoint + knee ? v - kBlackPoint : intoKnee * intoKnee / (4 * knee)) / range;
    });
}

RawCurveTable BuildGammaTable(double gamma)
{
    return TabulateRawCurve(kRawLevels, [&](float v) { return std::pow(v, 1 / gamma); });
}

RawToneCurves::RawToneCurves(float exposureEv, ColorSpaceId space)
    : m_exposure(RawToneKernel::Prepare(BuildEvGainTable(std::max(exposureEv, 0.0F)))),
      m_tone(RawToneKernel::Prepare(BuildToneTable(exposureEv))), m_gamma(GammaTableFor(space))
{}

void RawToneCurves::Apply(OVImageBuffer& image) const
{
    RawToneKernel::Run(image, {m_exposure.data(), m_tone.data(), m_gamma.data()}, nullptr);
}

void RawToneCurves::ConvertAndApply(OVImageBuffer& image, const CameraTransform& transform) const
{
    RawToneKernel::Run(image, {m_exposure.data(), m_tone.data(), m_gamma.data()}, &transform);
}

void ApplyRawTileColor(OVImageBuffer& tile, RawColorKind kind, const CfaPattern& pattern,
                       const CameraTransform& transform, const RawToneCurves& curves)
{
    if (!IsRgb16(tile) || kind == RawColorKind::Unsupported)
        return;
    if (kind == RawColorKind::Rgb) {
        curves.ConvertAndApply(tile, transform);
        return;
    }
    ConvertMosaicCells(tile, kind, pattern, transform);
    curves.Apply(tile);
}
