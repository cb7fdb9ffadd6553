#pragma once

#include "FrameworkLib/imageio/MetaDataAccessMutex.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/MetaDataParser.h"

/// Reads an image item's size, orientation, camera, lens, rating, look and crop through Exiv2. The sidecar's say goes
/// first, but for what must match the file that is rendered: its size, its orientation where its reader ignores the
/// library's, and its camera where it names one.
class ExivParser : public MetaDataParser {
public:
    explicit ExivParser(std::shared_ptr<MetaDataAccessMutex> mutex) : m_mutex(std::move(mutex)) {}

    /// Only an image item can be parsed.
    bool Parse(std::shared_ptr<MediaItem> item) override;
    bool Parse(ImageMediaItem& item);

private:
    std::shared_ptr<MetaDataAccessMutex> m_mutex; ///< Held, never taken: the library takes it.
};
