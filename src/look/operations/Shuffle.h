#pragma once

#include "ovlib/system/ParkMillerRandom.h"

#include <numeric>
#include <span>

/// Swaps each element with one drawn from the whole range. That is a little biased, but defines the noise patterns.
template <typename T>
void ShuffleForNoise(std::span<T> values, int seed)
{
    ParkMillerRandom random(seed);
    for (T& value : values)
        std::swap(value, values[random.NextInt(static_cast<int>(values.size()))]);
}

/// Fills a noise lattice's table with the numbers below its size, shuffled.
inline void MakeNoisePermutation(std::span<std::uint16_t> table, int seed)
{
    std::iota(table.begin(), table.end(), 0);
    ShuffleForNoise(table, seed);
}

/// Seeds wrap around instead of overflowing.
constexpr int OffsetSeed(int seed, int offset)
{
    return static_cast<int>(static_cast<unsigned>(seed) + static_cast<unsigned>(offset));
}
