#pragma once

// The look works on float images, grey or RGB with any alpha last, whose values run 0..1.

#include "ovlib/image/Image.h"

/// Fills the working image from 8-bit or 16-bit pixels of the same layout, where the two overlap. Colour values are
/// re-encoded when the gammas of the two colour spaces differ.
void LoadLookWorkingImage(const OVImageBuffer& source, OVImageBuffer& working);

/// The reverse: values are held to 0..1, scaled to 255 or 32768, and truncated.
void StoreLookWorkingImage(const OVImageBuffer& working, OVImageBuffer& tile);

/// What the lens blur leaves: red, green, blue and perhaps alpha, each raised to the working gamma.
using BlurredPlanes = std::vector<std::shared_ptr<SingleChannelImage<float>>>;

/// Fills the RGB working image from the planes, where they overlap. With `hasAlpha` there is a fourth plane, by which
/// the others are multiplied; without it, the image is opaque.
void LoadBlurredPlanes(const BlurredPlanes& planes, bool hasAlpha, float gamma, OVImageBuffer& working);

/// Holds the colour values to 0..1.
void ClampColors(OVImageBuffer& image);

/// Weakens what was done to the colours since `untouched` to `intensity`, 0..1.
void BlendByIntensity(float intensity, const OVImageBuffer& untouched, OVImageBuffer& image);

/// Copies alpha, if there is any, between two images of one rectangle.
void CopyAlpha(const OVImageBuffer& source, OVImageBuffer& destination);

/// Multiplies the colour values by alpha, so that a blur draws no colour from transparent pixels.
void PremultiplyAlpha(OVImageBuffer& image);

/// The reverse; fully transparent pixels keep their values.
void UnpremultiplyAlpha(OVImageBuffer& image);
