#pragma once

// The focus map holds a value for every pixel of the picture: 1 where it stays sharp, 0 where the blur is full.

#include "look/lensblur/FloatPlane.h"
#include "look/lensblur/regions/FocusRegionList.h"

/// Fills `focus` from an 8-bit or 16-bit selection mask, which counts as 0 where it does not reach. An `edge` of 0
/// passes the mask through; towards 1 it hardens into a threshold at the half.
void SelectionMaskToFocus(float edge, FloatPlane& focus, const OVImageBuffer& mask, bool invert);

/// Adds the regions' sharpness to `focus`, a part of the map over `image`: what is sharp in any of them stays sharp.
void RasteriseFocusRegions(const FocusRegionList& regions, FloatPlane& focus, const IntRect& image);

/// The sums from which the centre of the sharp area follows.
struct FocusCentroidSums {
    double sumX = 0;
    double sumY = 0;
    double sumWeight = 0;

    static FocusCentroidSums Of(const FloatPlane& focus);
};

/// The centre of the sharp area, from the sums of all parts of the map; the middle of `image` when nothing is sharp.
Vector2<float> FocusCentroid(std::span<const FocusCentroidSums> parts, const IntRect& image);
