#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <functional>
#include <optional>

/// An image file, or the image that the image editor has handed over.
class ImageMediaItem : public MediaItem {
public:
    ImageMediaItem() = default;
    explicit ImageMediaItem(const QString& path) { SetPath(path); }

    /// A file whose size cannot be read becomes LoadState::Invalid and takes that of its placeholder. While no reader
    /// can answer, the placeholder's size stands in and is not kept.
    QSize GetPixelSize() override;
    QSize GetFilePixelSize() override;

    /// The same without reading the file, for the readers themselves to ask; empty while it is unknown.
    QSize StoredFilePixelSize() const;

    /// Tells the item its upright, uncropped size, which spares it reading the file.
    void SetFilePixelSize(QSize size);

    /// Finds a file's upright size: empty when the file cannot be read, nothing when no reader could answer yet, so
    /// that the item asks again later. Set at start-up, before other threads ask.
    using FileSizeReader = std::function<std::optional<QSize>(const QString& path)>;
    static void SetFileSizeReader(FileSizeReader reader);

private:
    QSize m_fileSize;
};
