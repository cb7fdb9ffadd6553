#pragma once

#include "ovlib/color/OVColor.h"

/// The colours picked last, newest first. All colour controls share them, and the preferences keep them.
namespace ColorHistory {

inline constexpr int kSlotCount = 6;

/// Grey for a slot that was never filled.
OVColor GetColor(int slot);

/// Drops the oldest.
void Push(const OVColor& color);

} // namespace ColorHistory
