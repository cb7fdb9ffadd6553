/*
 * Scales a picture by picking one of four ways in Scale: a row copy, a bilinear stretch, a
 * Gaussian shrink along one axis, or two of these steps through an image in between. ScaleImage
 * checks the arguments first, and the steps rely on that. An abort leaves the steps as an
 * exception, which is why Scale runs inside `OVResult::Catching`.
 */
#include "ovlib/resample/ProgressiveScale.h"

#include "ovlib/resample/Interpolate.h"

namespace OVImageUtils {
namespace {

/// An axis, as the member of a point that runs along it.
using Axis = int Vector2<int>::*;
constexpr Axis kHorizontal = &Vector2<int>::x;
constexpr Axis kVertical = &Vector2<int>::y;

/// Source pixels per destination pixel when the first and the last pixels meet.
double CornerScale(int sourceSize, int destSize)
{
    // Five pixels onto three give 4 / 2 = 2. A single destination pixel has no span to divide by;
    // with 0.5 its window holds just source pixel 0.
    return destSize > 1 ? (sourceSize - 1.0) / (destSize - 1) : 0.5;
}

/// The source pixels, counted from the first, that make up one pixel of a shrunk line.
struct GaussianWindow {
    // When 6 pixels shrink to 3, the scale is 2.5 and the middle window, centred on 2.5, holds
    // pixels 1, 2 and 3 with weights of about 0.056, 0.726 and 0.726. Windows are cut at the ends
    // of the line.
    GaussianWindow(double centre, double scale, int sourceSize)
        : first(std::max(SaturateToInt(std::floor(centre - scale / 2)), 0))
    {
        const double sigma = scale / 4;
        const int end = std::min(SaturateToInt(std::ceil(centre + scale / 2)), sourceSize);
        for (int i = first; i < end; ++i) {
            weights.push_back(std::exp((i - centre) * (i - centre) * (-0.5 / (sigma * sigma))));
            total += weights.back();
        }
    }

    // `line` points at one channel of the line's first pixel, and `step` counts samples between
    // pixels. Dividing by the total keeps a flat line flat, even for a window cut at the edge.
    // Floating-point results bypass RoundToSample, which would cut values above 1.
    template <typename T>
    T Average(const T* line, std::ptrdiff_t step) const
    {
        double sum = 0;
        for (std::ptrdiff_t i = 0; i < std::ssize(weights); ++i)
            sum += line[(first + i) * step] * weights[i];
        return std::is_floating_point_v<T> ? static_cast<T>(sum / total) : RoundToSample<T>(sum / total);
    }

