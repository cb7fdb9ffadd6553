#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "ovlib/geometry/CropAndRotationParameters.h"

#include <optional>

/// The set's crop; none when it is switched off, unreadable, or the whole image.
inline std::optional<CropAndRotationParameters> EffectiveCrop(const MediaParams& params)
{
    if (!params.Contains(Key::CropAndRotation) || !GetParamBool(params, Key::EnableCropAndRotate))
        return std::nullopt;
    const auto crop = CropAndRotationParameters::fromString(GetParamText(params, Key::CropAndRotation), false);
    return crop.valid && crop.isModified() ? std::optional(crop) : std::nullopt;
}
