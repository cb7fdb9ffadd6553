#pragma once

#include "ovlib/system/FourCC.h"

#include <QVariant>

/// What an item knows of its file, apart from the look.
namespace Field {
inline constexpr FourCC CameraMake{"exif"};
inline constexpr FourCC CameraModel{"exig"};
inline constexpr FourCC StarRating{"exih"};
inline constexpr FourCC LensModel{"exii"};
inline constexpr FourCC FocalLength35mm{"exij"};
inline constexpr FourCC FocalLength{"exik"};
inline constexpr FourCC ColorLabel{"exil"};
inline constexpr FourCC PickFlag{"exim"};
inline constexpr FourCC Orientation{"exin"}; ///< The Exif code; 0 for none.
} // namespace Field

/// What a field reads as until it is set; invalid for a key that is no field.
QVariant MetaDataFieldDefault(FourCC key);
