/*
 * Replaces each inner pixel on a strong enough edge by the mean of itself and two points one pixel
 * away along the edge. The gradient gives the direction, and OVInterpolate reads the two points.
 * Results go straight back into the image, so later pixels read smoothed values and the scan order
 * shapes the outcome.
 */
#include "ovlib/resample/AnisotropicBlur.h"

#include "ovlib/resample/Interpolate.h"

#include <numbers>

namespace OVImageUtils {
namespace {

template <typename T>
void SmoothAlongEdge(SingleChannelImage<T>& image, int x, int y, double threshold)
{
    // Each of the two differences spans at most the full sample value, so the longest gradient is
    // that times the square root of 2.
    constexpr float kSteepest = kFullSample<T> * std::numbers::sqrt2_v<float>;

    const Vector2<double> gradient(image(x + 1, y) - image(x - 1, y), image(x, y + 1) - image(x, y - 1));
    const double length = gradient.Length();
    if (ClampToUnit(float(length) / kSteepest) < threshold)
        return;

    // A threshold of 0 lets flat pixels through, whose gradient has no direction to normalise.
    const auto across = length > 0 ? gradient / length : Vector2<double>(1, 0);
    const Vector2 along(across.y, -across.x);
    const Vector2<double> here(x, y);
    const int neighbours =
        OVInterpolate::Interpolate(image, here + along) + OVInterpolate::Interpolate(image, here - along);
    image(x, y) = static_cast<T>((image(x, y) + neighbours) / 3);
}

} // namespace

template <typename T>
void AnisotropicBlur(SingleChannelImage<T>& image, double threshold, const AbortTester& abort, ProgressRange progress)
{
    const IntRect rect = image.rect;
    if (rect.IsEmpty())
        return;

    const IntRect inner = rect.Expanded(-1);
    for (int y = rect.top; y < rect.bottom; ++y) {
        abort.ThrowIfAborted();
        for (int x = inner.left; inner.Contains(x, y); ++x)
            SmoothAlongEdge(image, x, y, threshold);
        progress.SetProgress((y - rect.top + 1.0) / rect.Height());
    }
}

template void AnisotropicBlur(SingleChannelImage<std::uint8_t>&, double, const AbortTester&, ProgressRange);
template void AnisotropicBlur(SingleChannelImage<std::uint16_t>&, double, const AbortTester&, ProgressRange);

} // namespace OVImageUtils
