#pragma once

#include "raw/color/RawMatrix.h"

/// A CIE 1931 chromaticity.
struct WhiteXY {
    float x = 0;
    float y = 0;

    /// XYZ with Y = 1, of the nearest chromaticity that has one.
    std::array<float, 3> ToXyz() const;
};

/// D50, the white of the profile connection space.
inline constexpr WhiteXY kPcsWhite{0.3457F, 0.3585F};

/// The correlated colour temperature in kelvin by Robertson's method, between about 1667 and 100000.
float TemperatureFromXY(WhiteXY white);

/// Maps XYZ under one white to XYZ under another; no cone response is scaled by more than ten.
RawMatrix<float, 3, 3> BradfordWhiteAdaptation(WhiteXY from, WhiteXY to);
