#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <functional>
#include <optional>

/// An image file, or the image that the image editor has handed over.
class ImageMediaItem : public MediaItem {
public:
    ImageMediaItem() = default;
    explicit ImageMediaItem(const QString& path) { SetPath(path); }

    /// Found once and kept until the crop changes. A file whose size cannot be read becomes `LoadState::Invalid` and
    /// takes the size of its placeholder. While no reader can answer, the size is `kNoReaderSize`, which is kept but
    /// not known, so that the next call looks again.
    QSize GetPixelSize() override;
    void SetPixelSize(QSize size) override;

    /// The upright, uncropped size, read from the file when it is not known yet; as `GetPixelSize` for a file that
    /// cannot be read, or that no reader can answer for yet.
    QSize GetFilePixelSize() override;

    /// The same without reading the file, for the readers themselves to ask; not known while it is unknown.
    QSize StoredFilePixelSize() const { return UnpackSize(m_filePixelSize); }

    /// Tells the item its upright, uncropped size, which spares it reading the file.
    void SetFilePixelSize(QSize size) { m_filePixelSize = PackSize(size); }

    /// Finds a file's upright size: empty when the file cannot be read, nothing when no reader could answer yet, so
    /// that the item asks again later. Set at start-up, before other threads ask.
    using FileSizeReader = std::function<std::optional<QSize>(const QString& path)>;
    static void SetFileSizeReader(FileSizeReader reader);

private:
    std::atomic<PackedSize> m_filePixelSize = PackSize(kUnknownSize);
};
