#include "FrameworkLib/metadata/Sidecars.h"

#include <QDir>

namespace {

QString Beside(const QFileInfo& image, const QString& stem)
{
    // The folder of a linked image, not that of what it links to, whose name may be another photograph's.
    return image.isFile() ? QDir(image.dir().canonicalPath()).filePath(stem + ".xmp") : QString();
}

} // namespace

QString LongSidecarPath(const QString& imagePath)
{
    const QFileInfo image(imagePath);
    return Beside(image, image.fileName());
}

QString ShortSidecarPath(const QString& imagePath)
{
    const QFileInfo image(imagePath);
    return Beside(image, image.completeBaseName());
}

QString FindSidecar(const QString& imagePath)
{
    for (const QString& sidecar : {LongSidecarPath(imagePath), ShortSidecarPath(imagePath)}) {
        if (const QFileInfo file(sidecar); file.isFile() && file.size() > 0)
            return sidecar;
    }
    return imagePath;
}
