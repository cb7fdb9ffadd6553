/*
 * Asks four metadata keys in turn and returns the first that has a value, so a later key never
 * overrides an earlier one. `NumberIn` reads an entry through its text, and `StarsOfPercent`
 * brings percentages to the star scale.
 */
#include "FrameworkLib/metadata/StarRating.h"

#include "FrameworkLib/metadata/XmpKeys.h"
#include "ovlib/geometry/OVMath.h"

#include <QString>

namespace {

/// The entry's number, read from its text as the XMP properties are; nothing when it is absent or has no value.
template <typename Data, typename Key>
std::optional<double> NumberIn(const Data& data, const char* key)
{
    const auto entry = data.findKey(Key(key));
    if (entry == data.end() || entry->count() == 0)
        return std::nullopt;
    // Text that is no number reads as 0, which still counts as a value and ends the search.
    return QString::fromStdString(entry->toString()).toDouble();
}

// The added half rounds to the nearest star: 50 percent gives 2.5 + 0.5 = 3.0, so 3 stars.
int StarsOfPercent(double percent)
{
    return SaturateToInt(percent / kPercentPerStar + 0.5);
}

} // namespace

std::optional<int> StarRatingIn(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp)
{
    using Xmp = Exiv2::XmpKey;
    using Exif = Exiv2::ExifKey;
    if (const auto stars = NumberIn<Exiv2::XmpData, Xmp>(xmp, XmpProperty::Rating))
        return SaturateToInt(*stars);
    if (const auto percent = NumberIn<Exiv2::XmpData, Xmp>(xmp, XmpProperty::PercentRating))
        return StarsOfPercent(*percent);
    if (const auto stars = NumberIn<Exiv2::ExifData, Exif>(exif, "Exif.Image.Rating"))
        return SaturateToInt(*stars);
    if (const auto percent = NumberIn<Exiv2::ExifData, Exif>(exif, "Exif.Image.RatingPercent"))
        return StarsOfPercent(*percent);
    return std::nullopt;
}
