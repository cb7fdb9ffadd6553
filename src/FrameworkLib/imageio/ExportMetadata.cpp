/*
 * Carries the metadata of an export's source over into the encoded image. The constructor reads
 * the source and strips it according to the options; `Commit` and `Embed` then adapt that one copy
 * to the image, let Exiv2 write it into the encoded bytes, and deliver a file or a string. A null
 * `m_source` means that there is nothing to carry over, and the image goes without.
 * `SourceProfile` has to be called before either of them, because adapting the copy erases the
 * profile.
 */
#include "FrameworkLib/imageio/ExportMetadata.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/imageio/Exiv2Setup.h"
#include "FrameworkLib/product/Product.h"

#include <QFile>
#include <QFileInfo>

#include <exiv2/image.hpp>

namespace {

constexpr char kProfileKey[] = "Exif.Image.InterColorProfile";

// Goes through all entries, since Exif data can hold the same key more than once. `erase` returns
// the entry that follows, so the loop does not step on after it.
template <typename Metadata>
void EraseKey(Metadata& metadata, const std::string& key)
{
    for (auto entry = metadata.begin(); entry != metadata.end();)
        entry = entry->key() == key ? metadata.erase(entry) : std::next(entry);
}

void StripExportMetadata(Exiv2::Image& image, const ImageWriteOptions& options)
{
    // This clears the Exif profile too, so `SourceProfile` finds nothing in this mode.
    if (options.metadataMode == MetadataMode::None)
        image.clearMetadata();
    if (!options.stripGps)
        return;
    for (const char* name : {"GPSLongitude", "GPSLatitude", "GPSLatitudeRef", "GPSLongitudeRef", "GPSDestLatitude",
                             "GPSDestLongitude", "GPSAreaInformation"}) {
        EraseKey(image.exifData(), std::string("Exif.GPSInfo.") + name);
        EraseKey(image.xmpData(), std::string("Xmp.exif.") + name);
    }
}

} // namespace

QByteArray ExportCreatorText()
{
    return (CompanyName() + ' ' + ProductNameAndVersion()).toUtf8();
}

// Problems with the source do not reach the caller: a path that is no file, or one that Exiv2
// cannot read, leaves `m_source` null.
ExportMetadata::ExportMetadata(const QString& sourcePath, const ImageWriteOptions& options)
    : m_namesCreator(options.metadataMode != MetadataMode::None), m_options(options)
{
    const QFileInfo source(sourcePath);
    if (!source.isFile())
        return;
    InitializeExiv2();
    try {
        // Absolute, because Exiv2 takes some relative names for addresses.
        m_source.reset(Exiv2::ImageFactory::open(QFile::encodeName(source.absoluteFilePath()).toStdString()).release());
        m_source->readMetadata();
        // Stripped right after reading, so that whatever uses the copy later sees it already
        // reduced.
        StripExportMetadata(*m_source, options);
    } catch (const std::exception&) {
        // Drops a source that was opened but failed halfway through.
        m_source.reset();
    }
}

ExportMetadata::~ExportMetadata() = default;

IccProfileBytes ExportMetadata::SourceProfile() const
{
    if (!m_source)
        return nullptr;
    const auto entry = m_source->exifData().findKey(Exiv2::ExifKey(kProfileKey));
    if (entry == m_source->exifData().end() || entry->size() == 0)
        return nullptr;
    // A copy of its own, which outlasts the erasing of the entry in `Describe`.
    auto bytes = std::make_shared<std::vector<unsigned char>>(entry->size());
    entry->copy(bytes->data(), Exiv2::littleEndian);
    return bytes;
}

