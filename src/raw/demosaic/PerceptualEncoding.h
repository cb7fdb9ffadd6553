#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

/// A curve over sample values: as many entries as there are values.
using RawCurveTable = std::vector<std::uint16_t>;

/// The film-like curve of raw development, 0..1 to 0..1: it lifts the shadows and rolls off the highlights.
float RawToneCurve(float value);

/// The sRGB transfer function and its inverse, 0..1 to 0..1.
float RawSrgbEncode(float linear);
float RawSrgbDecode(float encoded);

/// The table of `size` entries of a curve from 0..1 to 0..1, rounded down.
template <typename Curve>
RawCurveTable TabulateRawCurve(int size, Curve curve)
{
    RawCurveTable table(size);
    const auto top = static_cast<float>(size - 1);
    for (int i = 0; i < size; ++i)
        table[i] = static_cast<std::uint16_t>(std::clamp<float>(curve(static_cast<float>(i) / top) * top, 0, top));
    return table;
}

/// The inverse of a monotone table, found by the secant method.
RawCurveTable InvertCurveTable(const RawCurveTable& table);

/// Replaces each colour sample of a 16-bit image by its entry in a table of 65536. Other depths are left alone.
void ApplyCurve16(OVImageBuffer& image, const RawCurveTable& table);

/// Moves the samples into an encoding in which equal steps look about equal, and back (to within about 20 codes).
void EncodePerceptually(OVImageBuffer& image);
void DecodePerceptually(OVImageBuffer& image);
