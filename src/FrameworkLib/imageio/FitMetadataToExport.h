#pragma once

#include "ovlib/geometry/Vector2.h"

#include <QString>

namespace Exiv2 {
class ExifData;
class XmpData;
} // namespace Exiv2

/// What an exported file is, as far as the metadata that it takes over from its source must agree with it.
struct ExportedImage {
    Vector2<int> size;   ///< Upright.
    QString profileName; ///< Of the ICC profile in the file, as the colour manager names it; empty without one.
    bool jpeg = false;   ///< Some Exif tags describe a JPEG's compressed data, and belong to no other file.
};

/// Takes out what describes the source's own pixels: its layout and compression, its raw sub-images, thumbnail and
/// DNG tags; and makes size, orientation and colour space those of the exported image.
void FitMetadataToExport(Exiv2::ExifData& exif, Exiv2::XmpData& xmp, const ExportedImage& image);
