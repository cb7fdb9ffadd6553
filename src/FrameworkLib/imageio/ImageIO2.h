#pragma once

#include "FrameworkLib/imageio/ImageResults.h"
#include "FrameworkLib/imageio/ImageWriteOptions.h"
#include "ovlib/image/OVImageBuffer.h"
#include "ovlib/image/RowBandSink.h"
#include "ovlib/system/Progress.h"

#include <functional>
#include <optional>
#include <utility>

class RowsInProgress;

/// Reads and writes one family of image files. One thread at a time may use an object; abort testers may be null.
/// Failures are reported in the results, never thrown. What a class does not override fails without a reason.
class ImageIO2 {
public:
    /// As a requested width and height.
    static constexpr int kFullSize = -1;

    virtual ~ImageIO2() = default;

    ReadImageResult ReadImage(std::shared_ptr<OVImageBuffer>& out, int partCount = 1,
                              const AbortTester* abort = nullptr)
    {
        return ReadImageScaled(out, kFullSize, kFullSize, partCount, abort, false);
    }

    /// Reads an image that covers the requested size where it can; the caller fits it. `partCount` is the number of
    /// threads to use; `allowPreview` lets a raw file answer with the camera's own preview.
    virtual ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                            const AbortTester* abort, bool allowPreview) = 0;

    /// Reads the whole image at full size, like `ReadImage`, but hands its rows to `sink` as they are decoded where the
    /// reader can and the sink accepts them; `out` is then left null. Otherwise `out` holds the image as usual.
    virtual ReadImageResult ReadImageInBands(std::shared_ptr<OVImageBuffer>& out, RowBandSink& /*sink*/, int partCount,
                                             const AbortTester* abort)
    {
        return ReadImage(out, partCount, abort);
    }

    /// The size, without decoding the pixels. With `applyOrientation` a reader that knows it gives the upright size.
    virtual ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) = 0;

    /// Only an image editor's image has a selection mask.
    virtual bool HasMask() const { return false; }

    ReadImageResult ReadMask(std::shared_ptr<OVImageBuffer>& out, int partCount = 1, const AbortTester* abort = nullptr)
    {
        return ReadMaskScaled(out, kFullSize, kFullSize, partCount, abort);
    }

    virtual ReadImageResult ReadMaskScaled(std::shared_ptr<OVImageBuffer>& out, int /*width*/, int /*height*/,
                                           int /*partCount*/, const AbortTester* /*abort*/)
    {
        out.reset();
        return {};
    }

    /// Writes `image` with the metadata of the image or sidecar at `sourcePath`, which may be empty. After any failure
    /// an existing target is as it was.
    virtual WriteImageResult WriteImage(const OVImageBuffer& /*image*/, const QString& /*targetPath*/,
                                        const QString& /*sourcePath*/, const AbortTester* /*abort*/)
    {
        return {};
    }

    /// Writes the picture that `rows` brings, as `WriteImage` writes it, to the same bytes. A writer that can takes its
    /// rows as they come, so that the file is encoded and handed to the system while the rest is still being rendered;
    /// the others wait for the whole picture. The file takes its name only once the render has ended with that picture:
    /// a render that fails or is cancelled leaves the target as it was, and `Aborted` or a failure in the result.
    virtual WriteImageResult WriteImageAsRowsCome(RowsInProgress& rows, const QString& targetPath,
                                                  const QString& sourcePath, const AbortTester* abort);

    /// The name of the colour space that the last write took its image to be in, for the usage report; nothing where
    /// the writer names none. Given once. A writer names it as soon as it knows it, so that it stands however the
    /// write ends.
    std::optional<QString> TakeWrittenColorSpace() { return std::exchange(m_writtenColorSpace, std::nullopt); }

    void SetWriteOptions(const ImageWriteOptions& options) { m_options = options; }

    /// For overlays, which may well be grey: a reader that refuses grey pictures then reads them as colour.
    void SetGreyAsColour(bool greyAsColour) { m_greyAsColour = greyAsColour; }

protected:
    const ImageWriteOptions& WriteOptions() const { return m_options; }
    bool GreyAsColour() const { return m_greyAsColour; }
    void NameWrittenColorSpace(const QString& name) { m_writtenColorSpace = name; }

private:
    ImageWriteOptions m_options;
    bool m_greyAsColour = false;
    std::optional<QString> m_writtenColorSpace;
};

/// A reader for the file, Qt resource or host image at `path`; null for a type that has none.
std::shared_ptr<ImageIO2> CreateImageIO2ForPath(const QString& path);

/// An object without a path, to write with; null for a type that has none.
std::shared_ptr<ImageIO2> CreateImageIO2ForType(FileType type);

using ImageIO2Factory = std::function<std::shared_ptr<ImageIO2>(const QString& path)>;

// The two below are called at start-up, before any thread reads.

/// Lets a higher layer supply the class for a type: raw files and the host image have none otherwise. An empty
/// factory leaves the type without one. Returns the factory that it replaces, empty if there was none.
ImageIO2Factory RegisterImageIO2(FileType type, ImageIO2Factory factory);

/// Tells the JPEG reader the Exif orientation that the media library holds for a path (0 for none). Without one it
/// turns nothing, and leaves the file's orientation in the pixel organisation.
void SetLibraryOrientationLookup(std::function<int(const QString& path)> lookup);
