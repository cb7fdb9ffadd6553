#include "ovlib/color/PercentAdjustments.h"

#include "ovlib/color/BoxSums.h"
#include "ovlib/color/MidChannel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "ovlib/color/PercentAdjustments.cpp"
#include <hwy/foreach_target.h>

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

/// Adds the weighted mean of the box of `radius` around each pixel of a vector, channel by channel, in double
/// precision. `above` and `below` are the rows of the table just above the box and at its bottom, at the first pixel's
/// column.
template <typename D>
HWY_INLINE void AddWeightedBoxMeans(D d, const BoxSum* above, const BoxSum* below, int radius, double weight,
                                    hn::Vec<D> (&blur)[3])
{
    const hn::Rebind<std::uint32_t, D> du;
    const hn::Rebind<std::int32_t, D> di;
    const auto corner = [&](const BoxSum* row, std::ptrdiff_t column, auto(&sums)[3]) {
        hn::LoadInterleaved3(du, row[column].data(), sums[0], sums[1], sums[2]);
    };
    hn::Vec<decltype(du)> a[3], b[3], c[3], e[3];
    corner(above, -radius - 1, a);
    corner(above, radius, b);
    corner(below, -radius - 1, c);
    corner(below, radius, e);
    const double area = double(2 * radius + 1) * (2 * radius + 1);
    for (int channel = 0; channel < 3; ++channel) {
        // Modulo 2^32, as the table; turned into a double exactly by way of the signed range.
        const auto sum = e[channel] - c[channel] - b[channel] + a[channel];
        const auto centred = hn::BitCast(di, hn::Xor(sum, hn::Set(du, 0x80000000U)));
        const auto value = hn::Add(hn::PromoteTo(d, centred), hn::Set(d, 2147483648.0));
        blur[channel] = blur[channel] + hn::Set(d, weight) * (value / hn::Set(d, area));
    }
}

