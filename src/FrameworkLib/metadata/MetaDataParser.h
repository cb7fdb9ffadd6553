#pragma once

#include "FrameworkLib/library/MediaItem.h"

/// Fills a media item from the metadata of its file and sidecar.
class MetaDataParser {
public:
    virtual ~MetaDataParser() = default;

    /// False when neither the file nor its sidecar tells what the item needs to be shown.
    virtual bool Parse(std::shared_ptr<MediaItem> item) = 0;
};
