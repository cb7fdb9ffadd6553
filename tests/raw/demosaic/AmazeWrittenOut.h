#pragma once

#include "raw/demosaic/CfaPattern.h"

#include <array>
#include <cstdint>
#include <vector>

/// Bayer method 9 evaluated step by step as its formulas are written, in single precision: 512 x 512 planes for each
/// window, windows 480 apart from (-16, -16) on, each formula in the order of its terms. Slow and plain, to compare
/// the method with. `samples` holds one sensor sample a pixel, row by row, the pattern
/// starting at its first pixel.
std::vector<std::array<std::uint16_t, 3>> AmazeWrittenOut(const std::vector<std::uint16_t>& samples, int width,
                                                          int height, const CfaPattern& pattern);