/// Sharpens the pixels of one row from `first` on, a vector of them at a time, with the arithmetic of the plain loop:
/// the blurs in double precision, the rest in single. `rows` holds, for each radius, the rows of the table above and
/// at the bottom of its boxes. Gives the column it stopped at, where fewer than a vector's pixels are left before
/// `end`.
int SharpenRowAgainstBlurs(const std::array<std::array<const BoxSum*, 2>, 3>& rows, int first, int end,
                           std::uint16_t* pixels, int pixelStep, int percent, const std::array<int, 3>& radii,
                           const std::array<double, 3>& weights)
{
    const hn::ScalableTag<double> d;
    const hn::Rebind<float, decltype(d)> df;
    const hn::Rebind<std::int32_t, decltype(d)> di;
    const hn::Rebind<std::uint16_t, decltype(d)> du16;
    const int lanes = int(hn::Lanes(d));
    const auto factor = hn::Set(df, float(percent - 100));
    int x = first;
    for (; x + lanes <= end; x += lanes, pixels += std::ptrdiff_t(lanes) * pixelStep) {
        hn::Vec<decltype(d)> blur[3] = {hn::Zero(d), hn::Zero(d), hn::Zero(d)};
        for (std::size_t i = 0; i < radii.size(); ++i)
            AddWeightedBoxMeans(d, rows[i][0] + x, rows[i][1] + x, radii[i], weights[i], blur);

        hn::Vec<decltype(du16)> samples[4];
        if (pixelStep == 3)
            hn::LoadInterleaved3(du16, pixels, samples[0], samples[1], samples[2]);
        else
            hn::LoadInterleaved4(du16, pixels, samples[0], samples[1], samples[2], samples[3]);
        for (int channel = 0; channel < 3; ++channel) {
            const auto value = hn::ConvertTo(df, hn::PromoteTo(di, samples[channel]));
            const auto sharpened = value + (value - hn::DemoteTo(df, blur[channel])) * factor / hn::Set(df, 100.F);
            const auto stored = hn::Min(hn::Max(hn::ConvertTo(di, sharpened), hn::Zero(di)), hn::Set(di, 65535));
            samples[channel] = hn::DemoteTo(du16, stored);
        }
        if (pixelStep == 3)
            hn::StoreInterleaved3(samples[0], samples[1], samples[2], du16, pixels);
        else
            hn::StoreInterleaved4(samples[0], samples[1], samples[2], samples[3], du16, pixels);
    }
    return x;
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(SharpenRowAgainstBlurs);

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

/// Largest radius of a box whose sums the 32-bit table holds exactly: a side of 255 pixels. Larger boxes take sums
/// of 64 bits.
constexpr int kLargestRadius = 127;

/// The rows of an inclusive summed-area table that the boxes around one row of pixels reach, built one row at a time
/// as the pixels move down: the same sums as the whole table, in the memory of a few rows.
template <typename Sum>
class RollingBoxSums {
public:
    using Entry = std::array<Sum, kColours>;

    RollingBoxSums(const OVImageBuffer& image, int rowsKept)
        : m_image(image), m_width(image.Width()), m_rowsKept(rowsKept),
          m_entries(std::size_t(m_width) * std::size_t(rowsKept))
    {}

    /// Row `row` of the table, 0 at the rectangle's top; rows are built in order up to it, and only the last
    /// `rowsKept` built stay.
    const Entry* Row(int row)
    {
        while (m_built < row)
            Build(++m_built);
        return Slot(row);
    }

private:
    Entry* Slot(int row) { return &m_entries[std::size_t(row % m_rowsKept) * std::size_t(m_width)]; }

    void Build(int row)
    {
        const std::uint16_t* samples = m_image.At<std::uint16_t>(m_image.rect.left, m_image.rect.top + row);
        Entry* sums = Slot(row);
        const Entry* above = row > 0 ? Slot(row - 1) : nullptr;
        Entry running{};
        for (int x = 0; x < m_width; ++x, samples += m_image.pixelStep) {
            for (int c = 0; c < kColours; ++c) {
                running[c] += samples[c];
                sums[x][c] = above ? running[c] + above[x][c] : running[c];
            }
        }
    }

    const OVImageBuffer& m_image;
    int m_width;
    int m_rowsKept;
    int m_built = -1;
    std::vector<Entry> m_entries;
};

constexpr int BoxArea(int radius)
{
    return (2 * radius + 1) * (2 * radius + 1);
}

/// The box of `radius` around the pixel at (x, y) of the rectangle, which must lie at least `radius` + 1 pixels from
/// its top and left edges and `radius` from its bottom and right ones.
std::array<std::uint32_t, 3> SumAround(const std::vector<BoxSum>& table, int width, int x, int y, int radius)
{
    return SumOfBox(table, width, x - radius - 1, y - radius - 1, x + radius, y + radius);
}

/// The S-curve that keeps 0, `level` and 1 and turns about `level` with `strength`; x and the result are 0..1.
double ContrastCurve(double x, double strength, double level)
{
    if (x <= 0)
        return 0;
    if (x >= 1)
        return 1;
    const double a = -strength / (1 + level);
    return a * x * x * x + strength * x * x + (1 - a - strength) * x;
}

/// Curves each colour channel about `level`, then puts the middle channel back between the other two in the proportion
/// it had, so that the hue stays.
void ApplyContrastCurve(std::uint16_t* pixel, double strength, double level)
{
    std::array<float, kColours> reference{};
    std::array<float, kColours> curved{};
    for (int c = 0; c < kColours; ++c) {
        const double x = pixel[c] / double(kWhite);
        reference[c] = static_cast<float>(x);
        curved[c] = static_cast<float>(ContrastCurve(x, strength, level));
    }
    SetMidChannelFromReference(curved[0], curved[1], curved[2], reference[0], reference[1], reference[2]);
    // In single precision, so that a value the curve keeps in place comes back as itself.
    for (int c = 0; c < kColours; ++c)
        pixel[c] = Stored(std::floor(curved[c] * float(kWhite)));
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
    const float steepest = pivot > 0 ? (float(kWhite) + pivot) / pivot : std::numeric_limits<float>::infinity();
    const double strength = std::min(steepest, (percent - kUnchanged) / 33.3F);
    if (!useWindow) {
        const double level = pivot / double(kWhite);
        ForEachPixel(image, [=](std::uint16_t* pixel) { ApplyContrastCurve(pixel, strength, level); });
        return true;
    }
    if (image.rect.IsEmpty())
        return false;

    std::vector<BoxSum> sums;
    BuildBoxSums(image, sums);
    const int width = image.Width();
    const int height = image.Height();
    const int radius = kContrastRadius;
    for (int y = radius + 1; y < height - radius; ++y) {
        std::uint16_t* pixel = image.At<std::uint16_t>(image.rect.left + radius + 1, image.rect.top + y);
        for (int x = radius + 1; x < width - radius; ++x, pixel += image.pixelStep) {
            const BoxSum box = SumAround(sums, width, x, y, radius);
            const double area = BoxArea(radius);
            const double level = (0.3 * (box[0] / area) + 0.6 * (box[1] / area) + 0.1 * (box[2] / area)) / kWhite;
            ApplyContrastCurve(pixel, strength, level);
        }
    }
    return true;
}

namespace {

/// Sharpens every pixel far enough inside against the weighted blurs of the boxes of `radii`.
template <typename Sum>
void SharpenAgainstBlurs(OVImageBuffer& image, int percent, const std::array<int, 3>& radii,
                         const std::array<double, 3>& weights)
{
    const int largest = radii[2];
    const int width = image.Width();
    const int height = image.Height();
    // Each row of the table is built before its row of pixels is sharpened, and so from the pixels as they were.
    RollingBoxSums<Sum> sums(image, 2 * largest + 2);
    // Vectors take the rows' pixels while the sums fit the table's 32 bits, with three or four channels.
    constexpr bool kNarrowSums = std::is_same_v<Sum, std::uint32_t>;
    const bool vectors = kNarrowSums && (image.pixelStep == 3 || image.pixelStep == 4);
    for (int y = largest + 1; y < height - largest; ++y) {
        std::array<std::array<const typename RollingBoxSums<Sum>::Entry*, 2>, 3> rows;
        for (std::size_t i = 0; i < radii.size(); ++i) {
            rows[i][1] = sums.Row(y + radii[i]);
            rows[i][0] = sums.Row(y - radii[i] - 1);
        }
        std::uint16_t* pixel = image.At<std::uint16_t>(image.rect.left + largest + 1, image.rect.top + y);
        int x = largest + 1;
        if constexpr (kNarrowSums) {
            if (vectors) {
                const int reached = HWY_DYNAMIC_DISPATCH(SharpenRowAgainstBlurs)(
                    rows, x, width - largest, pixel, image.pixelStep, percent, radii, weights);
                pixel += std::ptrdiff_t(reached - x) * image.pixelStep;
                x = reached;
            }
        }
        for (; x < width - largest; ++x, pixel += image.pixelStep) {
            std::array<double, kColours> blur{};
            for (std::size_t i = 0; i < radii.size(); ++i) {
                const auto* above = rows[i][0];
                const auto* below = rows[i][1];
                const int left = x - radii[i] - 1;
                const int right = x + radii[i];
                const double area = double(2 * radii[i] + 1) * (2 * radii[i] + 1);
                for (int c = 0; c < kColours; ++c) {
                    const Sum box = below[right][c] - below[left][c] - above[right][c] + above[left][c];
                    blur[c] += weights[i] * (double(box) / area);
                }
            }
            for (int c = 0; c < kColours; ++c) {
                const float value = pixel[c];
                const float sharpened =
                    value + (value - static_cast<float>(blur[c])) * float(percent - kUnchanged) / 100;
                pixel[c] = Stored(static_cast<int>(sharpened));
            }
        }
    }
}

} // namespace

bool AdjustTonePercent(OVImageBuffer& image, int percent, int smallRadius, int largeRadius)
{
    if (!IsAdjustable(image) || percent == kUnchanged)
        return IsAdjustable(image);
    if (image.rect.IsEmpty())
        return false;

    // A large box that does not fit leaves every pixel as it is; taken in 64 bits, so that no radius overflows.
    const std::int64_t smallest = std::max(smallRadius, 1);
    const std::int64_t largest = std::max<std::int64_t>(smallest + 2, largeRadius);
    if (2 * largest + 2 > std::min(image.Width(), image.Height()))
        return true;

    const std::array<int, 3> radii{int(smallest), int((smallest + largest) / 2), int(largest)};
    std::array<double, 3> weights{};
    for (std::size_t i = 0; i < radii.size(); ++i)
        weights[i] = std::pow(double(largest) / radii[i], 0.73);
    const double weightSum = weights[0] + weights[1] + weights[2];
    for (double& weight : weights)
        weight /= weightSum;

    if (largest <= kLargestRadius)
        SharpenAgainstBlurs<std::uint32_t>(image, percent, radii, weights);
    else
        SharpenAgainstBlurs<std::uint64_t>(image, percent, radii, weights);
    return true;
}

#endif
