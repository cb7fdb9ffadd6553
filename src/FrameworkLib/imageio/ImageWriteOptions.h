#pragma once

#include "FrameworkLib/product/FileTypes.h"
#include "ovlib/image/PixelOrganization.h"

/// The numbers are stored in the preferences.
enum class MetadataMode { All = 0, None = 3 };

/// As a colour space to export in: the source's own.
inline constexpr ColorSpaceId kSourceColorSpace{-1};

/// Every choice of an export.
struct ImageWriteOptions {
    bool saveToOriginalFolder = false;
    QString folder{};
    QString suffix{};                      ///< Appended to the source's base name.
    FileType fileType = FileType::Unknown; ///< Unknown keeps the source's type.
    QString tiffCompression{};             ///< "ZIP", "NONE" or "ORIGINAL", in any letter case.
    int jpegQuality = 100;
    ColorSpaceId colorSpace = ColorSpaceId::SRGB;
    int bytesPerChannel = 1;
    MetadataMode metadataMode = MetadataMode::All;
    bool stripGps = true;
    bool enableResize = false;
    bool noEnlarge = true;
    int resizeHeight = 0;
    int resizeWidth = 0;
    /// Whether whatever has the target's name is replaced; otherwise the write fails and leaves it as it is.
    bool replaceExisting = true;
};
