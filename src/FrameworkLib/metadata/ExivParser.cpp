#include "FrameworkLib/metadata/ExivParser.h"

#include "FrameworkLib/imageio/Exiv2Setup.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/metadata/ExivFile.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/metadata/MetadataEdits.h"
#include "FrameworkLib/metadata/RafHeader.h"
#include "FrameworkLib/metadata/Sidecars.h"
#include "FrameworkLib/metadata/StarRating.h"
#include "FrameworkLib/metadata/XmpKeys.h"
#include "FrameworkLib/product/FileTypes.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "ovlib/system/OVResult.h"

#include <exiv2/easyaccess.hpp>

namespace {

/// The entry, when it is there and has a value.
template <typename Data>
const Exiv2::Metadatum* Filled(const Data& data, typename Data::const_iterator entry)
{
    return entry != data.end() && entry->count() > 0 ? &*entry : nullptr;
}

const Exiv2::Metadatum* Find(const Exiv2::ExifData& exif, const char* key)
{
    return Filled(exif, exif.findKey(Exiv2::ExifKey(key)));
}

QString Text(const Exiv2::ExifData& exif, const char* key)
{
    const Exiv2::Metadatum* entry = Find(exif, key);
    return entry ? QString::fromUtf8(entry->toString().c_str()) : QString();
}

int OrientationIn(const Exiv2::ExifData& exif)
{
    const Exiv2::Metadatum* entry = Filled(exif, Exiv2::orientation(exif));
    return entry ? MapExifOrientation(entry->toLong()) : 0;
}

QSize Upright(QSize stored, int orientation)
{
    return IsQuarterTurn(orientation) ? stored.transposed() : stored;
}

QSize StoredSize(const Exiv2::Image& image, const QString& path)
{
    const bool mayBeRaf = IsRawFileType(FileTypeOfPath(path)) &&
                          Text(image.exifData(), "Exif.Image.Make").compare("FUJIFILM", Qt::CaseInsensitive) == 0;
    const QSize rafSize = mayBeRaf ? ReadRafPixelSize(path) : QSize();
    return rafSize.isEmpty() ? QSize(image.pixelWidth(), image.pixelHeight()) : rafSize;
}

/// What the raw reader develops, which leaves out the masked margins that the file's own directories count; turned
/// upright by its own reckoning when `upright`. Nothing when the reader cannot tell.
std::optional<QSize> DevelopedSize(const QString& path, bool upright)
{
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(path);
    Vector2<int> size;
    if (!reader || !reader->ReadImageSize(size, upright).Succeeded() || size.x <= 0 || size.y <= 0)
        return std::nullopt;
    return QSize(size.x, size.y);
}

/// The size every render of the file has. A raw file's comes from its develop, turned by the orientation that the
/// library keeps for it, or by the developer's own when the metadata names none.
QSize UprightSize(const Exiv2::Image& image, const QString& path, int orientation)
{
    if (IsRawFileType(FileTypeOfPath(path))) {
        if (const std::optional<QSize> developed = DevelopedSize(path, orientation == 0))
            return Upright(*developed, orientation);
    }
    return Upright(StoredSize(image, path), orientation);
}

/// A PNG is shown as it is stored, whatever its metadata says.
int OwnOrientation(const Exiv2::Image& image, const QString& path)
{
    return FileTypeOfPath(path) == FileType::Png ? 0 : OrientationIn(image.exifData());
}

/// A key that is absent or empty leaves the field as it is.
void SetExifTextField(const Exiv2::ExifData& exif, MediaItem& item, FourCC field, const char* key)
{
    if (const QString text = Text(exif, key); !text.isEmpty())
        item.SetValue(field, text);
}

void ReadCamera(const Exiv2::ExifData& exif, MediaItem& item)
{
    SetExifTextField(exif, item, Field::CameraMake, "Exif.Image.Make");
    SetExifTextField(exif, item, Field::CameraModel, "Exif.Image.Model");
    if (const auto* length = Filled(exif, Exiv2::focalLength(exif)))
        item.SetValue(Field::FocalLength, double{length->toFloat()});
    if (const auto* length = Find(exif, "Exif.Photo.FocalLengthIn35mmFilm"))
        item.SetValue(Field::FocalLength35mm, double{length->toFloat()});
    if (const auto* lens = Filled(exif, Exiv2::lensName(exif)))
        item.SetValue(Field::LensModel, QString::fromUtf8(lens->print(&exif).c_str()));
}

/// A crop that is the item's already stays as it is; the whole image leaves the item's crop as it was.
void ReadCrop(const CropAndRotationParameters& read, MediaItem& item)
{
    const auto current = item.HasValue(Key::CropAndRotation)
                             ? CropAndRotationParameters::fromString(item.GetValueString(Key::CropAndRotation), false)
                             : CropAndRotationParameters();
    if (read == current)
        return;
    if (const QString text = ShownCropText(read, item.GetIntValue(Field::Orientation), item.GetFilePixelSize());
        !text.isEmpty())
        item.SetValue(Key::CropAndRotation, text);
}

void ReadEdits(const Exiv2::Image& image, MediaItem& item)
{
    const MetadataEdits edits = MetadataEdits::Of(image.exifData(), image.xmpData());
    if (edits.stars)
        item.SetValue(Field::StarRating, *edits.stars);
    if (edits.look)
        item.SetRenderParams(*edits.look, false);
    if (edits.crop)
        ReadCrop(*edits.crop, item);
}

/// Whether the XMP of a sidecar gave the library Exif entries to derive, other than the rating that it derives from
/// the XMP rating itself.
bool HoldsExif(const Exiv2::Image& sidecar)
{
    return std::ranges::any_of(sidecar.exifData(), [](const Exiv2::Exifdatum& entry) {
        const std::string key = entry.key();
        return key != "Exif.Image.Rating" && key != "Exif.Image.RatingPercent";
    });
}

/// The size that the file's reader gives, for a file whose metadata the library cannot read; empty when it cannot tell.
QSize SizeByReader(const QString& path, int orientation)
{
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(path);
    Vector2<int> size;
    if (!reader || !reader->ReadImageSize(size, orientation == 0).Succeeded() || size.x <= 0 || size.y <= 0)
        return {};
    return Upright(QSize(size.x, size.y), orientation);
}

void ParseItem(ImageMediaItem& item)
{
    const QString& path = item.Path();
    bool longFound = false;
    bool shortFound = false;
    const QString sidecarPath = FindSidecar(path, &longFound, &shortFound);
    const auto sidecar = longFound || shortFound ? ReadExivFile(sidecarPath) : nullptr;
    // Damaged metadata only loses what it held: a photograph that its reader can show is not lost from view.
    const auto image = ReadExivFile(path);

    // The size is always the file's own, for a sidecar may be older than the file or shared with another. So is the
    // orientation, but for the types whose readers let the library overrule it.
    const FileType type = FileTypeOfPath(path);
    const bool sidecarTurns = sidecar && Find(sidecar->exifData(), "Exif.Image.Orientation") &&
                              (type == FileType::Jpeg || IsRawFileType(type));
    const int orientation = sidecarTurns ? OrientationIn(sidecar->exifData())
                            : image      ? OwnOrientation(*image, path)
                                         : 0;
    QSize size = image ? UprightSize(*image, path, orientation) : QSize();
    if (size.isEmpty())
        size = SizeByReader(path, orientation);
    if (size.isEmpty())
        throw RenderException();
    item.SetValue(Field::Orientation, orientation);
    item.SetFilePixelSize(size);

    // A sidecar that gave no Exif at all holds only some of another program's properties: the file itself is read,
    // and what the sidecar holds comes in only where the file holds nothing of the kind, so that no rating or edit
    // that the user made is lost.
    const bool sidecarInHand = sidecar && HoldsExif(*sidecar);
    const auto& inHand = sidecarInHand ? sidecar : image;

    // A raw file's camera is that of the file that is developed, whose rules and support depend on it. Another
    // photograph's comes from what is in hand, and from the file only where that has nothing: a sidecar holds no
    // maker's notes, in which many cameras name the lens.
    if (IsRawFileType(type)) {
        const bool developedCamera = image && Find(image->exifData(), "Exif.Image.Model");
        if (const auto& camera = developedCamera ? image : inHand)
            ReadCamera(camera->exifData(), item);
    } else {
        if (image && inHand != image)
            ReadCamera(image->exifData(), item);
        if (inHand)
            ReadCamera(inHand->exifData(), item);
    }

    // The photograph's own rating stands where what is in hand holds none.
    if (image && inHand != image) {
        if (const std::optional<int> stars = StarRatingIn(image->exifData(), image->xmpData()))
            item.SetValue(Field::StarRating, *stars);
    }
    if (sidecar && !sidecarInHand)
        ReadEdits(*sidecar, item);
    if (inHand)
        ReadEdits(*inHand, item);
}

} // namespace

bool ExivParser::Parse(std::shared_ptr<MediaItem> item)
{
    auto* image = dynamic_cast<ImageMediaItem*>(item.get());
    return image && Parse(*image);
}

bool ExivParser::Parse(ImageMediaItem& item)
{
    return OVResult::Catching([&] { ParseItem(item); }).Succeeded();
}

bool MetaDataIO::ParseInto(ImageMediaItem& item)
{
    // The lock belongs to the metadata library, whose registry is the process's: it is not handed round.
    return ExivParser(MetaDataAccessMutex::Instance()).Parse(item);
}

QSize MetaDataIO::GetPixelSize(const QString& path)
{
    QSize size;
    if (const auto image = ReadExivFile(path))
        OVResult::Catching([&] { size = UprightSize(*image, path, OwnOrientation(*image, path)); });
    return size;
}
