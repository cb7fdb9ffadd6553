#pragma once

// One colour at a time between the colour models. RGB, HSV, HSL, XYZ and CMYK run 0..1, hue as a fraction of the
// circle; L* runs 0..100. Unless one is given, the reference white is X = Y = Z = 1.

#include "ovlib/color/Matrix3x3.h"
#include "ovlib/image/Pixel.h"

using ColorTriple = std::array<double, 3>;
using CmykColor = std::array<double, 4>;

/// The sRGB transfer function; encoding holds its result to 0..1.
double DecodeSrgb(double encoded);
double EncodeSrgb(double linear);

/// Linear RGB with sRGB's primaries; results are held to 0..1.
ColorTriple ConvertRGBToXYZ(const ColorTriple& rgb);
ColorTriple ConvertXYZToRGB(const ColorTriple& xyz);
ColorTriple ConvertRGBToLuv(const ColorTriple& rgb);
ColorTriple ConvertLuvToRGB(const ColorTriple& luv);

/// sRGB-encoded RGB.
ColorTriple ConvertEncodedRGBToXYZ(const ColorTriple& rgb, const Matrix3x3& toXyz);
ColorTriple ConvertXYZToEncodedRGB(const ColorTriple& xyz, const Matrix3x3& toRgb);
ColorTriple ConvertRGBToLab(const ColorTriple& rgb);
ColorTriple ConvertLabToRGB(const ColorTriple& lab);

ColorTriple ConvertXYZToLab(const ColorTriple& xyz, const ColorTriple& white);
ColorTriple ConvertLabToXYZ(const ColorTriple& lab, const ColorTriple& white);
ColorTriple ConvertXYZToLuv(const ColorTriple& xyz);
ColorTriple ConvertLuvToXYZ(const ColorTriple& luv);

/// The hue of LCh is in radians.
ColorTriple ConvertLabToLCh(const ColorTriple& lab);
ColorTriple ConvertLChToLab(const ColorTriple& lch);

/// Holds the channels to 0..1 first, which the components form does not.
ColorTriple ConvertRGBToHSV(const ColorTriple& rgb);
ColorTriple ConvertRGBToHSVComponents(double r, double g, double b);

/// Gives `outOfRange` for a hue that is not on the circle.
ColorTriple ConvertHSVToRGB(const ColorTriple& hsv, const ColorTriple& outOfRange = {});

ColorTriple ConvertRGBToHSL(const ColorTriple& rgb);
ColorTriple ConvertHSLToRGB(const ColorTriple& hsl);

CmykColor ConvertRGBToCMYK(const ColorTriple& rgb);
ColorTriple ConvertCMYKToRGB(const CmykColor& cmyk);

/// These two work on 0..255 and leave alpha alone.
void ContrastingBlackOrWhite(const Pixel<double>& source, Pixel<double>& destination);
void InvertColor(const Pixel<double>& source, Pixel<double>& destination);
