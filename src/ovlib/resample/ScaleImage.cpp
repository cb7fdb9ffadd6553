/*
 * Stretches a source rectangle onto a destination rectangle, and tells beforehand which source
 * pixels a tile of the result needs. `ScaleImage` copies when both sizes agree and otherwise goes
 * through `Resample`, which maps the two axes apart with `Stretch`, picks a kernel for the mode
 * and either copies single pixels or runs `FilterSeparably`. `ScaleImageInputAreaDesired` works
 * from the same mapping, so a kernel that reaches further needs a wider margin in `MarginOf` too,
 * or tiles no longer join.
 */
#include "ovlib/resample/ScaleImage.h"

#include "ovlib/resample/SeparableFilter.h"
#include "ovlib/system/OVResult.h"

#include <cstring>
#include <numbers>

namespace OVImageUtils {
namespace {

/// The tent and the Lanczos filter leave smaller sources to the nearest neighbour.
constexpr int kSmallestFilteredSide = 4;

/// The fixed kernels are sampled at this many distances.
constexpr int kProfileSteps = 10000;

struct Stretch {
    Stretch(const IntRect& sourceRect, const IntRect& destRect)
        : x(AxisRange::ColumnsOf(sourceRect), AxisRange::ColumnsOf(destRect)),
          y(AxisRange::RowsOf(sourceRect), AxisRange::RowsOf(destRect))
    {}

    /// The kernels of the columns and of the rows, from one of the factories of `AxisKernel`.
    std::pair<AxisKernel, AxisKernel> Kernels(auto factory, const IntRect& wanted, const IntRect& available,
                                              const auto&... more) const
    {
        return {factory(x, AxisRange::ColumnsOf(wanted), AxisRange::ColumnsOf(available), more...),
                factory(y, AxisRange::RowsOf(wanted), AxisRange::RowsOf(available), more...)};
    }

