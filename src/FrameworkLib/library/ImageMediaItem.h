#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <functional>
#include <optional>

/// An image file, or the image that the image editor has handed over.
class ImageMediaItem : public MediaItem {
public:
    ImageMediaItem() = default;
    explicit ImageMediaItem(const QString& path) { SetPath(path); }

    /// Found once and kept until the crop changes. A file whose reader finds a width or height of exactly -1 becomes
    /// `LoadState::Invalid` and takes the size of its placeholder. Any other size that is not known (no reader yet, or
    /// a reader that could not read it) is kept as it is, and the next call looks again; the item's load state is then
    /// left to the loader.
    QSize GetPixelSize() override;
    void SetPixelSize(QSize size) override;

    /// The upright, uncropped size: the one the metadata reader stored, else what the file tells now, which is not
    /// kept.
    QSize GetFilePixelSize() override;

    /// The same without reading the file, for the readers themselves to ask; not known while it is unknown.
    QSize StoredFilePixelSize() const { return UnpackSize(m_filePixelSize); }

    /// Tells the item its upright, uncropped size, which spares it reading the file.
    void SetFilePixelSize(QSize size) { m_filePixelSize = PackSize(size); }

    /// Finds a file's upright size: as its reader leaves it when the reader cannot tell (-1 x -1 for a size that cannot
    /// be had at all), `kNoReaderSize` when no reader takes the file yet. Set at start-up, before other threads ask.
    using FileSizeReader = std::function<QSize(const QString& path)>;
    static void SetFileSizeReader(FileSizeReader reader);

private:
    std::atomic<PackedSize> m_filePixelSize = PackSize(kUnknownSize);
};
