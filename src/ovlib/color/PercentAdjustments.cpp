#include "ovlib/color/PercentAdjustments.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWhite = 65535;
constexpr int kColours = 3;
constexpr int kUnchanged = 100;
constexpr int kContrastRadius = 10;

bool IsAdjustable(const OVImageBuffer& image)
{
    return image.bytesPerChannel == 2 && image.pixelStep >= kColours;
}

template <typename T>
std::uint16_t Stored(T value)
{
    return static_cast<std::uint16_t>(std::min<T>(std::max<T>(0, value), kWhite));
}

template <typename Visit>
void ForEachPixel(OVImageBuffer& image, Visit visit)
{
    const int step = image.pixelStep;
    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        const std::span<std::uint16_t> row = image.Row<std::uint16_t>(y);
        for (std::size_t i = 0; i < row.size(); i += step)
            visit(&row[i]);
    }
}

/// The rows of a summed-area table that the boxes around one image row need. The sums wrap around, which leaves the
/// differences that make up a box exact.
class BoxSums {
public:
    BoxSums(const OVImageBuffer& image, int largestRadius)
        : m_image(image), m_radius(largestRadius), m_step(image.pixelStep),
          m_rows(2 * largestRadius + 2, std::vector<std::uint32_t>(std::size_t(image.Width()) * m_step))
    {}

    /// Calls `visit(row, first, end)` for each row whose boxes fit, with the range of its samples whose boxes do. The
    /// sums run ahead of the rows, so `visit` may change them.
    template <typename Visit>
    void ForEachRow(Visit visit)
    {
        for (int row = 0; row < m_image.Height(); ++row) {
            Accumulate(row);
            if (row > 2 * m_radius)
                visit(row - m_radius, (m_radius + 1) * m_step, (m_image.Width() - m_radius) * m_step);
        }
    }

    /// Gives the sum of the box around a sample of `row`, by the sample's index.
    auto Boxes(int row, int radius) const
    {
        return [above = Sums(row - radius - 1), below = Sums(row + radius), before = (radius + 1) * m_step,
                after = radius * m_step](int i) {
            return static_cast<int>(below[i + after] - below[i - before] - above[i + after] + above[i - before]);
        };
    }

private:
    const std::uint32_t* Sums(int row) const { return m_rows[(row + m_rows.size()) % m_rows.size()].data(); }

    void Accumulate(int row)
    {
        const std::span<const std::uint16_t> samples = m_image.Row<std::uint16_t>(m_image.rect.top + row);
        const std::uint32_t* above = Sums(row - 1);
        std::uint32_t* sums = m_rows[row % m_rows.size()].data();
        std::array<std::uint32_t, kColours> running{};
        for (std::size_t i = 0; i < samples.size(); i += m_step) {
            for (int c = 0; c < kColours; ++c) {
                running[c] += samples[i + c];
                sums[i + c] = above[i + c] + running[c];
            }
        }
    }

    const OVImageBuffer& m_image;
    int m_radius;
    std::ptrdiff_t m_step;
    std::vector<std::vector<std::uint32_t>> m_rows;
};

constexpr int BoxArea(int radius)
{
    return (2 * radius + 1) * (2 * radius + 1);
}

/// Curves the lowest and the highest channel, and keeps the middle one in proportion. `level` is the pivot, 0..1.
void ApplyContrastCurve(std::uint16_t* pixel, double strength, double level)
{
    const auto curved = [gain = strength / (1 + level), level](int value) {
        const double x = value * (1.0 / kWhite);
        return value + gain * value * (1 - x) * (x - level);
    };
    const int low = std::min(std::min(pixel[0], pixel[1]), pixel[2]);
    const int high = std::max(std::max(pixel[0], pixel[1]), pixel[2]);
    const double atLow = curved(low);
    const double slope = (curved(high) - atLow) / std::max(high - low, 1);
    constexpr double kRoundingSlack = 1e-6; // Keeps a whole result from falling to the code below.
    for (int c = 0; c < kColours; ++c)
        pixel[c] = Stored(static_cast<int>(atLow + slope * (pixel[c] - low) + kRoundingSlack));
}

} // namespace

