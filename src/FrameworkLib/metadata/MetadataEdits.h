#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "ovlib/geometry/CropAndRotationParameters.h"

#include <QSize>

#include <optional>

#include <exiv2/exif.hpp>
#include <exiv2/xmp_exiv2.hpp>

/// What a photograph's metadata, or its sidecar, holds of what has been done to the photograph, as the library takes
/// it into an item.
struct MetadataEdits {
    std::optional<int> stars;
    /// As read, which may have failed; nothing when there is none, or when the file is a rendering (`applied`).
    std::optional<MediaParams> look;
    /// In the frame in which the camera stored the picture, with our sign of the angle; nothing unless all five numbers
    /// are there, or when the file is a rendering.
    std::optional<CropAndRotationParameters> crop;
    bool applied = false; ///< A rendering's: its look and crop are in its pixels.

    static MetadataEdits Of(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp);
};

/// The crop text of an item that is shown upright by `orientation` at `size` (turned), for a crop of its metadata;
/// empty when that is the whole picture.
QString ShownCropText(const CropAndRotationParameters& crop, int orientation, QSize size);
