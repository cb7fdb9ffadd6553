/*
 * Fits an affine colour map that brings a developed image to the look of a preview, and applies
 * it. Fit sends grey previews to a luma-only fit and others to a full covariance match; both bring
 * the preview's 8-bit statistics to the developed image's depth first. Apply can then mix the map
 * with the identity. PreviewBrightnessEv is independent of the map and compares mean brightness
 * alone.
 */
#include "raw/color/PreviewMatch.h"

#include "raw/color/CameraTransform.h"
#include "raw/color/ColorTransfer.h"

namespace {

/// Takes 8-bit preview samples to the depth of `developed`.
double PreviewScaleFor(const OVImageBuffer& developed)
{
    return developed.bytesPerChannel == 2 ? kRawMax / 255.0 : 1.0;
}

PreviewMatch FitLuma(const ColorStatistics& preview, const ColorStatistics& developed, double previewScale)
{
    constexpr double kContrastBoost = 1.1;
    const auto mean = [](const ColorStatistics& s) { return LumaOf(s.means[0], s.means[1], s.means[2]); };
    const auto deviation = [](const ColorStatistics& s, double scale) {
        const double variance = LumaOf(s.covariance(0, 0), s.covariance(1, 1), s.covariance(2, 2));
        // A flat image counts as deviation 1, which keeps the gain finite and above zero.
        return variance > 0 ? std::sqrt(variance) * scale : 1;
    };
    const double gain = kContrastBoost * deviation(preview, previewScale) / deviation(developed, 1);
    // The offset puts the developed mean on the preview's after the gain. At scale 1, deviations
    // of 40 and 44 give a gain of 1.1 * 40 / 44 = 1, and means of 120 and 100 an offset of 20.
    return PreviewMatch::ScaleLumaInYuv(gain, mean(preview) * previewScale - mean(developed) * gain);
}

PreviewMatch FitColour(const ColorStatistics& preview, const ColorStatistics& developed, double previewScale)
{
    // Covariances are products of two samples, so the scale enters squared.
    PreviewMatch match{ColorTransferMatrix(developed.covariance, preview.covariance * (previewScale * previewScale))};
    // The offsets depend on where the finished matrix sends the developed means, so they come
    // last.
    const std::array<double, 3> mapped = match.matrix * developed.means;
    for (int channel = 0; channel < 3; ++channel)
        match.offsets[channel] = preview.means[channel] * previewScale - mapped[channel];
    return match;
}

} // namespace

PreviewMatch PreviewMatch::Fit(const ColorStatistics& preview, const OVImageBuffer& developed, SamplingStep step)
{
    const double scale = PreviewScaleFor(developed);
    // Colour statistics must be measured with the same weighting on both sides, hence
    // MeasureColorCovariance here.
    return IsGreyPreview(preview) ? FitLuma(preview, MeasureLumaStatistics(developed, step), scale)
                                  : FitColour(preview, MeasureColorCovariance(developed, step), scale);
}

PreviewMatch PreviewMatch::ScaleLumaInYuv(double gain, double offset)
{
    // With U and V fixed, a change of Y adds equally to red, green and blue.
    const RawMatrix<double, 3, 1> grey{{1, 1, 1}};
    const RawMatrix<double, 1, 3> luma{{LumaOf(1, 0, 0), LumaOf(0, 1, 0), LumaOf(0, 0, 1)}};
    // Adds (gain - 1) * Y + offset to each channel: gain 1.5, offset 10 and Y = 100 raise all
    // three by 60.
    return {RawMatrix3d::Identity() + grey * luma * (gain - 1), {offset, offset, offset}};
}

void PreviewMatch::Apply(OVImageBuffer& image, double strength) const
{
    // Mixing the maps once equals mixing input and output at each pixel before clamping. At
    // strength 0 the map is the identity with no offsets.
    const RawMatrix3d blended = RawMatrix3d::Identity() * (1 - strength) + matrix * strength;
    RawMatrix<float, 3, 4> affine;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            affine(row, column) = static_cast<float>(blended(row, column));
        affine(row, 3) = static_cast<float>(offsets[row] * strength);
    }
    if (image.bytesPerChannel == 2) {
        ForEachRawPixel(image, [affine](std::uint16_t* pixel) {
            StoreRawPixel(affine * std::array<float, 4>{1.0F * pixel[0], 1.0F * pixel[1], 1.0F * pixel[2], 1}, pixel);
        });
        return;
    }
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        std::uint8_t* pixel = image.At<std::uint8_t>(image.rect.left, y);
        for (int x = 0; x < image.Width(); ++x, pixel += image.pixelStep) {
            const std::array<float, 3> rgb =
                affine * std::array<float, 4>{1.0F * pixel[0], 1.0F * pixel[1], 1.0F * pixel[2], 1};
            // The clamp precedes the cast because converting an out-of-range float to an integer
            // is undefined. With 0 as the first argument of max, a NaN also becomes 0.
            for (int c = 0; c < kRgbChannels; ++c)
                pixel[c] = static_cast<std::uint8_t>(std::min(std::max(0.0F, rgb[c]), 255.0F));
        }
    }
}

bool IsGreyPreview(const ColorStatistics& preview)
{
    constexpr double kTolerance = 4;
    const RawMatrix3d& c = preview.covariance;
    double means = 0;
    double variances = 0;
    double covariances = 0;
    // In a grey picture the channels agree, so means, variances and covariances match for each
    // pair. The roots bring the last two back to sample units, letting one tolerance serve all
    // three. Means of 100, 103 and 106 differ by 3, 3 and 6, averaging 4, which still passes.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        means += std::abs(preview.means[i] - preview.means[j]);
        variances += std::abs(c(i, i) - c(j, j));
        covariances += std::abs(c(i, i) - c(i, j)) + std::abs(c(j, j) - c(j, i));
    }
    return std::max({means / 3, std::sqrt(variances / 3), std::sqrt(covariances / 6)}) <= kTolerance;
}

float PreviewBrightnessEv(const std::array<double, 3>& previewMeans, const OVImageBuffer& developed, SamplingStep step)
{
    const auto brightness = [](const std::array<double, 3>& rgb) {
        const double value = 0.3 * rgb[0] + 0.6 * rgb[1] + 0.1 * rgb[2];
        // A positive floor keeps the ratio and its logarithm finite for black images.
        return value > 0 ? value : 0.1;
    };
    const double ratio =
        brightness(previewMeans) * PreviewScaleFor(developed) / brightness(MeasureChannelMeans(developed, step));
    // The limit applies after halving: a ratio of 4 gives 1, a ratio of 256 gives 4 and is cut to
    // 3.
    return static_cast<float>(std::clamp(0.5 * std::log2(ratio), -3.0, 3.0));
}
