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

    const auto reader = CreateImageIO2ForPath(path);
    Vector2<int> size;
    return reader && reader->ReadImageSize(size, true).Succeeded() ? QSize(size.x, size.y) : QSize();
}

int LibraryOrientation(const QString& path)
{
    const MediaItemPtr item = DBManager::Instance()->GetItemsByPath(QDir::cleanPath(path)).value(0);
    return item ? item->GetIntValue(Field::Orientation) : 0;
}

} // namespace

void ConnectLibraryToFiles()
{
    ImageMediaItem::SetFileSizeReader(FileSize);
    SetLibraryOrientationLookup(LibraryOrientation);
}
