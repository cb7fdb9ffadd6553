#pragma once

#include "raw/develop/LensModel.h"

#include <optional>
#include <string_view>

/// The distortion that the installed Lensfun database gives for the lens of exactly this model name. Nothing when the
/// database or the lens is missing. The database is read on first use.
std::optional<SimpleLensModel> LookUpLensDistortion(std::string_view lensfunModel, float focalLength);
