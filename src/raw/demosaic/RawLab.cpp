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
    constexpr float kWhiteX = 0.95047F;
    constexpr float kWhiteZ = 1.08883F;
    const float* table = LightnessTable().data();
    const auto compand = [table](float value) { return table[std::min(static_cast<int>(value), kRawMax)]; };

    for (int i = 0; i < count; ++i, rgb += kRgbChannels) {
        const float r = rgb[0];
        const float g = rgb[1];
        const float b = rgb[2];
        const float fx = compand(0.4124564F / kWhiteX * r + 0.3575761F / kWhiteX * g + 0.1804375F / kWhiteX * b);
        const float fy = compand(0.2126729F * r + 0.7151522F * g + 0.072175F * b);
        const float fz = compand(0.0193339F / kWhiteZ * r + 0.119192F / kWhiteZ * g + 0.9503041F / kWhiteZ * b);
        lab[i] = {static_cast<std::int16_t>((116 * fy - 16) * 64), static_cast<std::int16_t>((fx - fy) * 32000),
                  static_cast<std::int16_t>((fy - fz) * 12800)};
    }
}
