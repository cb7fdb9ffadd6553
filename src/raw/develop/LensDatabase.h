#pragma once

#include "raw/develop/LensModel.h"

#include <optional>
#include <string_view>

/// The distortion that the installed Lensfun database gives for the lens of exactly this model name, at a focal length
/// within the range that the lens was measured over. Nothing when the database or the lens is missing, or the focal
/// length lies beyond that range. The database is read on first use.
std::optional<SimpleLensModel> LookUpLensDistortion(std::string_view lensfunModel, float focalLength);

/// The same measurement as a profile of the frame that the lens was measured on, its centre in the middle.
std::optional<LensProfile> LookUpLensProfile(std::string_view lensfunModel, float focalLength);

/// `model` as a profile, for a frame whose longer side is `aspectRatio` times the shorter. A profile's polynomial holds
/// only even powers of the radius, so it starts at 1 and the rest of the factor becomes its scale. A one-coefficient
/// model comes out exactly; any other is fitted over the circle through the frame's corners. For the lenses that the
/// tables name, the distances from the centre that the two map a point to then differ by at most 0.003 of half the
/// shorter side.
std::optional<LensProfile> ProfileOfSimpleModel(const SimpleLensModel& model, float aspectRatio);
