#pragma once

#include <array>
#include <bit>
#include <cstdint>

/// A curve over 0..1, tabulated at the floats whose low mantissa bits are zero. Equally many entries in every octave
/// keep it exact to a few millionths even where a gamma curve is steep.
struct ToneTable {
    static constexpr int kOctaves = 32;
    static constexpr int kFractionBits = 15; ///< The low bits of a float, which lie between two entries.
    static constexpr int kLastIndex = kOctaves << (23 - kFractionBits);
    static constexpr std::int32_t kFirstBits = (127 - kOctaves) << 23; ///< Everything below counts as 0.

    template <typename Curve>
    explicit ToneTable(Curve curve)
    {
        values[0] = curve(0.F);
        for (int i = 1; i <= kLastIndex; ++i)
            values[i] = curve(std::bit_cast<float>(kFirstBits + (i << kFractionBits)));
        values.back() = values[kLastIndex];
        for (int i = 0; i < 256; ++i)
            ofByte[i] = curve(float(i) / 255);
    }

    std::array<float, kLastIndex + 2> values;
    std::array<float, 256> ofByte;
};
