#include "FrameworkLib/imageio/Exiv2Setup.h"
#include "FrameworkLib/metadata/ExivFile.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/metadata/MetadataEdits.h"
#include "FrameworkLib/metadata/SidecarTemporary.h"
#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/metadata/XmpKeys.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/product/FileTypes.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "ovlib/system/OVResult.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <exiv2/convert.hpp>
#include <exiv2/xmpsidecar.hpp>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("MetaDataIO", text);
}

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

/// Why what has the name of the sidecar, and is to be replaced, must stay as it is.
QString NotASidecar(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (QFile file(path); !file.open(QIODevice::ReadOnly))
        return Tr("Its sidecar \"%1\" cannot be read (%2).").arg(shown, file.errorString());
    if (const QFileInfo link(path); link.isSymLink())
        return Tr("Its sidecar \"%1\" is a link to \"%2\", which is not an XMP file.")
            .arg(shown, QDir::toNativeSeparators(link.symLinkTarget()));
    return Tr("Its sidecar \"%1\" is not an XMP file.").arg(shown);
}

/// What a new sidecar starts from.
struct Inheritance {
    Exiv2::XmpData xmp{};
    MetadataEdits edits{};       ///< What the source holds of the user's edits, as the library reads them.
    bool keepOldSidecar = false; ///< It is replaced although its XMP could not be read.
    QString refusal;             ///< Not empty when the old sidecar must stay as it is.
};

/// All that the old sidecar holds; or the photograph, with its Exif and IPTC put into XMP. A source that the library
/// cannot make sense of gives nothing, so that the edits are saved all the same.
Inheritance Inherit(const QString& imagePath)
{
    bool longFound = false;
    const QString sourcePath = FindSidecar(imagePath, &longFound);
    const ExivFileRead source = OpenExivFile(sourcePath);
    const bool isXmp = source.outcome != ExivReadOutcome::Read || source.image->imageType() == Exiv2::ImageType::xmp;
    if (longFound && (source.outcome == ExivReadOutcome::CannotOpen || !isXmp))
        return {.refusal = NotASidecar(sourcePath)};

    Inheritance inherited;
    inherited.keepOldSidecar =
        longFound && (source.outcome == ExivReadOutcome::NotGood || source.outcome == ExivReadOutcome::Malformed);
    if (!source.image)
        return inherited;
    inherited.xmp = source.image->xmpData();
    inherited.edits = MetadataEdits::Of(source.image->exifData(), inherited.xmp);
    if (sourcePath == imagePath) {
        Exiv2::copyExifToXmp(source.image->exifData(), inherited.xmp);
        Exiv2::copyIptcToXmp(source.image->iptcData(), inherited.xmp);
    }
    return inherited;
}

/// The item's crop, where it has one.
std::optional<CropAndRotationParameters> CropOf(const MediaParams& params)
{
    const auto crop = CropAndRotationParameters::fromString(GetParamText(params, Key::CropAndRotation), true);
    return crop.valid && crop.isModified() ? std::optional(crop) : std::nullopt;
}

void SetCrop(Exiv2::XmpData& xmp, const MediaParams& params, int orientation, QSize size)
{
    const std::optional<CropAndRotationParameters> shown = CropOf(params);
    if (!shown) {
        for (const char* key : XmpProperty::Crop)
            Erase(xmp, key);
        return Erase(xmp, XmpProperty::HasCrop);
    }

    const auto crop = shown->toMetadataOrientation(orientation, size.width(), size.height());
    const std::pair<const char*, float> numbers[] = {{"Xmp.crs.CropTop", crop.top},
                                                     {"Xmp.crs.CropLeft", crop.left},
                                                     {"Xmp.crs.CropBottom", crop.bottom},
                                                     {"Xmp.crs.CropRight", crop.right},
                                                     {"Xmp.crs.CropAngle", 0 - crop.angle}};
    for (const auto& [key, number] : numbers)
        Set(xmp, key, QString::number(number));
}

