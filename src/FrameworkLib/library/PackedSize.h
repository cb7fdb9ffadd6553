#pragma once

#include <QSize>

#include <cstdint>

/// A size as one 64-bit value, the width in the low and the height in the high 32 bits, both signed, so that a size can
/// be read and written by several threads at once without a lock.
///
/// A size is known when both halves are at least 1. Both halves -1 mean "unknown"; both -2, that no reader could tell
/// yet; both 0, that no size was ever set.
using PackedSize = std::uint64_t;

constexpr PackedSize PackSize(QSize size)
{
    return PackedSize{static_cast<std::uint32_t>(size.width())} | PackedSize{static_cast<std::uint32_t>(size.height())}
                                                                      << 32;
}

constexpr QSize UnpackSize(PackedSize packed)
{
    return {static_cast<int>(static_cast<std::int32_t>(packed & 0xFFFF'FFFFU)),
            static_cast<int>(static_cast<std::int32_t>(packed >> 32))};
}

constexpr bool IsKnownSize(QSize size)
{
    return size.width() >= 1 && size.height() >= 1;
}

inline constexpr QSize kUnknownSize{-1, -1};
inline constexpr QSize kNoReaderSize{-2, -2};
