#include "raw/develop/RawLibraryFacts.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ImageMediaItem.h"

std::optional<RawLibraryFacts> RawFactsFromLibrary(const QString& path)
{
    const auto item = std::dynamic_pointer_cast<ImageMediaItem>(DBManager::Instance()->GetItemsByPath(path).value(0));
    if (!item)
        return std::nullopt;
    const QSize size = item->StoredFilePixelSize();
    return RawLibraryFacts{{size.width(), size.height()},
                           item->GetIntValue(Field::Orientation),
                           item->GetValueString(Field::LensModel),
                           static_cast<float>(item->GetDoubleValue(Field::FocalLength))};
}
