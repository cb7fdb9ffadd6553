#include "FrameworkLib/metadata/ConnectLibrary.h"

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/product/FileTypes.h"

#include <QDir>

namespace {

std::optional<QSize> FileSize(const QString& path)
{
    if (const QSize size = MetaDataIO::GetPixelSize(path); !size.isEmpty())
        return size;

    // A raw reader registers itself, and the image editor describes its image, some time after the item exists.
    const auto reader = CreateImageIO2ForPath(path);
    if (!reader)
        return std::nullopt;
    if (Vector2<int> size; reader->ReadImageSize(size, true).Succeeded())
        return QSize(size.x, size.y);
    return FileTypeOfPath(path) == FileType::HostImage ? std::nullopt : std::optional(QSize());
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
