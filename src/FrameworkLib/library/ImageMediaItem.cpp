#include "FrameworkLib/library/ImageMediaItem.h"

#include "FrameworkLib/render/EffectiveCrop.h"

#include <mutex>

namespace {

constexpr QSize kPlaceholderSize{128, 128};

ImageMediaItem::FileSizeReader fileSizeReader;

} // namespace

QSize ImageMediaItem::GetPixelSize()
{
    const QSize file = GetFilePixelSize();
    const auto crop = EffectiveCrop(GetRenderParams());
    if (!crop || GetLoadState() == LoadState::Invalid)
        return file;

    const Vector2<float> size = crop->getWidthAndHeightinImageCoordinates({0, 0, file.width(), file.height()});
    return {RoundToInt(size.x), RoundToInt(size.y)};
}

QSize ImageMediaItem::GetFilePixelSize()
{
    if (const std::shared_lock lock(m_mutex); !m_fileSize.isEmpty())
        return m_fileSize;

    const std::optional<QSize> found = fileSizeReader ? fileSizeReader(Path()) : std::nullopt;
    if (!found)
        return kPlaceholderSize;

    QSize size = *found;
    if (size.isEmpty()) {
        SetLoadState(LoadState::Invalid);
        size = kPlaceholderSize;
    }
    SetFilePixelSize(size);
    return size;
}

QSize ImageMediaItem::StoredFilePixelSize() const
{
    const std::shared_lock lock(m_mutex);
    return m_fileSize;
}

void ImageMediaItem::SetFilePixelSize(QSize size)
{
    const std::lock_guard lock(m_mutex);
    m_fileSize = size;
}

void ImageMediaItem::SetFileSizeReader(FileSizeReader reader)
{
    fileSizeReader = std::move(reader);
}
