/*
 * Measures means, covariances and histograms over a grid of sampled pixels. ForEachSampledPixel
 * hands every measurement its pixels as doubles in the buffer's own depth, so results from 8-bit
 * and 16-bit images differ in scale. MeasureWeighted gathers weighted sums in one pass and derives
 * the statistics afterwards; the luma, covariance and mean functions differ in the weight they
 * pass and in what they take from its result.
 */
#include "raw/color/RawStatistics.h"

#include "raw/demosaic/RawSamples.h"

namespace {

using Rgb = std::array<double, 3>;

template <typename Visit>
void ForEachSampledPixel(const OVImageBuffer& image, SamplingStep step, Visit visit)
{
    const auto rgbOf = [](const auto* pixel) -> Rgb { return {1.0 * pixel[0], 1.0 * pixel[1], 1.0 * pixel[2]}; };
    // Steps below 1 are raised to 1, as the loops would otherwise not advance.
    for (int y = image.rect.top; y < image.rect.bottom; y += std::max(step.y, 1)) {
        for (int x = image.rect.left; x < image.rect.right; x += std::max(step.x, 1)) {
            visit(image.bytesPerChannel == 2 ? rgbOf(image.At<std::uint16_t>(x, y))
                                             : rgbOf(image.At<std::uint8_t>(x, y)));
        }
    }
}

template <typename WeightOf>
ColorStatistics MeasureWeighted(const OVImageBuffer& image, SamplingStep step, WeightOf weightOf)
{
    ColorStatistics sums;
    double total = 0;
    ForEachSampledPixel(image, step, [&](const Rgb& rgb) {
        const double weight = weightOf(rgb);
        total += weight;
        for (int i = 0; i < 3; ++i) {
            sums.means[i] += weight * rgb[i];
            // The covariance is symmetric, so only the upper triangle is summed; it is mirrored at
            // the end.
            for (int j = i; j < 3; ++j)
                sums.covariance(i, j) += weight * rgb[i] * rgb[j];
        }
    });

    ColorStatistics result;
    // An image without sampled pixels yields the default statistics instead of a division by zero.
    if (total == 0)
        return result;
    for (int i = 0; i < 3; ++i)
        result.means[i] = sums.means[i] / total;
    for (int i = 0; i < 3; ++i) {
        for (int j = i; j < 3; ++j) {
            // The mean of the products minus the product of the means. Equally weighted samples 1
            // and 3 have mean 2 and mean square 5, so variance 1.
            result.covariance(i, j) = result.covariance(j, i) =
                sums.covariance(i, j) / total - result.means[i] * result.means[j];
        }
    }
    return result;
}

ColorStatistics MeasureUnweighted(const OVImageBuffer& image, SamplingStep step)
{
    return MeasureWeighted(image, step, [](const Rgb&) { return 1.0; });
}

} // namespace

ColorStatistics MeasureLumaStatistics(const OVImageBuffer& image, SamplingStep step)
{
    const ColorStatistics colour = MeasureUnweighted(image, step);
    const RawMatrix<double, 1, 3> luma{{LumaOf(1, 0, 0), LumaOf(0, 1, 0), LumaOf(0, 0, 1)}};
    const double mean = (luma * colour.means)[0];
    // The variance of a weighted channel sum follows from the covariance matrix, which saves a
    // second pass over the pixels.
    const double variance = (luma * colour.covariance * luma.Transposed())(0, 0);
    return {{mean, mean, mean}, RawMatrix3d::Identity() * variance};
}

ColorStatistics MeasureColorCovariance(const OVImageBuffer& image, SamplingStep step)
{
    return MeasureWeighted(image, step, [](const Rgb& rgb) {
        // Saturated colours count more, from 1 for grey up to 4 when a channel is zero: (200, 150,
        // 100) weighs 1 + 3 * 100 / 200 = 2.5. Black weighs 1, avoiding a division by zero.
        const double low = std::min(std::min(rgb[0], rgb[1]), rgb[2]);
        const double high = std::max(std::max(rgb[0], rgb[1]), rgb[2]);
        return high > 0 ? 1 + 3 * (high - low) / high : 1;
    });
}

std::array<double, 3> MeasureChannelMeans(const OVImageBuffer& image, SamplingStep step)
{
    return MeasureUnweighted(image, step).means;
}

std::array<std::vector<float>, 4> BuildChannelHistograms(const OVImageBuffer& image, int binCount, SamplingStep step)
{
    std::array<std::vector<float>, 4> histograms;
    // With fewer than two bins all four histograms stay empty.
    if (binCount < 2)
        return histograms;

    const double white = image.bytesPerChannel == 2 ? kRawMax : 255;
    std::array<std::vector<int>, 4> counts;
    counts.fill(std::vector<int>(binCount));
    double total = 0;
    ForEachSampledPixel(image, step, [&](const Rgb& rgb) {
        // The fourth entry is a brightness with weights 3, 6 and 1. Working in tenths keeps these
        // sums whole, so white lands exactly in the last bin: with 256 bins, 255 * 2550 / 2550 =
        // 255.
        const std::array tenfold{10 * rgb[0], 10 * rgb[1], 10 * rgb[2], 3 * rgb[0] + 6 * rgb[1] + rgb[2]};
        for (std::size_t i = 0; i < counts.size(); ++i)
            ++counts[i][static_cast<std::size_t>((binCount - 1) * tenfold[i] / (10 * white))];
        ++total;
    });
    for (std::size_t i = 0; i < counts.size(); ++i) {
        // Counts become shares of the sampled pixels; the lower limit of 1 gives zeros for an
        // empty image.
        for (const int count : counts[i])
            histograms[i].push_back(static_cast<float>(count / std::max(total, 1.0)));
    }
    return histograms;
}
