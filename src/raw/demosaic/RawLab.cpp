#include "raw/demosaic/RawLab.h"

#include "raw/demosaic/RawSamples.h"

#include <cmath>
#include <vector>

std::span<const float> LightnessTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(kRawLevels);
        // In double precision, so that each entry is its value rounded once: Bayer method 3 chooses between
        // candidates by these values, and an entry a unit of the last place off flips some of those choices.
        for (int i = 0; i < kRawLevels; ++i) {
            const double t = static_cast<double>(i) / kRawMax;
            values[i] = static_cast<float>(t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0);
        }
        return values;
    }();
    return table;
}

void RgbToLab(const std::uint16_t* rgb, RawLab* lab, int count)
{
    // Evaluated in the order written, in single precision: the Lab values decide between candidates, so a
    // regrouped formula would flip some of those choices. Every sum is positive, and at most the range.
    constexpr float kWhiteX = 0.95047F;
    constexpr float kWhiteZ = 1.08883F;
    constexpr float kScale = kRawMax;
    const float* table = LightnessTable().data();
    const auto compand = [table](float value) { return table[std::min(static_cast<int>(value), kRawMax)]; };

    // Each sample over the range, looked up: the same quotients as dividing, without the divisions.
    static const std::vector<float> unit = [] {
        std::vector<float> values(kRawLevels);
        for (int i = 0; i < kRawLevels; ++i)
            values[i] = static_cast<float>(i) / kScale;
        return values;
    }();
    for (int i = 0; i < count; ++i, rgb += kRgbChannels) {
        const float r = unit[rgb[0]];
        const float g = unit[rgb[1]];
        const float b = unit[rgb[2]];
        const float fx = compand((0.4124564F * r + 0.3575761F * g + 0.1804375F * b) / kWhiteX * kScale);
        const float fy = compand((0.2126729F * r + 0.7151522F * g + 0.072175F * b) * kScale);
        const float fz = compand((0.0193339F * r + 0.119192F * g + 0.9503041F * b) / kWhiteZ * kScale);
        lab[i] = {static_cast<std::int16_t>((116 * fy - 16) * 64), static_cast<std::int16_t>((fx - fy) * 32000),
                  static_cast<std::int16_t>((fy - fz) * 12800)};
    }
}
