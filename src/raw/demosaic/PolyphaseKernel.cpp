/*
 * Builds upsampling kernels from a list of taps. The taps are scaled to sum to one, then split by
 * the parity of their offset, and each half is scaled again so that neither phase changes the
 * brightness of a flat area.
 */
#include "raw/demosaic/PolyphaseKernel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

std::vector<float> Normalised(std::vector<float> weights)
{
    float sum = std::accumulate(weights.begin(), weights.end(), 0.0F);
    // Taps that cancel out are divided by the sum of their magnitudes instead: -1, 2, -1 become
    // -0.25, 0.5, -0.25. If that is zero too, the weights are made equal.
    if (sum == 0)
        sum = std::accumulate(weights.begin(), weights.end(), 0.0F, [](float s, float w) { return s + std::abs(w); });
    for (float& weight : weights)
        weight = sum != 0 ? weight / sum : 1.0F / static_cast<float>(weights.size());
    return weights;
}

/// The taps at the offsets of one parity.
KernelTaps SplitKernelEvenOdd(const KernelTaps& whole, int parity)
{
    // The mask also works for negative offsets. From -3, the even phase skips one tap and takes
    // -2, 0, 2; the odd one takes -3, -1, 1, 3.
    const int skipped = (whole.firstOffset & 1) == parity ? 0 : 1;
    std::vector<float> weights;
    for (std::size_t i = skipped; i < whole.weights.size(); i += 2)
        weights.push_back(whole.weights[i]);
    return {whole.firstOffset + skipped, 2, Normalised(std::move(weights))};
}

} // namespace

// Relies on the declaration order of the members: `radius` reads the size before `taps` is moved
// from, and `whole` must exist before it is split.
PolyphaseKernel::PolyphaseKernel(std::vector<float> taps)
    : radius(static_cast<int>(taps.size() / 2)), whole{-radius, 1, Normalised(std::move(taps))},
      even(SplitKernelEvenOdd(whole, 0)), odd(SplitKernelEvenOdd(whole, 1))
{}

PolyphaseKernel PolyphaseKernel::Cosine(int radius, double strength)
{
    // The tap values depend on this rounding of pi.
    constexpr double kPi = 3.1416;
    radius = std::clamp(radius, 3, 10);
    strength = std::clamp(strength, 0.1, 1.0);

    std::vector<float> taps;
    for (int offset = -radius; offset <= radius; ++offset) {
        const double distance = std::abs(offset * 1.75 / radius);
        const double angle = strength * distance * kPi;
        // At the centre the angle is 0, where the sinc's limit of 1 replaces 0 / 0.
        taps.push_back(static_cast<float>(std::cos(distance * kPi / 6) * (angle == 0 ? 1 : std::sin(angle) / angle)));
    }
    return PolyphaseKernel(std::move(taps));
}

PolyphaseKernel PolyphaseKernel::Weighted(float sharpening, float overshoot)
{
    const float a = sharpening;
    const float b = overshoot;
    return PolyphaseKernel({-b / 2, -a / 2, (1 + b) / 2, 1 + a, (1 + b) / 2, -a / 2, -b / 2});
}
