#pragma once

// One colour at a time between the colour models. RGB, HSV, HSL, XYZ and CMYK run 0..1, hue as a fraction of the
// circle; L* runs 0..100. Unless one is given, the reference white is X = Y = Z = 1.
//
// The conversions between RGB, HSV, HSL, XYZ and L*a*b* come in float and in double, by the type of the colour; a
// braced list of numbers is taken as double. The others are in double only.

#include "ovlib/color/Matrix3x3.h"
#include "ovlib/image/Pixel.h"

#include <concepts>

template <std::floating_point T>
using ColorTripleOf = std::array<T, 3>;
using ColorTriple = ColorTripleOf<double>;
using CmykColor = std::array<double, 4>;

/// The sRGB transfer function; encoding holds its result to 0..1.
template <std::floating_point T>
T DecodeSrgb(T encoded);
template <std::floating_point T>
T EncodeSrgb(T linear);

/// Linear RGB with sRGB's primaries; results are held to 0..1.
template <std::floating_point T = double>
ColorTripleOf<T> ConvertRGBToXYZ(const ColorTripleOf<T>& rgb);
template <std::floating_point T = double>
ColorTripleOf<T> ConvertXYZToRGB(const ColorTripleOf<T>& xyz);
ColorTriple ConvertRGBToLuv(const ColorTriple& rgb);
ColorTriple ConvertLuvToRGB(const ColorTriple& luv);

/// sRGB-encoded RGB. A float conversion rounds the matrix to float.
template <std::floating_point T = double>
ColorTripleOf<T> ConvertEncodedRGBToXYZ(const ColorTripleOf<T>& rgb, const Matrix3x3& toXyz);
template <std::floating_point T = double>
ColorTripleOf<T> ConvertXYZToEncodedRGB(const ColorTripleOf<T>& xyz, const Matrix3x3& toRgb);
template <std::floating_point T = double>
ColorTripleOf<T> ConvertRGBToLab(const ColorTripleOf<T>& rgb);
template <std::floating_point T = double>
ColorTripleOf<T> ConvertLabToRGB(const ColorTripleOf<T>& lab);

template <std::floating_point T = double>
ColorTripleOf<T> ConvertXYZToLab(const ColorTripleOf<T>& xyz, const ColorTripleOf<T>& white);
template <std::floating_point T = double>
ColorTripleOf<T> ConvertLabToXYZ(const ColorTripleOf<T>& lab, const ColorTripleOf<T>& white);
ColorTriple ConvertXYZToLuv(const ColorTriple& xyz);
ColorTriple ConvertLuvToXYZ(const ColorTriple& luv);

/// The hue of LCh is in radians.
ColorTriple ConvertLabToLCh(const ColorTriple& lab);
ColorTriple ConvertLChToLab(const ColorTriple& lch);

/// Holds the channels to 0..1 first, which the components form does not.
template <std::floating_point T = double>
ColorTripleOf<T> ConvertRGBToHSV(const ColorTripleOf<T>& rgb);
template <std::floating_point T>
ColorTripleOf<T> ConvertRGBToHSVComponents(T r, T g, T b);

/// Gives `outOfRange` for a hue that is not on the circle.
template <std::floating_point T = double>
ColorTripleOf<T> ConvertHSVToRGB(const ColorTripleOf<T>& hsv, const ColorTripleOf<T>& outOfRange = {});

template <std::floating_point T = double>
ColorTripleOf<T> ConvertRGBToHSL(const ColorTripleOf<T>& rgb);
template <std::floating_point T = double>
ColorTripleOf<T> ConvertHSLToRGB(const ColorTripleOf<T>& hsl);

/// One channel of HSL to RGB: `t` is the channel's hue, moved by a third of the circle for red and blue.
template <std::floating_point T>
T HueToRGB(T p, T q, T t);

CmykColor ConvertRGBToCMYK(const ColorTriple& rgb);
ColorTriple ConvertCMYKToRGB(const CmykColor& cmyk);

/// These two work on 0..255 and leave alpha alone.
void ContrastingBlackOrWhite(const Pixel<double>& source, Pixel<double>& destination);
void InvertColor(const Pixel<double>& source, Pixel<double>& destination);
