#include "raw/demosaic/RawLab.h"

#include "raw/demosaic/RawSamples.h"

#include <cmath>
#include <vector>

std::span<const float> LightnessTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> values(kRawLevels);
        for (int i = 0; i < kRawLevels; ++i) {
            const float t = static_cast<float>(i) / kRawMax;
            values[i] = t > 0.008856F ? std::cbrt(t) : 7.787F * t + 16.0F / 116.0F;
        }
        return values;
    }();
    return table;
}

void RgbToLab(const std::uint16_t* rgb, RawLab* lab, int count)
{
    // Evaluated in the order written, in single precision: the Lab values decide between candidates, so a
    // regrouped formula would flip some of those choices.
    constexpr float kWhiteX = 0.95047F;
    constexpr float kWhiteZ = 1.08883F;
    constexpr float kScale = kRawMax;
    const float* table = LightnessTable().data();
    const auto compand = [table, kScale](float value) {
        return table[value < 0 ? 0 : std::min(static_cast<int>(std::min(value, kScale)), kRawMax)];
    };

    for (int i = 0; i < count; ++i, rgb += kRgbChannels) {
        const float r = rgb[0] / kScale;
        const float g = rgb[1] / kScale;
        const float b = rgb[2] / kScale;
        const float fx = compand((0.4124564F * r + 0.3575761F * g + 0.1804375F * b) / kWhiteX * kScale);
        const float fy = compand((0.2126729F * r + 0.7151522F * g + 0.072175F * b) * kScale);
        const float fz = compand((0.0193339F * r + 0.119192F * g + 0.9503041F * b) / kWhiteZ * kScale);
        lab[i] = {static_cast<std::int16_t>((116 * fy - 16) * 64), static_cast<std::int16_t>((fx - fy) * 32000),
                  static_cast<std::int16_t>((fy - fz) * 12800)};
    }
}