bool AdjustSaturationPercent(OVImageBuffer& image, int percent)
{
    if (!IsAdjustable(image) || percent == kUnchanged)
        return IsAdjustable(image);

    ForEachPixel(image, [percent](std::uint16_t* pixel) {
        const int grey = (pixel[0] + pixel[1] + pixel[2]) / kColours;
        const int above = std::max(std::max(pixel[0], pixel[1]), pixel[2]) - grey;
        const int below = grey - std::min(std::min(pixel[0], pixel[1]), pixel[2]);
        std::int64_t allowed = percent;
        if (allowed * above > 100 * (kWhite - grey))
            allowed = 100 * (kWhite - grey) / above;
        if (allowed * below > 100 * grey)
            allowed = 100 * grey / below;
        for (int c = 0; c < kColours; ++c)
            pixel[c] = Stored(grey + (pixel[c] - grey) * allowed / 100);
    });
    return true;
}

bool ApplyChannelGains(OVImageBuffer& image, float red, float green, float blue)
{
    if (!IsAdjustable(image))
        return false;
    ForEachPixel(image, [gains = std::array{red, green, blue}](std::uint16_t* pixel) {
        for (int c = 0; c < kColours; ++c)
            pixel[c] = Stored(pixel[c] * gains[c]);
    });
    return true;
}

bool AdjustLocalContrastPercent(OVImageBuffer& image, int pivot, int percent, bool useWindow)
{
    if (!IsAdjustable(image) || percent == kUnchanged)
        return IsAdjustable(image);

    // Any stronger, and the curve would turn back near black.
    const double steepest = static_cast<double>(kWhite + pivot) / std::max(pivot, 1);
    const double strength = std::min(steepest, (percent - kUnchanged) / 33.3);
    if (!useWindow) {
        ForEachPixel(image, [=](std::uint16_t* pixel) { ApplyContrastCurve(pixel, strength, 1.0 * pivot / kWhite); });
        return true;
    }
    if (image.rect.IsEmpty())
        return false;

    BoxSums sums(image, kContrastRadius);
    sums.ForEachRow([&](int row, int first, int end) {
        const auto box = sums.Boxes(row, kContrastRadius);
        const std::span<std::uint16_t> samples = image.Row<std::uint16_t>(image.rect.top + row);
        for (int i = first; i < end; i += image.pixelStep) {
            const double mean = (0.3 * box(i) + 0.6 * box(i + 1) + 0.1 * box(i + 2)) / BoxArea(kContrastRadius);
            ApplyContrastCurve(&samples[i], strength, mean / kWhite);
        }
    });
    return true;
}

bool AdjustTonePercent(OVImageBuffer& image, int percent, int smallRadius, int largeRadius)
{
    if (!IsAdjustable(image) || percent == kUnchanged)
        return IsAdjustable(image);
    if (image.rect.IsEmpty())
        return false;

    const int smallest = std::max(smallRadius, 1);
    const int largest = std::max(smallest + 2, largeRadius);
    const std::array radii{smallest, (smallest + largest) / 2, largest};
    const auto weightOf = [largest](int radius) { return std::pow(1.0 * largest / radius, 0.73); };
    const double amount =
        (percent - kUnchanged) / 100.0 / (weightOf(radii[0]) + weightOf(radii[1]) + weightOf(radii[2]));

    BoxSums sums(image, largest);
    std::vector<float> boost(std::size_t(image.Width()) * image.pixelStep);
    sums.ForEachRow([&](int row, int first, int end) {
        std::uint16_t* samples = image.At<std::uint16_t>(image.rect.left, image.rect.top + row);
        std::ranges::fill(boost, 0.0F);
        for (const int radius : radii) {
            const auto box = sums.Boxes(row, radius);
            const int area = BoxArea(radius);
            const auto weight = static_cast<float>(amount * weightOf(radius) / area);
            for (int i = first; i < end; ++i)
                boost[i] += weight * static_cast<float>(samples[i] * area - box(i));
        }
        for (int extra = kColours; extra < image.pixelStep; ++extra) {
            for (int i = first + extra; i < end; i += image.pixelStep)
                boost[i] = 0;
        }
        for (int i = first; i < end; ++i)
            samples[i] = Stored(static_cast<int>(samples[i] + boost[i]));
    });
    return true;
}