    int first;
    std::vector<double> weights;
    double total = 0;
};

template <typename T>
void CopyImage(const Image<T>& source, Image<T>& dest, ProgressRange progress)
{
    // Rows are matched by their offset from the top, as the two rectangles may lie at different
    // coordinates.
    for (int row = 0; row < dest.Height(); ++row) {
        std::ranges::copy(source.Row(source.rect.top + row), dest.Row(dest.rect.top + row).begin());
        progress.SetProgress((row + 1.0) / dest.Height());
    }
}

template <typename T>
void StretchImage(const Image<T>& source, Image<T>& dest, const AbortTester& abort, ProgressRange progress)
{
    const double scaleX = CornerScale(source.Width(), dest.Width());
    const double scaleY = CornerScale(source.Height(), dest.Height());

    ImageIterator<T> pixel(dest);
    for (pixel.Start(&progress); pixel.Iterating(); pixel++) {
        if (pixel.AtRowStart())
            abort.ThrowIfAborted();
        // Taken relative to the destination's corner, then moved to the source's. Three pixels
        // onto five have a scale of 0.5, so the offsets are 0, 0.5, 1, 1.5 and 2.
        const auto [x, y] = pixel.Position() - dest.rect.UpperLeft();
        const Vector2 position(x * scaleX + source.rect.left, y * scaleY + source.rect.top);
        // Rounding must not carry the last pixel over the edge, where the picture counts as transparent.
        OVInterpolate::Interpolate(source, source.rect.NearestInside(position), pixel.Values());
    }
}

template <typename T>
void ShrinkImageInOneDimension(const Image<T>& source, Image<T>& dest, Axis axis, const AbortTester& abort,
                               ProgressRange progress)
{
    const int sourceSize = source.rect.Size().*axis;
    const int destSize = dest.rect.Size().*axis;
    const double scale = CornerScale(sourceSize, destSize);
    // A window depends on the index along the axis alone, so one set serves all lines and
    // channels.
    std::vector<GaussianWindow> windows;
    for (int i = 0; i < destSize; ++i)
        windows.emplace_back(i * scale, scale, sourceSize);

    const Axis across = axis == kHorizontal ? kVertical : kHorizontal;
    const auto step = [](const Image<T>& image, Axis along) {
        return along == kHorizontal ? image.pixelStep : image.rowStep;
    };
    const int lineCount = dest.rect.Size().*across;
    for (int line = 0; line < lineCount; ++line) {
        progress.SetProgress(double(line) / lineCount);
        abort.ThrowIfAborted();

        // Both images must have equal size across the axis, since the same line number addresses
        // both; Scale calls this only then.
        const T* in = source.At(source.rect.left, source.rect.top) + line * step(source, across);
        T* out = dest.At(dest.rect.left, dest.rect.top) + line * step(dest, across);
        for (int i = 0; i < destSize; ++i) {
            for (int c = 0; c < dest.pixelStep; ++c)
                out[i * step(dest, axis) + c] = windows[i].Average(in + c, step(source, axis));
        }
    }
}

template <typename T>
void Scale(const Image<T>& source, Image<T>& dest, const AbortTester& abort, const ProgressRange& progress)
{
    if (source.rect.Size() == dest.rect.Size())
        return CopyImage(source, dest, progress);
    // With one axis equal, this also serves as the stretching half of a two-step scale.
    if (source.Width() <= dest.Width() && source.Height() <= dest.Height())
        return StretchImage(source, dest, abort, progress);
    if (source.Width() == dest.Width())
        return ShrinkImageInOneDimension(source, dest, kVertical, abort, progress);
    if (source.Height() == dest.Height())
        return ShrinkImageInOneDimension(source, dest, kHorizontal, abort, progress);

    // One axis at a time, through the wider of the two widths.
    const bool widens = source.Width() < dest.Width();
    // The image in between shares one dimension with each end, so neither call below splits again.
    // 100 x 80 onto 50 x 40 goes through 100 x 40; onto 200 x 40 it goes through 200 x 80.
    Image<T> between(
        source.organization,
        {{0, 0}, widens ? Vector2(dest.Width(), source.Height()) : Vector2(source.Width(), dest.Height())});
    between.Clear(); // A stretch writes no colour under transparent pixels.
    Scale(source, between, abort, progress.SubRange(0, 0.5));
    Scale(between, dest, abort, progress.SubRange(0.5, 1));
}

} // namespace

template <typename T>
OVResult ScaleImage(const Image<T>& source, Image<T>& dest, const AbortTester* abort, ProgressUpdateSink* sink,
                    double from, double to)
{
    // Tested before the source, so nothing to fill counts as success even when the source is empty
    // too.
    if (dest.rect.IsEmpty())
        return OVResult::Success;
    if (source.rect.IsEmpty() || source.pixelStep != dest.pixelStep)
        return OVResult::Failure;

    const DummyAbortTester never;
    return OVResult::Catching([&] { Scale(source, dest, abort ? *abort : never, {sink, from, to}); });
}

template OVResult ScaleImage(const Image<std::uint8_t>&, Image<std::uint8_t>&, const AbortTester*, ProgressUpdateSink*,
                             double, double);
template OVResult ScaleImage(const Image<std::uint16_t>&, Image<std::uint16_t>&, const AbortTester*,
                             ProgressUpdateSink*, double, double);
template OVResult ScaleImage(const Image<float>&, Image<float>&, const AbortTester*, ProgressUpdateSink*, double,
                             double);

} // namespace OVImageUtils
