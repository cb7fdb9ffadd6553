#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <array>
#include <cstdint>
#include <vector>

/// The sums of red, green and blue over the pixels at and above and to the left of one pixel of a rectangle.
///
/// The sums are kept modulo 2^32, so that the difference of four entries gives the sum of any box of at most 65537
/// pixels exactly, however far from the corner it lies: single-precision sums would be off by thousands of codes there.
using BoxSum = std::array<std::uint32_t, 3>;

/// Fills `table` with the inclusive summed-area table of the image's rectangle, row by row, when the image has 2 bytes
/// per channel and at least three channels; otherwise the table only takes the rectangle's size, all zero.
void BuildBoxSums(const OVImageBuffer& image, std::vector<BoxSum>& table);

/// The sums over the box whose rows run from `top` + 1 to `bottom` and columns from `left` + 1 to `right`, relative to
/// the rectangle; `width` is the rectangle's. Only tests call it.
inline BoxSum SumOfBox(const std::vector<BoxSum>& table, int width, int left, int top, int right, int bottom)
{
    const BoxSum& a = table[std::size_t(top) * width + left];
    const BoxSum& b = table[std::size_t(top) * width + right];
    const BoxSum& c = table[std::size_t(bottom) * width + left];
    const BoxSum& d = table[std::size_t(bottom) * width + right];
    return {d[0] - c[0] - b[0] + a[0], d[1] - c[1] - b[1] + a[1], d[2] - c[2] - b[2] + a[2]};
}
