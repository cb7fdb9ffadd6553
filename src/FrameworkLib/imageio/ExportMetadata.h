#pragma once

#include "FrameworkLib/imageio/FitMetadataToExport.h"
#include "FrameworkLib/imageio/ImageIO2.h"

#include <optional>
#include <string>
#include <string_view>

namespace Exiv2 {
class Image;
}

/// "Orvella Velumine 7", as exported files name their software.
QByteArray ExportCreatorText();

/// The metadata that an exported file takes over from its source. Whatever goes wrong with it loses only metadata.
class ExportMetadata {
public:
    /// Reads an image or a sidecar, and drops what the options leave out.
    ExportMetadata(const QString& sourcePath, const ImageWriteOptions& options);
    ~ExportMetadata();

    /// The ICC profile among the source's Exif tags; null when there is none.
    IccProfileBytes SourceProfile() const;

    /// Writes the encoded JPEG or TIFF to the target, with the metadata that fits it added. A JPEG gives only its
    /// markers as `encoded` and the rest as `tail`, which then goes to the file without a copy.
    WriteImageResult Commit(std::string_view encoded, const ExportedImage& image, const QString& targetPath,
                            const AbortTester* abort, std::string_view tail = {});

    /// The encoded TIFF or JPEG with the metadata that fits it added, as `Commit` would write it; nothing when the
    /// source has no metadata or it cannot be added.
    std::optional<std::string> Embed(std::string_view encoded, const ExportedImage& image);

    const ImageWriteOptions& Options() const { return m_options; }

private:
    void Describe(const ExportedImage& image);
    std::unique_ptr<Exiv2::Image> Embedded(std::string_view encoded, const ExportedImage& image);

    std::unique_ptr<Exiv2::Image> m_source;
    bool m_namesCreator;
    ImageWriteOptions m_options;
};
