#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

/// RGB TIFF files of 8 or 16 bits, with or without alpha. Reads are always at full size and upright; the size that it
/// reports is the stored one.
class TiffImageIO2 final : public ImageIO2 {
public:
    explicit TiffImageIO2(QString path) : m_path(std::move(path)) {}

    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                    const AbortTester* abort, bool allowPreview) override;
    ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) override;
    WriteImageResult WriteImage(const OVImageBuffer& image, const QString& targetPath, const QString& sourcePath,
                                const AbortTester* abort) override;
    /// An uncompressed file takes the rows as they come; a compressed one waits for the whole picture.
    WriteImageResult WriteImageAsRowsCome(RowsInProgress& rows, const QString& targetPath, const QString& sourcePath,
                                          const AbortTester* abort) override;

private:
    /// Writes `picture`, whose rows `rows`, where given, brings.
    WriteImageResult Write(const OVImageBuffer& picture, const QString& targetPath, const QString& sourcePath,
                           const AbortTester* abort, RowsInProgress* rows);

    QString m_path;
};
