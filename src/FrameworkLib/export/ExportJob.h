#pragma once

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/imageio/ImageWriteOptions.h"
#include "FrameworkLib/library/MediaItem.h"

#include <optional>
#include <vector>

/// One file to be rendered and written.
struct ExportJob {
    MediaItemPtr item;
    QString metadataSource; ///< The image or sidecar whose metadata the file gets.
    QString target;
    /// When given, it replaces the item's parameters before the render: when the job before it starts to render, for
    /// the source is read while that one renders.
    std::optional<MediaParams> look{};
    /// Why the edits that the item's sidecar holds could not be read, as a sentence that names the sidecar; empty when
    /// they were. The file is then written without them, told of, and the export ends as failed.
    QString editsUnread{};
};

using ExportJobs = std::vector<ExportJob>;

/// The jobs that `options` describe. A raw file that has no sidecar of its own gets one, to take the metadata from.
ExportJobs JobsForOptions(const MediaList& items, const ImageWriteOptions& options);

/// The jobs that replace each item's file, or the host's image, by its rendering.
ExportJobs JobsInPlace(const MediaList& items);

/// What to ask of the media cache for `job`, whose item has the size `imageSize`. A raw source that keeps its file type
/// sets the colour space of `options` to ProPhoto RGB, which the later jobs of the export keep.
MediaCacheJob RenderRequestFor(const ExportJob& job, QSize imageSize, ImageWriteOptions& options);
