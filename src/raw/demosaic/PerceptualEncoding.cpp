/*
 * Moves 16-bit samples into a tone-curved, sRGB-encoded form and back by table lookup. Each
 * direction folds its two curves into one table, built on the first call and reused. Decoding
 * undoes the curves in reverse order, sRGB first, and gets the inverse tone curve by solving the
 * forward table numerically.
 */
#include "raw/demosaic/PerceptualEncoding.h"

#include "raw/demosaic/RawSamples.h"

#include <cmath>
#include <utility>

namespace {

/// The one table that does the work of two in a row.
RawCurveTable Compose(RawCurveTable first, const RawCurveTable& second)
{
    // Entries of `first` index `second` unchecked, so `second` must be long enough for the largest
    // of them.
    for (std::uint16_t& entry : first)
        entry = second[entry];
    return first;
}

/// The x in 0..1 at which the table, read as a function from 0..1 to 0..1, reaches `target`.
double SolveCurve(const RawCurveTable& table, double target)
{
    constexpr int kMaxSteps = 30;
    const auto top = static_cast<double>(table.size() - 1);
    const auto valueAt = [&](double x) {
        const double position = x * top;
        const auto below = static_cast<std::size_t>(position);
        const std::size_t above = std::min(below + 1, table.size() - 1);
        return (table[below] + (position - static_cast<double>(below)) * (table[above] - table[below])) / top;
    };

    double x0 = 0;
    double x1 = 1;
    double f0 = valueAt(x0);
    double f1 = valueAt(x1);
    // Stops once the last two values nearly agree, which also keeps the division below from a zero
    // divisor.
    for (int step = 0; step < kMaxSteps && std::abs(f1 - f0) >= 1e-10; ++step) {
        // For a table running from 0 to its top, a target of 0.25 first gives 1 + (0.25 - 1) / 1 =
        // 0.25. The clamp keeps `valueAt` inside the table.
        const double next = std::clamp(x1 + (x1 - x0) * (target - f1) / (f1 - f0), 0.0, 1.0);
        x0 = std::exchange(x1, next);
        f0 = std::exchange(f1, valueAt(next));
    }
    return x1;
}

} // namespace

float RawToneCurve(float value)
{
    const float v = std::clamp(value, 0.0F, 1.0F);
    // The two cubics meet at about 0.4196. The upper one reaches about 1.00002 at v = 1, hence the
    // final clamp.
    const float curved = v < 0.196078F ? -46.03819F * v * v * v + 14.841116F * v * v + v
                                       : 0.996305F * v * v * v - 2.829453F * v * v + 2.87626F * v - 0.0430912F;
    return std::clamp(curved, 0.0F, 1.0F);
}

float RawSrgbEncode(float linear)
{
    return linear <= 0.0031308F ? 12.92F * linear : 1.055F * std::pow(linear, 1 / 2.4F) - 0.055F;
}

float RawSrgbDecode(float encoded)
{
    // The constants mirror the encoder: the break is 12.92 * 0.0031308, and the factors are 1 /
    // 12.92 and 1 / 1.055. Change both functions together.
    return encoded <= 0.040449936F ? encoded * 0.07739938F : std::pow((encoded + 0.055F) * 0.94786733F, 2.4F);
}

RawCurveTable InvertCurveTable(const RawCurveTable& table)
{
    RawCurveTable inverse(table.size());
    // With a single entry `top` would be 0 and the division below meaningless.
    if (table.size() < 2)
        return inverse;

    const auto top = static_cast<double>(table.size() - 1);
    for (std::size_t i = 0; i < table.size(); ++i)
        inverse[i] = static_cast<std::uint16_t>(SolveCurve(table, static_cast<double>(i) / top) * top);
    return inverse;
}

void ApplyCurve16(OVImageBuffer& image, const RawCurveTable& table)
{
    // A full-length table has an entry for any 16-bit sample, so the lookup below needs no bounds
    // check.
    if (image.bytesPerChannel != 2 || image.pixelStep < kRgbChannels || table.size() != kRawLevels)
        return;

    ForEachRawPixel(image, [entries = table.data()](std::uint16_t* pixel) {
        for (int channel = 0; channel < kRgbChannels; ++channel)
            pixel[channel] = entries[pixel[channel]];
    });
}

void EncodePerceptually(OVImageBuffer& image)
{
    static const RawCurveTable table =
        Compose(TabulateRawCurve(kRawLevels, RawToneCurve), TabulateRawCurve(kRawLevels, RawSrgbEncode));
    ApplyCurve16(image, table);
}

void DecodePerceptually(OVImageBuffer& image)
{
    static const RawCurveTable table = Compose(TabulateRawCurve(kRawLevels, RawSrgbDecode),
                                               InvertCurveTable(TabulateRawCurve(kRawLevels, RawToneCurve)));
    ApplyCurve16(image, table);
}
