#pragma once

// The small values that an image editor and its plug-ins share.

#include <cstdint>

/// What the host's procedures and a filter answer.
using HostResult = std::int16_t;

namespace HostError {
inline constexpr HostResult None = 0;
inline constexpr HostResult Reported = 1; ///< The plug-in has told the user itself, or the user cancelled.
inline constexpr HostResult General = -1;
inline constexpr HostResult BadParameter = -50;
inline constexpr HostResult OutOfMemory = -108;
inline constexpr HostResult UserCancelled = -128;
inline constexpr HostResult OutOfScratchSpace = -12100;
inline constexpr HostResult NothingToCopy = -25570;
inline constexpr HostResult CommandUnavailable = -25920;
} // namespace HostError

/// A block of memory that belongs to the host.
using HostHandle = struct HostHandleData*;

/// A text that belongs to the host. It lives until the last of its holders has released it.
using HostString = struct HostStringData*;

struct Rect {
    std::int16_t top = 0, left = 0, bottom = 0, right = 0;
};

struct Point16 {
    std::int16_t v = 0, h = 0;
};

struct VRect {
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
};

struct VPoint {
    std::int32_t v = 0, h = 0;
};

/// A 16.16 fixed-point number.
using HostFixed = std::int32_t;
inline constexpr HostFixed kHostFixedOne = 1 << 16;

/// Whether a command shows its dialogs.
enum class PlayInfo { Optional = 0, ShowDialogs = 1, Silent = 2 };

/// The colour spaces of the host's colour services.
enum class HostColorSpace : std::int16_t { Chosen = -1, RGB, HSB, CMYK, Lab, Gray, HSL, XYZ };
