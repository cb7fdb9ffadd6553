/*
 * Turns an image's path into the paths its two sidecar forms would have, then picks the first
 * usable one. `FindSidecar` tries the long form, then the short one, and returns the image's own
 * path when neither has content. A missing image yields an empty sidecar path, which matches no
 * file, so its own path comes back too.
 */
#include "FrameworkLib/metadata/Sidecars.h"

#include <QDir>

namespace {

QString Beside(const QFileInfo& image, const QString& stem)
{
    // The folder of a linked image, not that of what it links to, whose name may be another photograph's.
    return image.isFile() ? QDir(image.dir().canonicalPath()).filePath(stem + ".xmp") : QString();
}

bool IsSidecar(const QString& path)
{
    const QFileInfo file(path);
    return file.isFile() && file.size() > 0;
}

void Tell(bool* flag, bool value)
{
    if (flag)
        *flag = value;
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
    // `completeBaseName` cuts only the last suffix: "a.b.CR2" gives "a.b.xmp".
    return Beside(image, image.completeBaseName());
}

QString LongSidecarPath(const MediaItem& item)
{
    return LongSidecarPath(item.Path());
}

QString ShortSidecarPath(const MediaItem& item)
{
    return ShortSidecarPath(item.Path());
}

QString FindSidecar(const QString& imagePath, bool* longFound, bool* shortFound)
{
    const QString longForm = LongSidecarPath(imagePath);
    const bool hasLong = IsSidecar(longForm);
    // Looked for only when the long form fails, so the two flags are never both true.
    const QString shortForm = hasLong ? QString() : ShortSidecarPath(imagePath);
    const bool hasShort = !hasLong && IsSidecar(shortForm);
    Tell(longFound, hasLong);
    Tell(shortFound, hasShort);
    return hasLong ? longForm : hasShort ? shortForm : imagePath;
}

QString FindSidecar(const MediaItem& item, bool* longFound, bool* shortFound)
{
    return FindSidecar(item.Path(), longFound, shortFound);
}
