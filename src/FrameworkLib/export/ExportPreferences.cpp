/*
 * Stores the export choices as preferences and builds ImageWriteOptions from them again. Enums are
 * saved as plain ints and cast back without a check, so code that takes the loaded options must
 * expect values with no name, as TargetColorSpace does by falling back to sRGB. Fields that
 * loading does not set, such as replaceExisting, keep the defaults of ImageWriteOptions.
 */
#include "FrameworkLib/export/ExportPreferences.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"

#include <QCoreApplication>
#include <QDir>

namespace {

constexpr Preference<bool> kSaveToOriginalFolder{"FilterDialog/Velumine/Save To Original Folder", false};
// The folder and the suffix have no default here, as theirs are put together at run time;
// LoadExportOptions hands them to GetOr.
constexpr Preference<QString> kSaveFolder{"FilterDialog/Velumine/Save Folder"};
constexpr Preference<QString> kSaveFileSuffix{"FilterDialog/Velumine/Save File Suffix"};
// Holds the number of the enum value, so renumbering FileType would change what stored choices
// mean.
constexpr Preference<int> kFileType{"FilterDialog/Velumine/File Type", 0};

} // namespace

QString DefaultFileSuffix()
{
    return QCoreApplication::translate("SaveDialog", "-") + ProductName();
}

ImageWriteOptions LoadExportOptions()
{
    // Designated initialisers must follow the order in which ImageWriteOptions declares its
    // fields.
    return {
        .saveToOriginalFolder = kSaveToOriginalFolder.Get(),
        .folder = kSaveFolder.GetOr(QDir::homePath() + QCoreApplication::translate("SaveDialog", "/Desktop/")),
        .suffix = kSaveFileSuffix.GetOr(DefaultFileSuffix()),
        .fileType = static_cast<FileType>(kFileType.Get()),
        .tiffCompression = Pref::TiffCompressionType.Get(),
        .jpegQuality = Pref::JpegCompressionLevel.Get(),
        .colorSpace = static_cast<ColorSpaceId>(Pref::ExportColorSpace.GetOr(static_cast<int>(ColorSpaceId::SRGB))),
        .bytesPerChannel = Pref::ExportBytesPerChannel.Get(),
        .metadataMode = static_cast<MetadataMode>(Pref::MetadataStripping.Get()),
        .stripGps = Pref::StripGpsMetadata.Get(),
        .enableResize = Pref::EnableResize.Get(),
        .noEnlarge = true,
        .resizeHeight = Pref::ResizeHeight.Get(),
        .resizeWidth = Pref::ResizeWidth.Get(),
    };
}

void SaveExportOptions(const ImageWriteOptions& options)
{
    kSaveToOriginalFolder.Set(options.saveToOriginalFolder);
    kSaveFolder.Set(options.folder);
    kSaveFileSuffix.Set(options.suffix);
    kFileType.Set(static_cast<int>(options.fileType));
    Pref::TiffCompressionType.Set(options.tiffCompression);
    Pref::JpegCompressionLevel.Set(options.jpegQuality);
    Pref::ExportColorSpace.Set(static_cast<int>(options.colorSpace));
    Pref::ExportBytesPerChannel.Set(options.bytesPerChannel);
    Pref::MetadataStripping.Set(static_cast<int>(options.metadataMode));
    Pref::StripGpsMetadata.Set(options.stripGps);
    Pref::EnableResize.Set(options.enableResize);
    // After an export at 2000 x 1000, one without resizing leaves 2000 and 1000 stored for the
    // next load.
    if (options.enableResize) {
        Pref::ResizeHeight.Set(options.resizeHeight);
        Pref::ResizeWidth.Set(options.resizeWidth);
        Pref::NoEnlarge.Set(options.noEnlarge);
    }
}
