#include "FrameworkLib/imageio/Exiv2Setup.h"
#include "FrameworkLib/metadata/ExivFile.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/metadata/XmpKeys.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/product/SafeFile.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "ovlib/system/OVResult.h"

#include <QDateTime>

#include <exiv2/convert.hpp>

namespace {

void Erase(Exiv2::XmpData& xmp, const char* key)
{
    if (const auto entry = xmp.findKey(Exiv2::XmpKey(key)); entry != xmp.end())
        xmp.erase(entry);
}

void Set(Exiv2::XmpData& xmp, const char* key, const QString& text)
{
    Erase(xmp, key);
    xmp[key] = text.toStdString();
}

/// All that the old sidecar holds; or the photograph, with its Exif and IPTC put into XMP.
Exiv2::XmpData InheritedProperties(const QString& imagePath)
{
    const QString sourcePath = FindSidecar(imagePath);
    const auto source = ReadExivFile(sourcePath);
    if (!source)
        throw RenderException();

    Exiv2::XmpData xmp = source->xmpData();
    if (sourcePath == imagePath) {
        Exiv2::copyExifToXmp(source->exifData(), xmp);
        Exiv2::copyIptcToXmp(source->iptcData(), xmp);
    }
    return xmp;
}

void SetCrop(Exiv2::XmpData& xmp, const MediaParams& params, int orientation, QSize size)
{
    const auto shown = CropAndRotationParameters::fromString(GetParamText(params, Key::CropAndRotation), true);
    if (!shown.valid || !shown.isModified()) {
        for (const char* key : XmpProperty::Crop)
            Erase(xmp, key);
        return Erase(xmp, XmpProperty::HasCrop);
    }

    const auto crop = shown.toMetadataOrientation(orientation, size.width(), size.height());
    const float numbers[] = {0 - crop.angle, crop.left, crop.top, crop.right, crop.bottom};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        Set(xmp, XmpProperty::Crop[i], QString::number(numbers[i]));
}

/// How the item's upright size and crop are to be given back. An item whose metadata was never read knows no
/// orientation; the one that it inherits from its file then tells, but for a PNG, which is shown as it is stored.
int StoredOrientation(const MediaItem& item, const Exiv2::XmpData& xmp)
{
    if (const int own = MapExifOrientation(item.GetIntValue(Field::Orientation));
        own != 0 || FileTypeOfPath(item.Path()) == FileType::Png)
        return own;
    const auto inherited = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    return inherited != xmp.end() && inherited->count() > 0 ? MapExifOrientation(inherited->toLong()) : 0;
}

/// Whether the file stands mirrored and turned by a quarter (orientations 5 and 7). Only a camera raw file is developed
/// upright in that case; its upright size then lies across the stored one that the sidecar gives.
bool IsMirroredQuarterTurnedRaw(const MediaItem& item, const Exiv2::XmpData& xmp)
{
    const FileType type = FileTypeOfPath(item.Path());
    if (type != FileType::CameraRaw && type != FileType::Dng)
        return false;
    const auto inherited = xmp.findKey(Exiv2::XmpKey("Xmp.tiff.Orientation"));
    const long value = inherited != xmp.end() && inherited->count() > 0 ? inherited->toLong() : 0;
    return value == 5 || value == 7;
}

QByteArray SidecarText(MediaItem& item)
{
    Exiv2::XmpData xmp = InheritedProperties(item.Path());
    const MediaParams params = item.GetRenderParams();
    const int stars = item.GetIntValue(Field::StarRating);
    const int orientation = StoredOrientation(item, xmp);
    const QSize size = item.GetFilePixelSize();
    const QSize stored = IsQuarterTurn(orientation) || IsMirroredQuarterTurnedRaw(item, xmp) ? size.transposed() : size;

    Set(xmp, XmpProperty::Rating, QString::number(stars));
    Set(xmp, XmpProperty::PercentRating, QString::number(qint64{stars} * kPercentPerStar));
    Set(xmp, "Xmp.xmp.MetadataDate", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    Set(xmp, XmpProperty::RenderParams, SerializeSetting(params, SettingFormat::Xml));
    Set(xmp, XmpProperty::AlreadyApplied, "False");
    SetCrop(xmp, params, orientation, size);
    Set(xmp, "Xmp.tiff.ImageWidth", QString::number(stored.width()));
    Set(xmp, "Xmp.tiff.ImageLength", QString::number(stored.height()));

    // We ignore the mirrored orientations, but other programs that read the sidecar do not.
    if (orientation != 0)
        Set(xmp, "Xmp.tiff.Orientation", QString::number(orientation));

    std::string packet;
    if (Exiv2::XmpParser::encode(packet, xmp,
                                 Exiv2::XmpParser::omitPacketWrapper | Exiv2::XmpParser::useCompactFormat) != 0)
        throw RenderException();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + QByteArray::fromStdString(packet);
}

} // namespace

bool MetaDataIO::WriteMetadata(MediaItem& item)
{
    const QString target = LongSidecarPath(item.Path());
    if (target.isEmpty() || item.GetLoadState() > LoadState::Loaded)
        return false;

    // From reading the old sidecar to replacing it, so that an older state cannot overtake a newer one.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    QByteArray text;
    return OVResult::Catching([&] { text = SidecarText(item); }).Succeeded() && ReplaceFile(target, text);
}
