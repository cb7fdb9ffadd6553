/*
 * Draws the stars, look and crop out of a source's Exif and XMP, and turns a stored crop into the
 * text that an item keeps. The stars are read from every source, the look and crop only from one
 * that is not marked as applied. ShownCropText is the later step, since it needs the item's
 * orientation and size.
 */
#include "FrameworkLib/metadata/MetadataEdits.h"

#include "FrameworkLib/metadata/StarRating.h"
#include "FrameworkLib/metadata/XmpKeys.h"
#include "FrameworkLib/params/SettingText.h"

#include <QStringList>

namespace {

/// The text of the property; empty when it is absent or has no value.
QString Text(const Exiv2::XmpData& xmp, const char* key)
{
    const auto entry = xmp.findKey(Exiv2::XmpKey(key));
    return entry != xmp.end() && entry->count() > 0 ? QString::fromUtf8(entry->toString().c_str()) : QString();
}

std::optional<CropAndRotationParameters> CropIn(const Exiv2::XmpData& xmp)
{
    QStringList numbers;
    for (const char* key : XmpProperty::Crop) {
        const QString number = Text(xmp, key);
        if (number.isEmpty())
            return std::nullopt;
        numbers << number;
    }
    // Builds the text form that the parser takes, so the keys must be listed in the order in which
    // it expects the numbers.
    auto crop = CropAndRotationParameters::fromString('{' + numbers.join(',') + '}', false);
    if (!crop.valid)
        return std::nullopt;
    // Subtracting from 0 keeps an angle of 0 at plain 0, where a unary minus would make it -0.
    crop.angle = 0 - crop.angle;
    return crop;
}

} // namespace

MetadataEdits MetadataEdits::Of(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp)
{
    MetadataEdits edits;
    edits.stars = StarRatingIn(exif, xmp);
    edits.applied = Text(xmp, XmpProperty::AlreadyApplied).compare("True", Qt::CaseInsensitive) == 0;
    if (edits.applied)
        return edits;
    if (const QString text = Text(xmp, XmpProperty::RenderParams); !text.isEmpty()) {
        MediaParams look;
        MediaParamsFromText(text, SettingFormat::Xml, look);
        edits.look = look;
    }
    edits.crop = CropIn(xmp);
    return edits;
}

QString ShownCropText(const CropAndRotationParameters& crop, int orientation, QSize size)
{
    const auto shown = crop.fromMetadataOrientation(orientation, size.width(), size.height());
    return shown.isModified() ? shown.toString(true) : QString();
}
