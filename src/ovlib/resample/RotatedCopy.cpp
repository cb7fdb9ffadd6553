/*
 * Turns a single-channel image by working backwards from the result. The forward matrix sizes the
 * new image; then each of its pixels is taken back through the inverse matrix and sampled
 * bilinearly, which leaves no holes. The two matrices must therefore undo each other, or the
 * content would not fit the bounds.
 */
#include "ovlib/resample/RotatedCopy.h"

#include "ovlib/image/ForEachPixel.h"
#include "ovlib/resample/Interpolate.h"

namespace {

constexpr int kFrame = 3;

Vector2<double> Apply(const std::array<double, 4>& matrix, int x, int y)
{
    return {matrix[0] * x + matrix[1] * y, matrix[2] * x + matrix[3] * y};
}

// A linear map takes a rectangle's extremes at its corners, so four points suffice. Under the
// matrix 0, -1, 1, 0, columns 0..4 and rows 0..2 become columns -2..0 and rows 0..4.
IntRect MappedBounds(const std::array<double, 4>& matrix, const IntRect& rect)
{
    const std::array corners{Apply(matrix, rect.left, rect.top), Apply(matrix, rect.right, rect.top),
                             Apply(matrix, rect.left, rect.bottom), Apply(matrix, rect.right, rect.bottom)};
    const auto [left, right] = std::ranges::minmax(corners, {}, &Vector2<double>::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &Vector2<double>::y);
    return {SaturateToInt(std::floor(left.x)), SaturateToInt(std::floor(top.y)), SaturateToInt(std::ceil(right.x)),
            SaturateToInt(std::ceil(bottom.y))};
}

} // namespace

RotationTransform RotationTransform::FromAngle(double angle)
{
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);
    // The inverse of a rotation is its transpose, so nothing is divided.
    return {{cosine, -sine, sine, cosine}, {cosine, sine, -sine, cosine}};
}

namespace OVImageUtils {

template <typename T>
SingleChannelImage<T> CreateRotatedCopy(const RotationTransform& transform, const IntRect& rect,
                                        const SingleChannelImage<T>& source)
{
    SingleChannelImage<T> copy(MappedBounds(transform.forward, rect).Expanded(kFrame));
    const auto sample = [&](int x, int y, T* out) {
        *out = OVInterpolate::Interpolate(source, Apply(transform.inverse, x, y));
    };
    ForEachPixel(copy.rect, sample, copy);
    return copy;
}

template SingleChannelImage<std::uint8_t> CreateRotatedCopy(const RotationTransform&, const IntRect&,
                                                            const SingleChannelImage<std::uint8_t>&);
template SingleChannelImage<std::uint16_t> CreateRotatedCopy(const RotationTransform&, const IntRect&,
                                                             const SingleChannelImage<std::uint16_t>&);

} // namespace OVImageUtils
