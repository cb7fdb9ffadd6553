#pragma once

#include "raw/color/CameraTransform.h"
#include "raw/color/RawToneKernel.h"

// Each table maps 0..levels - 1 onto itself.

/// RawToneCurve, after darkening by `ev` stops if that is negative; white stays white.
RawCurveTable BuildToneTable(float ev, int levels = kRawLevels);

/// For `ev` >= 0 a gain of that many stops above a black point of 0.005; below 0 a darkening, gentler in the
/// highlights.
RawCurveTable BuildEvGainTable(float ev, int levels = kRawLevels);

/// The power curve that encodes linear values for output.
RawCurveTable BuildGammaTable(double gamma, int levels = kRawLevels);

/// Takes linear RGB through exposure, tone curve and gamma, keeping each pixel's hue through the tone curve.
class RawToneCurves {
public:
    RawToneCurves(float exposureEv, ColorSpaceId space);

    /// Replaces the linear RGB of a 16-bit image.
    void Apply(OVImageBuffer& image) const;

    /// Replaces the camera values of a 16-bit image, without rounding on the way.
    void ConvertAndApply(OVImageBuffer& image, const CameraTransform& transform) const;

    /// The 8-bit picture of a 16-bit image of linear RGB. Its values are cut to 8 bits first and go through tables of
    /// 256 entries, so that an 8-bit develop is made in 8 bits throughout.
    OVImageBuffer ApplyNarrow(const OVImageBuffer& linear) const;

private:
    float m_exposureEv;
    ColorSpaceId m_space;
    RawToneKernel::Curve m_exposure;
    RawToneKernel::Curve m_tone;
    RawToneKernel::Curve m_gamma;
};

/// Develops a tile: `transform` must end in the colour space that `curves` were made for.
void ApplyRawTileColor(OVImageBuffer& tile, RawColorKind kind, const CfaPattern& pattern,
                       const CameraTransform& transform, const RawToneCurves& curves);