/// How the item's upright size and crop are to be given back: as the item is shown, which its metadata reader has
/// judged, whatever the source says. An item whose metadata was never read knows no orientation; the one that it
/// inherits from its file then tells, but for a PNG, which is shown as it is stored.
int StoredOrientation(const MediaItem& item, const Exiv2::XmpData& xmp)
{
    if (const int own = MapExifOrientation(item.GetIntValue(Field::Orientation));
        own != 0 || item.HasValue(Field::Orientation) || FileTypeOfPath(item.Path()) == FileType::Png)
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

/// A look as it renders, whichever of its keys are left at their defaults.
QString LookText(MediaParams look)
{
    MediaParams::WithDefaults(look);
    return SerializeSetting(look, SettingFormat::Xml);
}

/// Whether the item's crop, as it would be written, is the one that the source holds: both none, or the same numbers
/// in the form in which the sidecar keeps them.
bool SameCrop(const MetadataEdits& source, const MediaParams& params, int orientation, QSize size)
{
    const std::optional<CropAndRotationParameters> own = CropOf(params);
    const bool sourceCrops = source.crop && !ShownCropText(*source.crop, orientation, size).isEmpty();
    if (!own || !sourceCrops)
        return !own && !sourceCrops;
    const auto written = own->toMetadataOrientation(orientation, size.width(), size.height());
    const auto held = *source.crop;
    const auto same = [](float a, float b) { return QString::number(a) == QString::number(b); };
    return same(written.angle, held.angle) && same(written.left, held.left) && same(written.top, held.top) &&
           same(written.right, held.right) && same(written.bottom, held.bottom);
}

/// The sidecar that keeps what the item holds, in place of the source's; nothing where it would say no more than the
/// source does, unless `always`. The look and the crop are written only where they have changed, so that another
/// program's form of them stays as it was, its flag that the crop is on among it; a rating that nobody gave the item
/// or its source stays absent.
std::optional<QByteArray> SidecarText(MediaItem& item, Exiv2::XmpData xmp, const MetadataEdits& source, bool always)
{
    const MediaParams params = item.GetSavedRenderParams();
    const int orientation = StoredOrientation(item, xmp);
    const QSize size = item.GetFilePixelSize();
    const std::optional<int> stars =
        item.HasValue(Field::StarRating) ? std::optional(item.GetIntValue(Field::StarRating)) : source.stars;
    const bool starsChange = stars.value_or(0) != source.stars.value_or(0);
    const bool lookChanges = LookText(params) != LookText(source.look.value_or(MediaParams()));
    const bool cropChanges = !SameCrop(source, params, orientation, size);
    if (!always && !starsChange && !lookChanges && !cropChanges)
        return std::nullopt;
    const QSize stored = IsQuarterTurn(orientation) || IsMirroredQuarterTurnedRaw(item, xmp) ? size.transposed() : size;

    if (stars) {
        Set(xmp, XmpProperty::Rating, QString::number(*stars));
        Set(xmp, XmpProperty::PercentRating, QString::number(qint64{*stars} * kPercentPerStar));
    }
    Set(xmp, "Xmp.xmp.MetadataDate", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    // A rendering's look and crop are those in its pixels; once it is no rendering, they would be applied again.
    const bool rewriteEdits = always || source.applied;
    if (lookChanges || rewriteEdits)
        Set(xmp, XmpProperty::RenderParams, SerializeSetting(params, SettingFormat::Xml));
    Set(xmp, XmpProperty::AlreadyApplied, "False");
    if (cropChanges || rewriteEdits)
        SetCrop(xmp, params, orientation, size);
    Set(xmp, "Xmp.tiff.ImageWidth", QString::number(stored.width()));
    Set(xmp, "Xmp.tiff.ImageLength", QString::number(stored.height()));

    // We ignore the mirrored orientations, but other programs that read the sidecar do not: the value of the file
    // stays, and no sidecar says 0, which is no orientation at all.
    if (orientation != 0)
        Set(xmp, "Xmp.tiff.Orientation", QString::number(orientation));

    std::string packet;
    if (Exiv2::XmpParser::encode(packet, xmp,
                                 Exiv2::XmpParser::omitPacketWrapper | Exiv2::XmpParser::useCompactFormat) != 0)
        throw RenderException();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + QByteArray::fromStdString(packet);
}

bool Fail(QString* cause, const QString& text)
{
    if (cause)
        *cause = text;
    return false;
}

} // namespace

bool MetaDataIO::WriteMetadata(MediaItem& item, QString* cause, SidecarWrite when)
{
    const QString target = LongSidecarPath(item);
    if (target.isEmpty() || item.GetLoadState() > LoadState::Loaded)
        return Fail(cause, {});

    // The temporary file keeps writers of other processes away; this keeps the threads of this one from waiting
    // for each other's file.
    static std::mutex writing;
    const std::lock_guard lock(writing);
    const QString shownTarget = QDir::toNativeSeparators(target);
    QString error;
    const auto temporary = SidecarTemporary::Take(target, &error);
    if (!temporary)
        return Fail(cause, Tr("Its sidecar \"%1\" cannot be written (%2).").arg(shownTarget, error));

    // Read once the file is ours, so that a write of another process that came first is carried on.
    Inheritance inherited = Inherit(item.Path());
    if (!inherited.refusal.isEmpty())
        return Fail(cause, inherited.refusal);
    std::optional<QByteArray> text;
    const bool always = when == SidecarWrite::Always;
    if (!OVResult::Catching([&] {
             text = SidecarText(item, std::move(inherited.xmp), inherited.edits, always);
         }).Succeeded())
        return Fail(cause, Tr("Its metadata cannot be put into a sidecar."));
    if (!text)
        return true;

    const QString kept = inherited.keepOldSidecar ? temporary->SetOldSidecarAside() : QString();
    if (inherited.keepOldSidecar && kept.isEmpty())
        return Fail(cause,
                    Tr("Its sidecar \"%1\" cannot be read, and cannot be kept under another name.").arg(shownTarget));
    if (!temporary->Replace(*text, &error)) {
        if (!kept.isEmpty())
            temporary->PutBack(kept);
        return Fail(cause, Tr("Its sidecar \"%1\" cannot be written (%2).").arg(shownTarget, error));
    }
    return true;
}
