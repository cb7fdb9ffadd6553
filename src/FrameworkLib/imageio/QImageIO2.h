#pragma once

#include "FrameworkLib/imageio/ImageIO2.h"

/// PNG files and built-in pictures, through Qt: 8-bit colour, always at full size. It writes no metadata.
class QImageIO2 final : public ImageIO2 {
public:
    explicit QImageIO2(QString path) : m_path(std::move(path)) {}

    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                    const AbortTester* abort, bool allowPreview) override;
    ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) override;
    WriteImageResult WriteImage(const OVImageBuffer& image, const QString& targetPath, const QString& sourcePath,
                                const AbortTester* abort) override;

private:
    QString m_path;
};
