#pragma once

#include <optional>

#include <exiv2/exif.hpp>
#include <exiv2/xmp_exiv2.hpp>

/// The star rating that a file's metadata holds: XMP's own, else the percentage that another XMP namespace keeps,
/// else what cameras and many tools write into Exif, again as stars and then as a percentage. Nothing when none of
/// them has a value.
std::optional<int> StarRatingIn(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp);
