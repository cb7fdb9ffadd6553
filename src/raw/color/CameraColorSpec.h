#pragma once

#include "raw/color/CameraCalibration.h"
#include "raw/color/CameraTransform.h"
#include "raw/color/ColorTemperature.h"

/// How a camera sees colour under one illuminant.
struct IlluminantCalibration {
    float temperature = 0; ///< Kelvin.
    CameraMatrix colorMatrix;
    CameraOutputMatrix forwardMatrix; ///< White-balanced camera values to XYZ (D50).
};

/// A camera's colour in the two-illuminant model of the DNG format.
struct CameraColorSpec {
    /// From the camera's daylight matrix and its profile, if it has one, with each channel scaled by `analogBalance`.
    static CameraColorSpec For(const CameraMatrix& daylightMatrix, const CameraProfile* profile, int channelCount,
                               const CameraValues& analogBalance = {1, 1, 1, 1});

    int channelCount = 3;
    IlluminantCalibration warm;
    IlluminantCalibration cool;
    bool hasForwardMatrices = false;
};

/// How the camera renders one scene white.
struct CameraWhiteSolution {
    CameraValues cameraWhite; ///< The largest is 1, none is below 0.001.
    CameraOutputMatrix cameraToPcs;
    CameraMatrix pcsToCamera;
};

/// The two calibrations, mixed by the inverse temperature of `white`.
IlluminantCalibration InterpolateCalibration(const CameraColorSpec& spec, WhiteXY white);

/// The scene white under which the camera gives `neutral` for a grey surface.
WhiteXY WhiteXYFromNeutral(const CameraColorSpec& spec, const CameraValues& neutral);

/// Nothing when the calibration is too degenerate to invert.
std::optional<CameraWhiteSolution> SetWhiteXY(const CameraColorSpec& spec, WhiteXY white);

/// The transform to linear ProPhoto RGB that makes `neutral` grey and saturated photosites white.
std::optional<CameraTransform> ComputeWhiteBalance(const CameraColorSpec& spec, const CameraValues& neutral);