// Needs a non-null `m_source` and changes it in place. A further call overwrites the same fields
// with the new image's values.
void ExportMetadata::Describe(const ExportedImage& image)
{
    const Vector2<int> size = image.size;
    Exiv2::ExifData& exif = m_source->exifData();
    Exiv2::XmpData& xmp = m_source->xmpData();
    EraseKey(exif, kProfileKey); // The encoded image has its own.
    // Comes before the fields below, so that their values stand whatever it changes.
    FitMetadataToExport(exif, xmp, image);
    if (m_namesCreator) {
        const std::string creator = ExportCreatorText().toStdString();
        xmp["Xmp.xmp.CreatorTool"] = creator;
        xmp["Xmp.crs.AlreadyApplied"] = "True";
        // A TIFF names its software in its own main directory, where this tag is one of DNG's.
        if (image.jpeg)
            exif["Exif.Image.ProcessingSoftware"] = creator;
        exif["Exif.Image.Software"] = creator;
    }

    // From here on the fields are set in every metadata mode, even after the source's own were
    // cleared. The integer types matter: Exiv2 derives the tag's type, short or long, from them.
    exif["Exif.Image.Orientation"] = std::uint16_t{1};
    exif["Exif.Image.ImageWidth"] = static_cast<std::uint32_t>(size.x);
    exif["Exif.Image.ImageLength"] = static_cast<std::uint32_t>(size.y);
    for (const auto& [key, value] :
         {std::pair{"Xmp.tiff.Orientation", 1}, {"Xmp.tiff.ImageWidth", size.x}, {"Xmp.tiff.ImageLength", size.y}}) {
        // Corrects these where the source had them, but does not add them; plain indexing would
        // create the key.
        if (xmp.findKey(Exiv2::XmpKey(key)) != xmp.end())
            xmp[key] = std::to_string(value);
    }
    xmp["Xmp.tiff.XResolution"] = "300";
    xmp["Xmp.tiff.YResolution"] = "300";
}

std::unique_ptr<Exiv2::Image> ExportMetadata::Embedded(std::string_view encoded, const ExportedImage& image)
{
    Describe(image);
    auto file = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(encoded.data()),
                                          static_cast<long>(encoded.size()));
    file->readMetadata(); // Or the ICC profile would be dropped.
    file->setExifData(m_source->exifData());
    file->setIptcData(m_source->iptcData());
    file->setXmpData(m_source->xmpData());
    // Exiv2 throws when a comment is set on a format that has none, and the callers would then
    // lose all the metadata.
    if ((file->checkMode(Exiv2::mdComment) & Exiv2::amWrite) != 0)
        file->setComment(m_source->comment());
    file->writeMetadata();
    return std::unique_ptr<Exiv2::Image>(file.release());
}

// If embedding fails, the encoded image is written without metadata rather than not at all. `tail`
// follows the image in either case and does not pass through Exiv2.
WriteImageResult ExportMetadata::Commit(std::string_view encoded, const ExportedImage& image, const QString& targetPath,
                                        const AbortTester* abort, std::string_view tail)
{
    if (!m_source)
        return CommitImageFile(targetPath, {encoded, tail}, m_options, abort);
    try {
        const auto file = Embedded(encoded, image);
        Exiv2::BasicIo& bytes = file->io();
        // The mapped bytes belong to `file`, which therefore has to live until the commit returns.
        return CommitImageFile(targetPath, {{reinterpret_cast<const char*>(bytes.mmap()), bytes.size()}, tail},
                               m_options, abort);
    } catch (const std::exception&) {
        return CommitImageFile(targetPath, {encoded, tail}, m_options, abort);
    }
}

// Unlike `Commit`, this leaves the fallback to the caller: nothing comes back when there is no
// source or Exiv2 throws.
std::optional<std::string> ExportMetadata::Embed(std::string_view encoded, const ExportedImage& image)
{
    if (!m_source)
        return std::nullopt;
    try {
        const auto file = Embedded(encoded, image);
        Exiv2::BasicIo& bytes = file->io();
        // Copied, because the mapped memory goes away with `file`.
        return std::string(reinterpret_cast<const char*>(bytes.mmap()), bytes.size());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
