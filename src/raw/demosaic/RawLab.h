#pragma once

#include <cstdint>
#include <span>

/// CIE L*a*b*, each component times 64.
struct RawLab {
    std::int16_t l;
    std::int16_t a;
    std::int16_t b;
};

/// The L* companding function of every 16-bit value, built once.
std::span<const float> LightnessTable();

/// Converts `count` interleaved pixels, read as linear sRGB.
void RgbToLab(const std::uint16_t* rgb, RawLab* lab, int count);
