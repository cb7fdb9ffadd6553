#pragma once

#include "ovlib/color/Matrix3x3.h"
#include "ovlib/image/PixelOrganization.h"

#include <array>

/// The linear RGB spaces in which pictures are rendered. Every id without a space of its own stands for sRGB.
namespace WorkingColorSpaces {

using Matrix = Matrix3x3;
using Xyz = std::array<double, 3>;

const Matrix& XyzToRgb(ColorSpaceId space);
const Matrix& RgbToXyz(ColorSpaceId space);

/// The Bradford adaptation of XYZ from one white to another.
Matrix AdaptBetweenWhites(const Xyz& from, const Xyz& to);

/// The same between the whites of two spaces; exactly the identity for equal ids.
Matrix AdaptationMatrix(ColorSpaceId from, ColorSpaceId to);

/// Linear RGB of one space to linear RGB of another, white staying white; exactly the identity for equal ids.
Matrix ConversionMatrix(ColorSpaceId from, ColorSpaceId to);

} // namespace WorkingColorSpaces
