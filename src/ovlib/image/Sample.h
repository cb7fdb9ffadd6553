#pragma once

#include "ovlib/geometry/OVMath.h"

#include <cstdint>
#include <type_traits>

/// The full value of 8-bit data, of 16-bit working data, and of 16-bit data that uses the whole range.
inline constexpr int kMaxValue8 = 255;
inline constexpr int kMaxValue15 = 32768;
inline constexpr int kMaxValue16 = 65535;

/// White, or opaque, in working data of type T: 255, 32768 (not 65535) or 1.
template <typename T>
inline constexpr T kFullSample = std::is_floating_point_v<T> ? 1
                                 : sizeof(T) == 1            ? kMaxValue8
                                                             : kMaxValue15;

/// Stores a computed value as a sample: held to 0..full, integers rounded with halves going up. NaN gives 0.
template <typename T>
constexpr T RoundToSample(double value)
{
    if (!(value > 0))
        return 0;
    if (value >= kFullSample<T>)
        return kFullSample<T>;
    return static_cast<T>(std::is_floating_point_v<T> ? value : value + 0.5);
}

/// An 8-bit value as a sample of type T. `SampleToByte` gives every value back.
template <typename T>
constexpr T SampleFromByte(std::uint8_t value)
{
    if constexpr (std::is_floating_point_v<T>)
        return value / T(kMaxValue8);
    else if constexpr (sizeof(T) == 1)
        return value;
    else
        return static_cast<T>((value * unsigned{kMaxValue15} + 128) / kMaxValue8);
}

/// A sample as the nearest 8-bit value, clamped.
template <typename T>
constexpr std::uint8_t SampleToByte(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<std::uint8_t>(ClampToUnit(value) * kMaxValue8 + T(0.5));
    else if constexpr (sizeof(T) == 1)
        return value;
    else
        return static_cast<std::uint8_t>((std::min(value, kFullSample<T>) * kMaxValue8 + kMaxValue15 / 2) >> 15);
}
