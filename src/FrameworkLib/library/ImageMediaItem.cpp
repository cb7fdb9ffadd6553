#include "FrameworkLib/library/ImageMediaItem.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "ovlib/geometry/CropAndRotationParameters.h"

#include <mutex>

namespace {

/// The size of the picture that stands in for a file that cannot be read.
constexpr QSize kPlaceholderSize{128, 128};

ImageMediaItem::FileSizeReader fileSizeReader;

int RoundHalfUp(float value)
{
    return static_cast<int>(std::floor(value + 0.5F));
}

} // namespace

QSize ImageMediaItem::GetPixelSize()
{
    if (const QSize shown = StoredPixelSize(); IsKnownSize(shown))
        return shown;

    // The file is read without a lock; the crop is applied and the result stored under the lock, so that a crop
    // change in between finds the size stored and resets it.
    QSize size = GetFilePixelSize();
    if (size.width() == kUnknownSize.width() || size.height() == kUnknownSize.height()) {
        SetLoadState(LoadState::Invalid);
        StorePixelSize(kPlaceholderSize);
        return kPlaceholderSize;
    }
    const std::shared_lock lock(m_mutex);
    if (IsKnownSize(size) && ParameterRegistry::IsRegistered(Key::CropAndRotation) &&
        GetParamBool(LockedParams(), Key::EnableCropAndRotate)) {
        const auto crop =
            CropAndRotationParameters::fromString(GetParamText(LockedParams(), Key::CropAndRotation), false)
                .inOrder(size.width(), size.height());
        if (crop.valid) {
            const Vector2<float> cropped =
                crop.getWidthAndHeightinImageCoordinates({0, 0, size.width(), size.height()});
            size = {RoundHalfUp(cropped.x), RoundHalfUp(cropped.y)};
        }
    }
    StorePixelSize(size);
    return size;
}

void ImageMediaItem::SetPixelSize(QSize size)
{
    StorePixelSize(size);
    NotifyChange(ChangeKind::RenderParams);
}

QSize ImageMediaItem::GetFilePixelSize()
{
    // Only the metadata reader stores it: what is found here is found again at the next call, so that the size of a
    // file that cannot be read never stands for the picture's own.
    if (const QSize stored = StoredFilePixelSize(); stored.width() >= 0 && stored.height() >= 0)
        return stored;
    return fileSizeReader ? fileSizeReader(Path()) : kNoReaderSize;
}

void ImageMediaItem::SetFileSizeReader(FileSizeReader reader)
{
    fileSizeReader = std::move(reader);
}
