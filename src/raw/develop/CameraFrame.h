#pragma once

#include "raw/develop/CameraDevelopSettings.h"
#include "raw/develop/RawGeometry.h"

/// Settles `camera` for a develop of the sensor that `info` and `geometry` describe, at `binFactor` photosites a
/// pixel: its margins and the upright part that it keeps, then whatever the camera's rules and, when the preview was
/// measured, the rules for the preview's format change. `camera` comes with LibRaw's levels and colour kind, which the
/// rules may correct.
void ApplyCameraRules(const RawFileInfo& info, const RawGeometry& geometry, int binFactor,
                      const CameraMatrix& cameraMatrix, std::optional<Vector2<int>> previewSize,
                      CameraDevelopSettings& camera);

/// The part of LibRaw's visible picture, as the sensor lies, that a full develop keeps.
IntRect KeptPartOfVisible(const RawFileInfo& info, const RawGeometry& geometry,
                          std::optional<Vector2<int>> previewSize);
