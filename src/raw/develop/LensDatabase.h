#pragma once

#include "raw/develop/LensModel.h"

#include <optional>
#include <string_view>

/// The distortion that the installed Lensfun database gives for the lens of exactly this model name, at a focal length
/// within the range that the lens was measured over. Nothing when the database or the lens is missing, or the focal
/// length lies beyond that range. The database is read on first use.
std::optional<SimpleLensModel> LookUpLensDistortion(std::string_view lensfunModel, float focalLength);