    AxisMapping x;
    AxisMapping y;
};

// The nearest neighbour asks only for sides other than 0, so a width of -10 from swapped edges
// passes and mirrors the picture.
bool CanStretch(const IntRect& sourceRect, const IntRect& destRect, Interpolation mode)
{
    if (mode == InterpolationNearest)
        return sourceRect.Width() != 0 && sourceRect.Height() != 0 && destRect.Width() != 0 && destRect.Height() != 0;
    return !sourceRect.IsEmpty() && !destRect.IsEmpty();
}

void ScaleImageNearestNeighbor(OVImageBuffer& dest, const OVImageBuffer& source, const Stretch& stretch, IntRect clip)
{
    // The clip says which pixels may be read, not which way they run, so its edges are put in
    // order; the direction stays in `stretch`.
    clip.Normalize();
    clip.Intersect(source.rect);
    if (clip.IsEmpty())
        return;

    // Each start is the one source column or row that a destination pixel copies. The loop checks
    // no bounds, so it relies on the starts lying within `clip`.
    const auto [columns, rows] = stretch.Kernels(AxisKernel::Nearest, dest.rect, clip);
    for (int i = 0; i < dest.Height(); ++i) {
        auto* out = dest.At<unsigned char>(dest.rect.left, dest.rect.top + i);
        for (const int x : columns.starts) {
            std::memcpy(out, source.At<unsigned char>(x, rows.starts[i]), dest.bytesPerPixel);
            out += dest.bytesPerPixel;
        }
    }
}

/// How far the tent and the sinc are stretched, 1..2, to filter a reduction.
float Widening(const IntRect& sourceRect, const IntRect& destRect)
{
    // Counts the steps between pixels, not the pixels; a side of one pixel counts as one step,
    // which keeps the divisor above 0.
    const auto ratio = [](int from, int to) { return float(std::max(from - 1, 1)) / float(std::max(to - 1, 1)); };
    const float larger =
        std::max(ratio(sourceRect.Width(), destRect.Width()), ratio(sourceRect.Height(), destRect.Height()));
    // Both axes share the larger ratio. From 101 to 51 pixels it is 100 / 50 = 2, which gives 1.8;
    // an enlargement stays at 1, and strong reductions stop at 2.
    return std::clamp(larger * 0.9F, 1.F, 2.F);
}

// The weight of a pixel at distance `x`, which is not negative. The bicubic pieces meet at 0 for x
// = 1 and end at 0 for x = 2; halfway between two pixels the four weights are -0.0625, 0.5625,
// 0.5625 and -0.0625, which add up to 1.
float ProfileAt(Interpolation mode, float widening, float x)
{
    if (mode == InterpolationBicubic)
        return x <= 1 ? (1.5F * x - 2.5F) * x * x + 1 : ((2.5F - 0.5F * x) * x - 4) * x + 2;

    // Distances past the edge of the kernel count as the edge, where the weight is 0 but for
    // rounding. With a widening of 1.8, a distance of 0.9 gives u = 0.5 and a tent weight of 0.5.
    const float u = mode == InterpolationSincNarrow ? std::min(x, 1.F) : std::min(x, widening) / widening;
    if (mode == InterpolationTent)
        return 1 - u;
    // This is sinc(u) * sinc(u / 2) in one fraction. At u = 0 it would be 0 / 0, so the limit, 1,
    // is returned outright; at u = 0.5 it is about 0.573.
    const double angle = std::numbers::pi * u;
    return u == 0 ? 1 : float(2 * std::sin(angle) * std::sin(angle / 2) / (angle * angle));
}

void Resample(OVImageBuffer& dest, const OVImageBuffer& source, const IntRect& sourceRect, const IntRect& destRect,
              Interpolation mode)
{
    const Stretch stretch(sourceRect, destRect);
    const auto filter = [&](auto factory, const auto&... more) {
        const auto [columns, rows] = stretch.Kernels(factory, dest.rect, source.rect, more...);
        FilterSeparably(dest, columns, rows, RowReaderFor(source));
    };
    const auto filterWithTaps = [&](int taps) {
        // The steps span half the taps. With 4 taps one step is 2 / 9999, so a distance of 0.5
        // falls into step 2499 and is weighed as 0.49985; anything beyond the last step is weighed
        // as 2.
        const float step = float(taps / 2) / (kProfileSteps - 1);
        filter(AxisKernel::Fixed, taps, [=, widening = Widening(sourceRect, destRect)](float distance) {
            return ProfileAt(mode, widening, std::min(std::trunc(distance / step), kProfileSteps - 1.F) * step);
        });
    };

    // Measured on the buffer at hand, not on `sourceRect`: a tile that brings fewer than 4 columns
    // would change to the nearest neighbour while its neighbours are filtered. That is why the
    // input area for Lanczos is widened to 4 below.
    const bool tiny = std::min(source.Width(), source.Height()) < kSmallestFilteredSide;
    if (mode == InterpolationNearest || (tiny && (mode == InterpolationTent || mode == InterpolationLanczosAdapt)))
        ScaleImageNearestNeighbor(dest, source, stretch, sourceRect);
    else if (mode == InterpolationLanczosAdapt)
        filter(AxisKernel::Lanczos);
    else if (mode == InterpolationTent || mode == InterpolationBicubic)
        filterWithTaps(4);
    else if (mode == InterpolationSinc || mode == InterpolationSincNarrow)
        filterWithTaps(8);
    else if (mode == InterpolationNearestShift && source.rect == dest.rect)
        dest.CopyFrom(source.rect, source);
    else if (mode == InterpolationNearestShift)
        ScaleImageNearestNeighbor(dest, source, stretch, source.rect);
}

// Pixels to read around the mapped area on every side. The fixed filters get one more than their 4
// or 8 taps; Lanczos gets half its taps and one more, so 12 taps give 7.
int MarginOf(Interpolation mode, int lanczosTaps)
{
    switch (mode) {
    case InterpolationNearest:
    case InterpolationNearestShift:
        return 2;
    case InterpolationTent:
    case InterpolationBicubic:
        return 5;
    case InterpolationSinc:
    case InterpolationSincNarrow:
        return 9;
    case InterpolationLanczosAdapt:
        return lanczosTaps / 2 + 1;
    default:
        return 1;
    }
}

} // namespace

template <typename T>
void ScaleImage(Image<T>& dest, const Image<T>& source, const IntRect& sourceRect, const IntRect& destRect,
                Interpolation mode)
{
    if (dest.rect.IsEmpty() || source.rect.IsEmpty() || !CanStretch(sourceRect, destRect, mode))
        return;

    // Two rectangles with equally swapped edges also agree in size; the second test leaves them to
    // `Resample`.
    if (sourceRect.Size() == destRect.Size() && !sourceRect.IsEmpty()) {
        // `moved` is the destination tile renamed to source coordinates, and the copy has to reach
        // the pixels of `dest` through it. With `sourceRect` at 10 and `destRect` at 90, a tile at
        // 100 moves by -80 to 20, so source column 20 lands in column 100.
        Image<T> moved = dest;
        // The difference is taken in 64 bits because two edges of opposite sign can exceed an int.
        moved.rect.Offset(SaturateToInt(std::int64_t{sourceRect.left} - destRect.left),
                          SaturateToInt(std::int64_t{sourceRect.top} - destRect.top));
        moved.CopyFrom(source, source.rect);
    } else if (dest.bytesPerPixel == source.bytesPerPixel) {
        Resample(dest, source, sourceRect, destRect, mode);
    } else {
        // `T` is the same for both images, so pixels of different size differ in their channels,
        // and the filters step through both with one layout.
        throw RenderException();
    }
}

// The template's body is visible only here, so each sample type that callers use needs its own
// instantiation.
template void ScaleImage(Image<std::uint8_t>&, const Image<std::uint8_t>&, const IntRect&, const IntRect&,
                         Interpolation);
template void ScaleImage(Image<std::uint16_t>&, const Image<std::uint16_t>&, const IntRect&, const IntRect&,
                         Interpolation);
template void ScaleImage(Image<float>&, const Image<float>&, const IntRect&, const IntRect&, Interpolation);

void ScaleImageBuffer(OVImageBuffer& dest, const OVImageBuffer& source, const IntRect& sourceRect,
                      const IntRect& destRect, Interpolation mode)
{
    if (dest.bytesPerChannel > 2 || dest.bytesPerChannel != source.bytesPerChannel)
        throw RenderException();
    // The type is chosen from `dest` alone; it fits `source` because their depths were found equal
    // above.
    WithSampleType(dest, [&]<typename T>(T) {
        Image<T> typed(dest);
        ScaleImage(typed, Image<T>(source), sourceRect, destRect, mode);
    });
}

IntRect ScaleImageInputAreaDesired(const IntRect& outputArea, const IntRect& sourceRect, const IntRect& destRect,
                                   Interpolation mode)
{
    if (sourceRect.IsEmpty() || destRect.IsEmpty())
        return {};

    const auto [x, y] = Stretch(sourceRect, destRect);
    // The axis with more taps sets the margin for both.
    const int taps = std::max(NumberOfTaps(kLanczosLobes, x.scale, sourceRect.Width()),
                              NumberOfTaps(kLanczosLobes, y.scale, sourceRect.Height()));
    // The far edges are rounded up so that a pixel reached only in part is included: 10.2 becomes
    // 11.
    const IntRect mapped(SaturateToInt(x.SourcePosition(outputArea.left)),
                         SaturateToInt(y.SourcePosition(outputArea.top)),
                         SaturateToInt(std::ceil(x.SourcePosition(outputArea.right))),
                         SaturateToInt(std::ceil(y.SourcePosition(outputArea.bottom))));
    const IntRect area = mapped.Expanded(MarginOf(mode, taps)).Intersection(sourceRect);
    if (area.IsEmpty() || mode != InterpolationLanczosAdapt)
        return area;

    // A thin area at the picture's edge keeps its width, and a reduction takes as many taps as it holds. An
    // enlargement always takes 4, so a tile on the first column of one (whose right edge maps to -0.125 and is cut to
    // 0) still reads 4 columns, not the 3 of its margin.
    const auto missing = [](int side) { return std::max(kSmallestFilteredSide - side, 0); };
    // Growth goes to both sides and the picture's edge cuts off the excess: columns 0..3 lack one,
    // become -1..4 and end as 0..4.
    return area.Expanded(missing(area.Width()), missing(area.Height())).Intersection(sourceRect);
}

} // namespace OVImageUtils
