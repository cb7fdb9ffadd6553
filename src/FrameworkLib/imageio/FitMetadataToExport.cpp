#include "FrameworkLib/imageio/FitMetadataToExport.h"

#include <exiv2/exif.hpp>
#include <exiv2/xmp_exiv2.hpp>

#include <algorithm>
#include <string>
#include <string_view>

namespace {

/// Directories other than the main one and the Exif, GPS and interoperability ones, which hold other pictures (raw
/// sub-images, thumbnails, previews) or the raw data's own description.
constexpr std::string_view kPictureGroups[] = {"SubImage", "SubThumb", "Image2", "Image3", "Thumbnail", "PanasonicRaw"};

/// Main-directory tags that describe how the source stores its pixels, its layers, or a sensor's mosaic.
constexpr int kLayoutTags[] = {
    254,   // NewSubfileType
    255,   // SubfileType
    258,   // BitsPerSample
    259,   // Compression
    262,   // PhotometricInterpretation
    266,   // FillOrder
    273,   // StripOffsets
    277,   // SamplesPerPixel
    278,   // RowsPerStrip
    279,   // StripByteCounts
    284,   // PlanarConfiguration
    301,   // TransferFunction
    317,   // Predictor
    318,   // WhitePoint
    319,   // PrimaryChromaticities
    322,   // TileWidth
    323,   // TileLength
    324,   // TileOffsets
    325,   // TileByteCounts
    330,   // SubIFDs
    338,   // ExtraSamples
    339,   // SampleFormat
    347,   // JPEGTables
    512,   // JPEGProc
    513,   // JPEGInterchangeFormat
    514,   // JPEGInterchangeFormatLength
    529,   // YCbCrCoefficients
    530,   // YCbCrSubSampling
    531,   // YCbCrPositioning
    532,   // ReferenceBlackWhite
    32995, // Matteing, the old form of ExtraSamples
    32996, // DataType, the old form of SampleFormat
    32997, // ImageDepth
    32998, // TileDepth
    33421, // CFARepeatPatternDim
    33422, // CFAPattern
    34732, // ImageLayer
    37724, // ImageSourceData: an image editor's layers of the source, which readers take for the rendering's own
};

/// DNGVersion and every later tag that DNG defines.
constexpr int kFirstDngTag = 50706;
constexpr int kLastDngTag = 52600;

constexpr int kExifColorSpaceSrgb = 1;
constexpr int kExifColorSpaceUncalibrated = 0xFFFF;

bool IsPictureGroup(const std::string& group)
{
    return std::ranges::any_of(kPictureGroups, [&](std::string_view name) { return group.starts_with(name); });
}

bool IsForeignMainTag(int tag)
{
    return std::ranges::find(kLayoutTags, tag) != std::end(kLayoutTags) || (tag >= kFirstDngTag && tag <= kLastDngTag);
}

/// 1 for sRGB, and the value for "uncalibrated" otherwise, which is what files in Adobe RGB carry as well. A file
/// without a profile is taken to be sRGB.
void DescribeColorSpace(Exiv2::ExifData& exif, Exiv2::XmpData& xmp, const QString& profileName)
{
    const bool srgb = profileName.isEmpty() || profileName == "sRGB";
    if (exif.findKey(Exiv2::ExifKey("Exif.Photo.ColorSpace")) != exif.end())
        exif["Exif.Photo.ColorSpace"] = std::uint16_t(srgb ? kExifColorSpaceSrgb : kExifColorSpaceUncalibrated);
    if (xmp.findKey(Exiv2::XmpKey("Xmp.exif.ColorSpace")) != xmp.end())
        xmp["Xmp.exif.ColorSpace"] = std::to_string(srgb ? kExifColorSpaceSrgb : kExifColorSpaceUncalibrated);

    // R98 names sRGB, R03 Adobe RGB; no index stands for any other space.
    const auto index = exif.findKey(Exiv2::ExifKey("Exif.Iop.InteroperabilityIndex"));
    if (index == exif.end())
        return;
    if (srgb || profileName.startsWith("Adobe"))
        index->setValue(srgb ? "R98" : "R03");
    else
        exif.erase(index);
}

template <typename Metadata, typename Predicate>
void EraseIf(Metadata& metadata, Predicate predicate)
{
    for (auto entry = metadata.begin(); entry != metadata.end();)
        entry = predicate(*entry) ? metadata.erase(entry) : std::next(entry);
}

} // namespace

void FitMetadataToExport(Exiv2::ExifData& exif, Exiv2::XmpData& xmp, const ExportedImage& image)
{
    EraseIf(exif, [&](const Exiv2::Exifdatum& entry) {
        const std::string group = entry.groupName();
        if (IsPictureGroup(group) || (group == "Image" && IsForeignMainTag(entry.tag())))
            return true;
        // Of the source's compression, and of its mosaic.
        const std::string name = entry.tagName();
        if (group == "Photo" && (name == "CompressedBitsPerPixel" || name == "CFAPattern"))
            return true;
        return group == "Photo" && !image.jpeg &&
               (name == "ComponentsConfiguration" || name == "PixelXDimension" || name == "PixelYDimension");
    });

    constexpr std::string_view kForeignXmp[] = {
        "Xmp.tiff.BitsPerSample", "Xmp.tiff.Compression", "Xmp.tiff.PhotometricInterpretation",
        "Xmp.tiff.SamplesPerPixel", "Xmp.tiff.PlanarConfiguration", "Xmp.tiff.YCbCrSubSampling",
        "Xmp.tiff.YCbCrPositioning", "Xmp.tiff.TransferFunction", "Xmp.tiff.WhitePoint",
        "Xmp.tiff.PrimaryChromaticities", "Xmp.tiff.YCbCrCoefficients", "Xmp.tiff.ReferenceBlackWhite",
        "Xmp.tiff.NativeDigest", "Xmp.exif.NativeDigest", "Xmp.exif.CompressedBitsPerPixel", "Xmp.exif.CFAPattern",
        // The rating in Xmp.xmp.Rating, again in a namespace that readers hold to be misnamed.
        "Xmp.MicrosoftPhoto.Rating"};
    EraseIf(xmp, [&](const Exiv2::Xmpdatum& entry) {
        const std::string key = entry.key();
        return std::ranges::find(kForeignXmp, key) != std::end(kForeignXmp) || key.starts_with("Xmp.dng.");
    });

    for (const auto& [key, value] : {std::pair{"Exif.Photo.PixelXDimension", image.size.x},
                                     std::pair{"Exif.Photo.PixelYDimension", image.size.y}}) {
        if (exif.findKey(Exiv2::ExifKey(key)) != exif.end())
            exif[key] = static_cast<std::uint32_t>(value);
    }
    for (const auto& [key, value] :
         {std::pair{"Xmp.exif.PixelXDimension", image.size.x}, std::pair{"Xmp.exif.PixelYDimension", image.size.y}}) {
        if (xmp.findKey(Exiv2::XmpKey(key)) != xmp.end())
            xmp[key] = std::to_string(value);
    }
    DescribeColorSpace(exif, xmp, image.profileName);
}
