/*
 * Blends the four pixels around a position. Neighbours finds them and their weights, Read fetches
 * one channel of them through a callback that decides what lies beyond the image, and Mix forms
 * the mean. The versions differ in that callback and in whether alpha changes the weights.
 */
#include "ovlib/resample/Interpolate.h"

#include <numeric>

namespace OVInterpolate {
namespace {

using Four = std::array<double, 4>;

/// The four pixels around a position, down and then across, with their weights.
struct Neighbours {
    // Position (2.25, 5.5) has corner (2, 5) and weights 0.375, 0.375, 0.125, 0.125. Pixels and
    // weights must keep the same order, since Mix pairs them by index.
    explicit Neighbours(const Vector2<double>& position)
    {
        const Vector2 corner(std::floor(position.x), std::floor(position.y));
        const auto [fx, fy] = position - corner;
        weights = {(1 - fx) * (1 - fy), (1 - fx) * fy, fx * (1 - fy), fx * fy};
        for (int i = 0; i < 4; ++i)
            pixels[i] = {SaturateToInt(corner.x + i / 2), SaturateToInt(corner.y + i % 2)};
    }

    /// The value of `sampleAt(x, y)` at each of them.
    Four Read(const auto& sampleAt) const
    {
        Four samples;
        std::ranges::transform(pixels, samples.begin(), [&](Vector2<int> p) { return sampleAt(p.x, p.y); });
        return samples;
    }

    std::array<Vector2<int>, 4> pixels;
    Four weights;
};

/// The weighted mean, for weights that add up to 1. Their sum can miss 1 by a rounding error, which truncation would
/// turn into a whole code on flat areas, so the result is held to the range of the samples that count.
template <typename T>
T Mix(const Four& samples, const Four& weights)
{
    double lowest = std::numeric_limits<double>::infinity();
    // A pixel of weight 0 must not lower the bound, or an outside value of 0 next to the image
    // would defeat it.
    for (int i = 0; i < 4; ++i) {
        if (weights[i] > 0)
            lowest = std::min(lowest, samples[i]);
    }
    const double mean = std::inner_product(samples.begin(), samples.end(), weights.begin(), 0.0);
    return static_cast<T>(std::min(std::ranges::max(samples), std::max(lowest, mean)));
}

} // namespace

template <typename T>
void InterpolatePremultiplied(const Image<T>& source, const Vector2<double>& position, T* out)
{
    // Limiting the position is not enough: on the last column the right-hand neighbours lie
    // outside, and they are read even though their weight is 0. So each pixel is limited again.
    const Neighbours around(source.rect.NearestInside(position));
    for (int c = 0; c < source.pixelStep; ++c) {
        const Four samples = around.Read([&](int x, int y) {
            const auto inside = source.rect.NearestInside(Vector2(x, y));
            return source.At(inside.x, inside.y)[c];
        });
        out[c] = Mix<T>(samples, around.weights);
    }
}

template <typename T>
void Interpolate(const Image<T>& source, const Vector2<double>& position, T* out)
{
    const PixelOrganization& layout = source.organization;
    if (!layout.hasAlpha)
        return InterpolatePremultiplied(source, position, out);

    const Neighbours around(position);
    const auto read = [&](int c) {
        return around.Read([&](int x, int y) { return source.rect.Contains(x, y) ? source.At(x, y)[c] : T{}; });
    };

    const Four alphas = read(layout.AlphaIndex());
    out[layout.AlphaIndex()] = Mix<T>(alphas, around.weights);

    // Kept as a fraction, unlike the stored alpha, so colour is still written where alpha
    // truncates to 0. Returning at 0 also avoids the division below.
    const double coverage = std::inner_product(alphas.begin(), alphas.end(), around.weights.begin(), 0.0);
    if (!(coverage > 0))
        return;
    // Halfway between an opaque 8-bit pixel and a transparent one, coverage is 127.5 and the
    // shares are 1 and 0: alpha becomes 127, while the colour is wholly that of the opaque pixel.
    Four shares;
    for (int i = 0; i < 4; ++i)
        shares[i] = around.weights[i] * alphas[i] / coverage;
    for (int c = layout.FirstColorIndex(); c < layout.FirstColorIndex() + layout.colorChannels; ++c)
        out[c] = Mix<T>(read(c), shares);
}

template <typename T>
T Interpolate(const SingleChannelImage<T>& image, const Vector2<double>& position)
{
    const Neighbours around(position);
    return Mix<T>(around.Read([&](int x, int y) { return image.ValueAt(x, y); }), around.weights);
}

// The templates are defined in this source file, so a further sample type needs its own line here
// to link.
template void InterpolatePremultiplied(const Image<std::uint8_t>&, const Vector2<double>&, std::uint8_t*);
template void InterpolatePremultiplied(const Image<std::uint16_t>&, const Vector2<double>&, std::uint16_t*);
template void InterpolatePremultiplied(const Image<float>&, const Vector2<double>&, float*);
template void Interpolate(const Image<std::uint8_t>&, const Vector2<double>&, std::uint8_t*);
template void Interpolate(const Image<std::uint16_t>&, const Vector2<double>&, std::uint16_t*);
template void Interpolate(const Image<float>&, const Vector2<double>&, float*);
template std::uint8_t Interpolate(const SingleChannelImage<std::uint8_t>&, const Vector2<double>&);
template std::uint16_t Interpolate(const SingleChannelImage<std::uint16_t>&, const Vector2<double>&);

} // namespace OVInterpolate
