#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <functional>

/// An image file, or the image that the image editor has handed over.
class ImageMediaItem : public MediaItem {
public:
    ImageMediaItem() = default;
    explicit ImageMediaItem(const QString& path) { SetPath(path); }

    /// A file whose size cannot be read becomes LoadState::Invalid and takes that of its placeholder.
    QSize GetPixelSize() override;
    QSize GetFilePixelSize() override;

    /// The same without reading the file, for the readers themselves to ask; empty while it is unknown.
    QSize StoredFilePixelSize() const;

    /// Tells the item its upright, uncropped size, which spares it reading the file.
    void SetFilePixelSize(QSize size);

    /// Finds a file's upright size; empty when it cannot. Called at start-up, before other threads ask.
    static void SetFileSizeReader(std::function<QSize(const QString& path)> reader);

private:
    QSize m_fileSize;
};
