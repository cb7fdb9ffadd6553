#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

/// JPEG files. A failed read leaves a black placeholder of the requested size. It writes 8-bit RGB without alpha only.
class JpegImageIO2 final : public ImageIO2 {
public:
    using OrientationLookup = std::function<int(const QString& path)>;

    /// The picture is turned by the orientation that `lookup`, which may be empty, gives for the path.
    JpegImageIO2(QString path, OrientationLookup lookup) : m_path(std::move(path)), m_orientationOf(std::move(lookup))
    {}

    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                    const AbortTester* abort, bool allowPreview) override;
    /// Bands only for a picture that needs no turning.
    ReadImageResult ReadImageInBands(std::shared_ptr<OVImageBuffer>& out, RowBandSink& sink, int partCount,
                                     const AbortTester* abort) override;
    ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) override;
    WriteImageResult WriteImage(const OVImageBuffer& image, const QString& targetPath, const QString& sourcePath,
                                const AbortTester* abort) override;
    WriteImageResult WriteImageAsRowsCome(RowsInProgress& rows, const QString& targetPath, const QString& sourcePath,
                                          const AbortTester* abort) override;

private:
    /// The model whose tables and sampling the export takes, empty for none; names the colour space it writes.
    QByteArray PrepareWrite(const OVImageBuffer& image, const QString& sourcePath, QString& profileName);

    /// Reads the file upright, or leaves a placeholder of the size asked for when it cannot.
    ReadImageResult ReadOrPlaceholder(std::shared_ptr<OVImageBuffer>& out, int width, int height, int orientation,
                                      int partCount, const AbortTester* abort, RowBandSink* sink);

    QString m_path;
    OrientationLookup m_orientationOf;
};
