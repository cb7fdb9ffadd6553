/*
 * Turns the stretch of one axis into a source window with weights for each output pixel.
 * AxisMapping lines up the centres of the two ranges and gives an output index its source
 * position. The factories differ in tap count, window placement and weight profile, which they
 * hand to BuildKernel. That folds taps from beyond the available pixels back inside and normalises
 * each window.
 */
#include "ovlib/resample/AxisKernel.h"

#include <numbers>
#include <numeric>
#include <span>

namespace {

/// `firstTap(position)` places a window and `weightAt(distance)` fills it.
AxisKernel BuildKernel(const AxisMapping& mapping, AxisRange wanted, AxisRange available, int taps,
                       const auto& firstTap, const auto& weightAt)
{
    AxisKernel kernel;
    kernel.taps = std::min(taps, available.Size());
    kernel.weights.resize(std::size_t(wanted.Size()) * kernel.taps);

    const std::int64_t last = available.end - 1;
    for (int i = wanted.first; i < wanted.end; ++i) {
        // Further out than this, every tap would land on the edge pixel anyway.
        const float position = std::clamp(mapping.SourcePosition(i), float(available.first) - 2.F * float(taps),
                                          float(last) + 2.F * float(taps));
        const std::int64_t first = firstTap(position);
        const auto start = std::clamp<std::int64_t>(first, available.first, available.end - kernel.taps);
        // The count of starts so far is this window's index, so the span has to be taken before
        // the push below.
        const auto window = std::span(kernel.weights).subspan(kernel.starts.size() * kernel.taps, kernel.taps);
        kernel.starts.push_back(int(start));

        // Goes over the requested taps even when fewer fit, and adds up weights because several
        // taps can fold onto one pixel. With pixels from 0 on, tap -1 lands on 2 * 0 + 1 = 1 and
        // tap -2 on 2.
        for (std::int64_t tap = first; tap < first + taps; ++tap) {
            const std::int64_t reflected = 2 * std::clamp<std::int64_t>(tap, available.first, last) - tap;
            window[std::clamp<std::int64_t>(reflected - start, 0, kernel.taps - 1)] +=
                weightAt(std::abs(position - float(tap)));
        }
        const float sum = std::accumulate(window.begin(), window.end(), 0.F);
        for (float& weight : window)
            weight = sum != 0 ? weight / sum : 1 / float(kernel.taps);
    }
    return kernel;
}

float Centre(AxisRange range)
{
    return float(range.first) + (float(range.Size()) - 1) * 0.5F;
}

} // namespace

const std::array<float, kLanczosTableSize>& GetLanczosLUT()
{
    // Entry 0 is the limit of a formula that would divide 0 by 0 there; the last entry stays 0,
    // where the window ends.
    static const auto table = [] {
        std::array<float, kLanczosTableSize> values{1};
        for (int i = 1; i < kLanczosTableSize - 1; ++i) {
            const double x = std::numbers::pi * i * kLanczosLobes / (kLanczosTableSize - 1);
            values[i] = float(std::sin(x) * kLanczosLobes * std::sin(x / kLanczosLobes) / (x * x));
        }
        return values;
    }();
    return table;
}

int NumberOfTaps(int lobes, float scale, int size)
{
    if (scale < 1)
        return 4;
    // Rounded up to even: 3 lobes at scale 2.1 want 4 * 2.1 = 8.4, so 9, so 10 taps. With 7 source
    // pixels the limit is 6.
    const std::int64_t wanted = SaturateToInt(std::ceil(float(2 * lobes - 2) * scale));
    return int(std::min<std::int64_t>(wanted + wanted % 2, size - size % 2));
}

AxisMapping::AxisMapping(AxisRange source, AxisRange dest)
    : scale(float(source.Size()) / float(dest.Size())), sourceCentre(Centre(source)), destCentre(Centre(dest))
{}

AxisKernel AxisKernel::Nearest(const AxisMapping& mapping, AxisRange wanted, AxisRange available)
{
    return BuildKernel(mapping, wanted, available, 1, RoundToInt<float>, [](float) { return 1.F; });
}

AxisKernel AxisKernel::Lanczos(const AxisMapping& mapping, AxisRange wanted, AxisRange available)
{
    const int taps = NumberOfTaps(kLanczosLobes, mapping.scale, available.Size());
    const auto radius = float(taps / 2);
    const auto& table = GetLanczosLUT();
    // The table is stretched over `radius`, so the window widens with the scale. With 4 taps,
    // position 10.3 starts at ceil(8.3) = 9 and weighs pixels 9 to 12.
    return BuildKernel(
        mapping, wanted, available, taps, [&](float position) { return SaturateToInt(std::ceil(position - radius)); },
        [&](float distance) {
            return distance < radius ? table[int(distance * (kLanczosTableSize - 1) / radius + 0.5F)] : 0;
        });
}

AxisKernel AxisKernel::Fixed(const AxisMapping& mapping, AxisRange wanted, AxisRange available, int taps,
                             const std::function<float(float)>& profile)
{
    const auto firstTap = [&](float position) { return std::int64_t{SaturateToInt(position)} - (taps / 2 - 1); };
    return BuildKernel(mapping, wanted, available, taps, firstTap, profile);
}

// Needs at least one window, as an empty list has no minimum.
AxisRange AxisKernel::Reach() const
{
    const auto [first, last] = std::ranges::minmax(starts);
    return {first, last + taps};
}
