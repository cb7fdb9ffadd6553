#pragma once

#include "ovlib/geometry/IntRect.h"
#include "raw/color/CameraTransform.h"
#include "raw/color/LookAdjustments.h"

#include <string_view>

/// What a develop needs to know of the camera. It starts as LibRaw reports it and is corrected by the camera's rules.
struct CameraDevelopSettings {
    float blackLevel = 0;
    float whiteLevel = 0;
    RawColorKind colourKind = RawColorKind::ThreeColorMosaic;
    Vector2<int> margins; ///< Photosites cut away on the left and at the top.
    IntRect outputRect;   ///< The size that is kept: upright, and in binned pixels.

    float exposureOffset = 0;               ///< Stops.
    CameraValues cameraNeutral{1, 1, 1, 1}; ///< For files that carry no white balance.
    CameraValues analogBalance{1, 1, 1, 1};
    LookAdjustments look;
    int demosaicNoiseThreshold = 5120;
    bool demosaicSmoothing = true;
    bool matchPreviewColour = true; ///< Off: at most the brightness of the embedded preview is matched.
};

/// How the output relates to the sensor.
struct SensorToOutput {
    Vector2<int> rawSize{}; ///< Photosites, margins included.
    bool turned = false;    ///< By a quarter.
    int binFactor = 1;
};

/// Derives the camera neutral from `cameraMatrix`, then applies every rule that names the camera.
void ApplyCameraDevelopSettings(std::string_view cameraKey, const CameraMatrix& cameraMatrix,
                                const SensorToOutput& mapping, CameraDevelopSettings& settings);

/// For cameras that record the whole sensor whatever format was chosen: cuts the output to the preview's format.
void ApplyPreviewAspectRules(std::string_view cameraKey, Vector2<int> previewSize, CameraDevelopSettings& settings);

/// The largest rectangle at the top left of `rect` whose long side is to its short side as the preview's is.
IntRect FitRectToPreviewAspect(const IntRect& rect, Vector2<int> previewSize);
