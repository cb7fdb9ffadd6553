/*
 * Builds the tables that turn linear RGB into output values and takes images through them in a
 * fixed order: exposure with its black point, tone curve, gamma. The constructor prepares
 * full-range tables for the vector kernel, while the 8-bit path rebuilds 256-entry tables on each
 * call from the stored stops and colour space. Stops above 0 go into the exposure table and stops
 * below 0 into the tone table, so a setting acts only once. Tiles take one of two routes,
 * depending on whether they hold full RGB or mosaic cells.
 */
#include "raw/color/RawToneCurves.h"

namespace {

constexpr float kBlackPoint = 0.005F;
constexpr int kNarrowLevels = 256;

double GammaOf(ColorSpaceId space)
{
    return space == ColorSpaceId::ProPhotoRGB ? 1.8 : 2.2;
}

// Each table is built on first use and then shared; initialisation of a local static is
// thread-safe. The constructor copies the result into its own member.
const RawToneKernel::Curve& GammaTableFor(ColorSpaceId space)
{
    if (space == ColorSpaceId::ProPhotoRGB) {
        static const RawToneKernel::Curve proPhoto = RawToneKernel::Prepare(BuildGammaTable(GammaOf(space)));
        return proPhoto;
    }
    static const RawToneKernel::Curve standard = RawToneKernel::Prepare(BuildGammaTable(GammaOf(space)));
    return standard;
}

} // namespace

RawCurveTable BuildToneTable(float ev, int levels)
{
    if (ev >= 0)
        return TabulateRawCurve(levels, RawToneCurve);

    // Linear up to a quarter of the range, then a parabola that reaches white.
    const float gain = std::exp2(ev);
    // These coefficients make the parabola meet the line at v = 0.25 in both value and slope, and
    // reach 1 at v = 1. For ev = -1 the gain is 0.5, the curvature 0.889 and the slope 0.056, and
    // both pieces give 0.125 at 0.25.
    const float curvature = (1 - gain) * 1.7777778F;
    const float slope = gain - curvature / 2;
    return TabulateRawCurve(levels, [&](float v) {
        return RawToneCurve(v <= 0.25F ? v * gain : 1 - curvature - slope + (curvature * v + slope) * v);
    });
}

RawCurveTable BuildEvGainTable(float ev, int levels)
{
    if (ev < 0) {
        return TabulateRawCurve(levels, [&](float v) {
            // The curve for one stop down: both pieces give 0.25 at v = 0.5, and white falls to
            // 0.625. The result blends it with v itself, so -0.5 stops lies halfway between the
            // two.
            const float halved =
                v <= 0.5F ? v / 2 : (2.8888888F - std::sqrt((-0.111111164F - v) * 7.111111F + 8.345678F)) / 3.5555556F;
            return v * (1 + ev) - halved * ev;
        });
    }

    // A straight line from the black point, its corner rounded by a parabola.
    const float range = std::exp2(-ev) - kBlackPoint;
    const float knee = std::min(0.0625F * range, 0.0025F);
    return TabulateRawCurve(levels, [&](float v) {
        // The parabola leaves 0 at black point - knee and joins the line at black point + knee
        // with equal value and slope. At ev = 0 the knee is 0.0025, so inputs up to 0.0025 give 0
        // and the line takes over at 0.0075.
        const float intoKnee = std::max(v - kBlackPoint + knee, 0.0F);
        return (v >= kBlackPoint + knee ? v - kBlackPoint : intoKnee * intoKnee / (4 * knee)) / range;
    });
}

RawCurveTable BuildGammaTable(double gamma, int levels)
{
    return TabulateRawCurve(levels, [&](float v) { return std::pow(v, 1 / gamma); });
}

RawToneCurves::RawToneCurves(float exposureEv, ColorSpaceId space)
    : m_exposureEv(exposureEv), m_space(space),
      m_exposure(RawToneKernel::Prepare(BuildEvGainTable(std::max(exposureEv, 0.0F)))),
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

OVImageBuffer RawToneCurves::ApplyNarrow(const OVImageBuffer& linear) const
{
    const RawCurveTable exposure = BuildEvGainTable(std::max(m_exposureEv, 0.0F), kNarrowLevels);
    const RawCurveTable tone = BuildToneTable(m_exposureEv, kNarrowLevels);
    const RawCurveTable gamma = BuildGammaTable(GammaOf(m_space), kNarrowLevels);
    constexpr int kStep = kRawMax / (kNarrowLevels - 1); // floor(v / 257) is floor(255 v / 65535) for whole v.

    OVImageBuffer narrow(linear.organization, linear.rect, 1);
    narrow.maxValue = kNarrowLevels - 1;
    for (int y = linear.rect.top; y < linear.rect.bottom; ++y) {
        const std::uint16_t* from = linear.At<std::uint16_t>(linear.rect.left, y);
        std::uint8_t* to = narrow.At<std::uint8_t>(linear.rect.left, y);
        for (int x = 0; x < linear.Width(); ++x, from += linear.pixelStep, to += narrow.pixelStep) {
            std::array<int, kRgbChannels> exposed{};
            std::array<int, kRgbChannels> toned{};
            for (int c = 0; c < kRgbChannels; ++c) {
                exposed[c] = exposure[from[c] / kStep];
                toned[c] = tone[exposed[c]];
            }
            // The lowest and the highest channel take the tone curve; the middle one stays in proportion.
            const auto [low, high] = std::ranges::minmax_element(exposed);
            const int lowChannel = static_cast<int>(low - exposed.begin());
            const int highChannel = static_cast<int>(high - exposed.begin());
            for (int c = 0; c < kRgbChannels; ++c) {
                float value = static_cast<float>(toned[c]);
                // Equal channels skip this, which also avoids dividing by zero. Otherwise exposed
                // values 40, 80 and 200, with the outer two toned to 30 and 230, put the middle
                // one at 30 + 40 / 160 * 200 = 80.
                if (*high > *low && c != lowChannel && c != highChannel) {
                    value = static_cast<float>(toned[lowChannel]) +
                            static_cast<float>(exposed[c] - *low) / static_cast<float>(*high - *low) *
                                static_cast<float>(toned[highChannel] - toned[lowChannel]);
                }
                to[c] = static_cast<std::uint8_t>(gamma[std::clamp(static_cast<int>(value), 0, kNarrowLevels - 1)]);
            }
        }
    }
    return narrow;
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
    // The converted cells go back into the 16-bit tile first, so the curves are then read at whole
    // values, unlike on the RGB route above.
    ConvertMosaicCells(tile, kind, pattern, transform);
    curves.Apply(tile);
}
