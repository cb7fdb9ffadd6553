#include "raw/color/RawToneCurves.h"

#include <cstring>

namespace {

constexpr float kBlackPoint = 0.005F;

RawCurveTable Padded(RawCurveTable table)
{
    table.push_back(table.back());
    return table;
}

const RawCurveTable& GammaTableFor(ColorSpaceId space)
{
    if (space == ColorSpaceId::ProPhotoRGB) {
        static const RawCurveTable proPhoto = Padded(BuildGammaTable(1.8));
        return proPhoto;
    }
    static const RawCurveTable standard = Padded(BuildGammaTable(2.2));
    return standard;
}

/// The curves work on runs of pixels, one short loop over a channel at a time, which the compiler vectorises.
constexpr int kRunLength = 256;
using Run = std::array<float, kRunLength>;
using RgbRun = std::array<Run, kRgbChannels>;

enum class Lookup { Truncating, Interpolating };

/// Positions must lie in 0..65535.
template <Lookup Mode>
void LookUp(const RawCurveTable& table, const Run& positions, Run& results)
{
    std::array<int, kRunLength> indices;
    std::array<std::array<std::uint16_t, 2>, kRunLength> entries;
    for (int i = 0; i < kRunLength; ++i)
        indices[i] = static_cast<int>(positions[i]);
    for (int i = 0; i < kRunLength; ++i)
        std::memcpy(&entries[i], table.data() + indices[i], sizeof entries[i]);
    for (int i = 0; i < kRunLength; ++i) {
        const float fraction = Mode == Lookup::Interpolating ? positions[i] - static_cast<float>(indices[i]) : 0;
        results[i] = static_cast<float>(entries[i][0]) + fraction * static_cast<float>(entries[i][1] - entries[i][0]);
    }
}

/// Sends the lowest and the highest channel through the curve and keeps the middle one in proportion between them.
template <Lookup Mode>
void ApplyKeepingHue(const RawCurveTable& curve, RgbRun& rgb)
{
    Run low;
    Run high;
    for (int i = 0; i < kRunLength; ++i) {
        low[i] = std::min(std::min(rgb[0][i], rgb[1][i]), rgb[2][i]);
        high[i] = std::max(std::max(rgb[0][i], rgb[1][i]), rgb[2][i]);
    }
    Run curvedLow;
    Run curvedHigh;
    LookUp<Mode>(curve, low, curvedLow);
    LookUp<Mode>(curve, high, curvedHigh);

    constexpr float kTiny = 1e-20F; // Spares grey pixels a division by zero.
    for (Run& channel : rgb) {
        for (int i = 0; i < kRunLength; ++i) {
            const float share = (channel[i] - low[i]) / (high[i] - low[i] + kTiny);
            channel[i] = curvedLow[i] + share * (curvedHigh[i] - curvedLow[i]);
        }
    }
}

/// `linearOf` gives a pixel's linear RGB.
template <Lookup Mode>
void DevelopRuns(OVImageBuffer& image, const RawCurveTable& exposure, const RawCurveTable& tone,
                 const RawCurveTable& gamma, auto linearOf)
{
    RgbRun rgb{};
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        for (int left = image.rect.left; left < image.rect.right; left += kRunLength) {
            std::uint16_t* pixels = image.At<std::uint16_t>(left, y);
            const int count = std::min(kRunLength, image.rect.right - left);
            for (int i = 0; i < count; ++i) {
                const std::array<float, kRgbChannels> linear = linearOf(pixels + i * kRgbChannels);
                for (int channel = 0; channel < kRgbChannels; ++channel)
                    rgb[channel][i] = std::min(std::max(0.0F, linear[channel]), float{kRawMax});
            }
            for (Run& channel : rgb)
                LookUp<Mode>(exposure, channel, channel);
            ApplyKeepingHue<Mode>(tone, rgb);
            for (Run& channel : rgb)
                LookUp<Mode>(gamma, channel, channel);
            for (int i = 0; i < count; ++i) {
                for (int channel = 0; channel < kRgbChannels; ++channel)
                    pixels[i * kRgbChannels + channel] = static_cast<std::uint16_t>(rgb[channel][i]);
            }
        }
    }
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
    : m_exposure(Padded(BuildEvGainTable(std::max(exposureEv, 0.0F)))), m_tone(Padded(BuildToneTable(exposureEv))),
      m_gamma(GammaTableFor(space))
{}

void RawToneCurves::Apply(OVImageBuffer& image) const
{
    DevelopRuns<Lookup::Truncating>(image, m_exposure, m_tone, m_gamma, [](const std::uint16_t* pixel) {
        return std::array{static_cast<float>(pixel[0]), static_cast<float>(pixel[1]), static_cast<float>(pixel[2])};
    });
}

void RawToneCurves::ConvertAndApply(OVImageBuffer& image, const CameraTransform& transform) const
{
    DevelopRuns<Lookup::Interpolating>(image, m_exposure, m_tone, m_gamma,
                                       [transform](const std::uint16_t* pixel) { return transform.Apply(pixel); });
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
