#pragma once

#include "raw/develop/LensModel.h"

#include <string_view>

/// The distortion model for a shot. Raw files often name no lens, so the one that the camera usually carries is
/// assumed. `focalLength` is in millimetres; without one there is no model.
LensModel InferLensModel(std::string_view cameraKey, std::string_view lensName, float focalLength);
