/*
 * Answers lookups by path from the first library item stored under it, reading its fields anew on
 * each call.
 */
#include "raw/develop/RawLibraryFacts.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ImageMediaItem.h"

RawLibraryLookup RawFactsFromLibrary(const DBManager& library)
{
    return [&library](const QString& path) -> std::optional<RawLibraryFacts> {
        // An empty list yields a null pointer, and so does an item of another kind; both end as
        // "not known".
        const auto item = std::dynamic_pointer_cast<ImageMediaItem>(library.GetItemsByPath(path).value(0));
        if (!item)
            return std::nullopt;
        const QSize size = item->StoredFilePixelSize();
        return RawLibraryFacts{{size.width(), size.height()},
                               item->GetIntValue(Field::Orientation),
                               item->GetValueString(Field::LensModel),
                               static_cast<float>(item->GetDoubleValue(Field::FocalLength))};
    };
}
