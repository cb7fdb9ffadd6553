#pragma once

#include "ovlib/system/FourCC.h"

#include <array>

namespace Key {
inline constexpr FourCC CurveRgb{"CErg"};
inline constexpr FourCC CurveRed{"CEre"};
inline constexpr FourCC CurveGreen{"CEgr"};
inline constexpr FourCC CurveBlue{"CEbl"};
} // namespace Key

/// The parameter that holds each channel's line of text.
inline constexpr std::array kToneCurveKeys{Key::CurveRgb, Key::CurveRed, Key::CurveGreen, Key::CurveBlue};
