#include "FrameworkLib/metadata/ConnectLibrary.h"

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/MetaDataIO.h"

#include <QDir>

namespace {

QSize FileSize(const QString& path)
{
    if (const QSize size = MetaDataIO::GetPixelSize(path); !size.isEmpty())
        return size;

    // A raw reader registers itself, and the image editor describes its image, some time after the item exists. A
    // reader that cannot tell leaves the size as it found it, or as it sets it first.
    const auto reader = CreateImageIO2ForPath(path);
    if (!reader)
        return kNoReaderSize;
    Vector2<int> size(kNoReaderSize.width(), kNoReaderSize.height());
    reader->ReadImageSize(size, true);
    return {size.x, size.y};
}

int LibraryOrientation(const DBManager& library, const QString& path)
{
    const MediaItemPtr item = library.GetItemsByPath(QDir::cleanPath(path)).value(0);
    return item ? item->GetIntValue(Field::Orientation) : 0;
}

} // namespace

void ConnectLibraryToFiles(const DBManager& library)
{
    ImageMediaItem::SetFileSizeReader(FileSize);
    SetLibraryOrientationLookup([&library](const QString& path) { return LibraryOrientation(library, path); });
}
