/*
 * Keeps two pairs of crop and ratio texts for each held image: those it came with and the edited
 * ones. Edits change only the second pair, and reach the image on Publish or when it is let go.
 * Hold and Discard choose which pair it is let go with.
 */
#include "UILib/crop/CropEdits.h"

#include "FrameworkLib/params/Keys.h"

#include <utility>

namespace {

/// Only a change is written, so that an image that was only looked at is not drawn again.
void SetText(MediaItem& image, FourCC key, const QString& text)
{
    if (image.GetValueString(key) != text)
        image.SetValue(key, text);
}

} // namespace

void CropEdits::Hold(const MediaList& images)
{
    // What is left in `leaving` after the loop is no longer wanted. An image held before brings
    // its record along, edits included; a repeated one finds its record in place.
    auto leaving = std::exchange(m_images, {});
    for (const MediaItemPtr& image : images) {
        const Texts own{image->GetValueString(Key::CropAndRotation), image->GetValueString(Key::CropAspectRatio)};
        if (auto held = leaving.extract(image))
            m_images.insert(std::move(held));
        else
            m_images.try_emplace(image, Record{own, own});
    }
    for (const MediaItemPtr& image : images)
        image->HoldCrop();
    // A ratio set alone does not raise isEdited, so without an edited frame or a Reset it is
    // dropped here.
    for (const auto& [image, record] : leaving)
        LetGo(*image, record.isEdited ? record.edited : record.initial);
}

void CropEdits::Discard()
{
    for (const auto& [image, record] : std::exchange(m_images, {}))
        LetGo(*image, record.initial);
}

void CropEdits::Reset()
{
    for (auto& [image, record] : m_images)
        record = {record.initial, {}, true};
}

void CropEdits::Revert()
{
    // With both pairs empty, Commit and Discard alike leave no crop.
    for (auto& [image, record] : m_images)
        record = {};
}

CropFrame CropEdits::Frame(const MediaItemPtr& image) const
{
    const QSize size = image->GetFilePixelSize();
    const auto frame =
        CropFrame::Of(CropAndRotationParameters::fromString(m_images.at(image).edited.crop, false), size);
    // A frame without area has no ratio, and nothing to take hold of.
    return frame.size.isEmpty() ? CropFrame::Of({}, size) : frame;
}

void CropEdits::SetFrame(const MediaItemPtr& image, const CropFrame& frame)
{
    const CropAndRotationParameters crop = frame.ToCrop(image->GetFilePixelSize());
    Record& record = m_images.at(image);
    // An unmodified crop becomes empty text but still counts as an edit, so that it replaces an
    // earlier crop.
    record.edited.crop = crop.isModified() ? crop.toString(false) : QString();
    record.isEdited = true;
}

void CropEdits::Show(MediaItem& image, const Texts& texts)
{
    SetText(image, Key::CropAspectRatio, texts.ratio);
    SetText(image, Key::CropAndRotation, texts.crop);
}

void CropEdits::LetGo(MediaItem& image, const Texts& texts)
{
    image.EndCropHold(texts.crop, texts.ratio);
}
