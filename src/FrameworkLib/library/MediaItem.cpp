/*
 * Keeps the state of one library entry under a reader-writer lock and tells the library's listener
 * of changes. Edits that can alter the crop go through EditParams, which compares the old crop
 * with the new one, forgets the stored size if the picture shown differs, and calls the listener
 * after unlocking. A tool that edits the crop works between HoldCrop and EndCropHold; meanwhile
 * LockedSavedParams puts the earlier crop back into the copy that is to be saved. The status
 * functions word why an item cannot be shown, partly by looking at the file again.
 */
#include "FrameworkLib/library/MediaItem.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/product/Product.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "ovlib/system/FileDescriptor.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>

void MediaItem::SetPath(const QString& path)
{
    const QFileInfo file(path);
    m_path = path;
    m_displayName = file.isFile() ? file.fileName() : path;
}

QList<uint> MediaItem::ParentRowIds() const
{
    const std::shared_lock lock(m_mutex);
    return m_parents;
}

// Keeps the folder's row id, not the pointer, and each id once: adding folder 7 twice leaves one
// 7. The folder needs its row id beforehand, since 0 would be recorded otherwise.
void MediaItem::AddParent(const MediaItemPtr& parent)
{
    const std::lock_guard lock(m_mutex);
    if (parent && parent->IsCollection() && !m_parents.contains(parent->RowId()))
        m_parents << parent->RowId();
}

MediaParams MediaItem::GetRenderParams() const
{
    const std::shared_lock lock(m_mutex);
    return m_params;
}

namespace {

MediaItem::PixmapLoader pixmapLoader = [](const QString& resource) { return QPixmap(resource); };

/// A text that is no crop reads as the whole image, which is not modified.
bool IsModifiedCrop(const QString& text)
{
    return CropAndRotationParameters::fromString(text, false).isModified();
}

/// Whether storing `value` under `key` in `set` changes the part of the picture that the item shows.
bool IsCropChange(const MediaParams& set, FourCC key, const QVariant& value)
{
    // Must run before the value is stored, since it compares with what the set still holds. An
    // absent or empty old crop is the whole image, so only a modified new one counts, and the
    // reverse for an empty new one. Two texts that are not empty count as soon as they differ.
    if (key == Key::CropAndRotation) {
        const QString current = set.Contains(key) ? GetParamText(set, key) : QString();
        if (current.isEmpty())
            return IsModifiedCrop(value.toString());
        return value.toString().isEmpty() ? IsModifiedCrop(current) : QVariant(current) != value;
    }
    if (key == Key::EnableCropAndRotate) {
        // Flipping the switch matters only over a modified crop: without one the whole image shows
        // either way.
        return GetParamBool(set, key) != value.toBool() && set.Contains(Key::CropAndRotation) &&
               IsModifiedCrop(GetParamText(set, Key::CropAndRotation));
    }
    return false;
}

} // namespace

// Runs `edit` under the exclusive lock, so the callback must work on the set it is given and not
// call a method that locks m_mutex, such as GetValue. A value written to that set directly, not
// through `store`, escapes the crop check. The RenderParams notice goes out even if nothing was
// stored.
template <typename Edit>
void MediaItem::EditParams(Edit edit)
{
    std::unique_lock lock(m_mutex);
    bool cropChanged = false;
    const auto store = [&](FourCC key, const QVariant& value) {
        cropChanged = IsCropChange(m_params, key, value) || cropChanged;
        m_params.SetValue(key, value);
    };
    edit(m_params, store);
    // Still under the lock, so that a size found from the old crop on another thread cannot be stored after this.
    if (cropChanged)
        StorePixelSize(kUnknownSize);
    // The listener is called unlocked: if it read the item back, it would lock m_mutex, which is
    // not recursive.
    lock.unlock();

    if (cropChanged && m_rowId != 0 && m_listener)
        m_listener->CropChanged(m_rowId);
    NotifyChange(ChangeKind::RenderParams);
}

void MediaItem::SetRenderParams(const MediaParams& parameters, bool replace)
{
    using namespace Key;
    EditParams([&](MediaParams& own, const auto& store) {
        if (parameters.IsEmpty()) {
            // Stored before the set is cleared, so that the loss of a modified crop is noticed;
            // Clear alone would leave the old cropped size in place.
            store(CropAndRotation, ParameterRegistry::DefaultOf(CropAndRotation));
            store(EnableCropAndRotate, ParameterRegistry::DefaultOf(EnableCropAndRotate));
            own.Clear();
            own.SetValue(SettingName, FactoryDefaultSettingName());
            own.SetValue(SettingCategory, DefaultSettingName());
            return;
        }
        if (replace) {
            // If the item has a modified crop and `parameters` has none, storing the default marks
            // the change, and the next loop then drops the key. Removing it straight away would go
            // unnoticed.
            for (const FourCC key : {CropAndRotation, EnableCropAndRotate}) {
                if (!parameters.Contains(key) && own.Contains(key))
                    store(key, ParameterRegistry::DefaultOf(key));
            }
            for (const FourCC key : own.Values().keys()) {
                if (!parameters.Contains(key))
                    own.Remove(key);
            }
        }
        for (auto value = parameters.Values().cbegin(); value != parameters.Values().cend(); ++value)
            store(value.key(), value.value());
    });
}

namespace {

std::optional<QVariant> ValueIn(const MediaParams& set, FourCC key)
{
    return set.Contains(key) ? std::optional(set.Values().value(key)) : std::nullopt;
}

// A key that was absent goes away again rather than staying empty, so an item held with a ratio
// but no crop is saved with just the ratio.
void Restore(MediaParams& set, FourCC key, const std::optional<QVariant>& value)
{
    if (value)
        set.SetValue(key, *value);
    else
        set.Remove(key);
}

} // namespace

// The caller's lock has to cover both m_params and m_heldCrop, which belong together. Other
// parameters changed during the hold are saved as they are now.
MediaParams MediaItem::LockedSavedParams() const
{
    MediaParams saved = m_params;
    if (m_heldCrop) {
        Restore(saved, Key::CropAndRotation, m_heldCrop->crop);
        Restore(saved, Key::CropAspectRatio, m_heldCrop->ratio);
    }
    return saved;
}

MediaParams MediaItem::GetSavedRenderParams() const
{
    const std::shared_lock lock(m_mutex);
    return LockedSavedParams();
}

void MediaItem::HoldCrop()
{
    std::unique_lock lock(m_mutex);
    // Only the first call records: a second one would take the tool's crop, or the empty one, for
    // the crop to save. Recording comes before the crop is taken off, so that a save in between
    // still finds it.
    if (!m_heldCrop)
        m_heldCrop = HeldCrop{ValueIn(m_params, Key::CropAndRotation), ValueIn(m_params, Key::CropAspectRatio)};
    const bool shown = !GetParamText(m_params, Key::CropAndRotation).isEmpty();
    lock.unlock();
    if (shown)
        SetValue(Key::CropAndRotation, QString());
}

void MediaItem::EndCropHold(const QString& crop, const QString& ratio)
{
    const std::pair<FourCC, const QString&> values[] = {{Key::CropAspectRatio, ratio}, {Key::CropAndRotation, crop}};
    {
        // Nothing that is shown or saved changes: no notice.
        const std::lock_guard lock(m_mutex);
        const MediaParams saved = LockedSavedParams();
        // Both sets must match. A held item with a crop shows an empty text but saves the crop, so
        // ending with that same crop goes on to EditParams, which shows it again.
        if (std::ranges::all_of(values, [&](const auto& value) {
                return GetParamText(m_params, value.first) == value.second &&
                       GetParamText(saved, value.first) == value.second;
            })) {
            m_heldCrop.reset();
            return;
        }
    }
    // In one step with the new values, so that no write finds the item without a crop to save.
    EditParams([&](MediaParams& own, const auto& store) {
        m_heldCrop.reset();
        for (const auto& [key, text] : values) {
            if (GetParamText(own, key) != text)
                store(key, text);
        }
    });
}

void MediaItem::SetValue(FourCC key, const QVariant& value)
{
    if (ParameterRegistry::IsRegistered(key)) {
        EditParams([&](MediaParams&, const auto& store) { store(key, value); });
    } else if (MetaDataFieldDefault(key).isValid()) {
        std::unique_lock lock(m_mutex);
        m_properties[key] = value.type() == QVariant::LongLong ? value.toInt() : value;
        lock.unlock();
        NotifyChange(ChangeKind::MetaData);
    }
}

QVariant MediaItem::GetValue(FourCC key) const
{
    const std::shared_lock lock(m_mutex);
    return ParameterRegistry::IsRegistered(key) ? m_params.GetValue(key)
                                                : m_properties.value(key, MetaDataFieldDefault(key));
}

bool MediaItem::HasValue(FourCC key) const
{
    const std::shared_lock lock(m_mutex);
    return ParameterRegistry::IsRegistered(key) ? m_params.Contains(key) : m_properties.contains(key);
}

void MediaItem::RemoveValue(FourCC key)
{
    using namespace Key;
    if (key == CropAndRotation || key == EnableCropAndRotate) {
        // Dropping the switch turns a crop that was switched off on again, which changes the size as much as
        // setting the switch does.
        return EditParams([&](MediaParams& own, const auto& store) {
            if (key == CropAndRotation)
                store(CropAndRotation, ParameterRegistry::DefaultOf(CropAndRotation));
            store(EnableCropAndRotate, ParameterRegistry::DefaultOf(EnableCropAndRotate));
            own.Remove(key);
        });
    }
    // No crop is involved, so the stored size stays valid. m_properties is left alone, so a
    // metadata field keeps its value.
    const std::lock_guard lock(m_mutex);
    m_params.Remove(key);
}

QPixmap MediaItem::GetStatusPixmap() const
{
    const LoadState state = m_loadState;
    if (state == LoadState::Invalid || state == LoadState::Corrupt)
        return pixmapLoader(QStringLiteral(":/corrupted.png"));
    return state == LoadState::UnsupportedCamera ? pixmapLoader(QStringLiteral(":/unsupported.png")) : QPixmap();
}

void MediaItem::SetStatusPixmapLoader(PixmapLoader loader)
{
    pixmapLoader = std::move(loader);
}

QString MediaItem::GetRefusedKind() const
{
    const std::shared_lock lock(m_mutex);
    return m_refusedKind;
}

void MediaItem::SetRefusedKind(const QString& kind)
{
    const std::lock_guard lock(m_mutex);
    m_refusedKind = kind;
}

QString MediaItem::GetStatusMessage() const
{
    switch (m_loadState) {
    case LoadState::Corrupt:
        // A file that is missing, cannot be opened, or holds another kind of picture than its name says, is not
        // damaged.
        if (GetRefusedKind().isEmpty()) {
            if (const QString reason = WhyFileIsUnreadable(m_path); !reason.isEmpty())
                return QObject::tr("Cannot read %1: %2.").arg(m_displayName, reason);
            if (const QString format = OtherFormatOfContent(m_path); !format.isEmpty())
                return QObject::tr("Cannot read %1: it is a %2 file under the name of another kind.")
                    .arg(m_displayName, format);
        }
        return QObject::tr("%1 is corrupt.").arg(m_displayName);
    case LoadState::Invalid:
        return QObject::tr("%1 is invalid.").arg(m_displayName);
    case LoadState::UnsupportedCamera:
        break;
    default:
        return {};
    }

    // Make "Acme" with model "X1" gives "Acme X1", while the model "ACME X1" stays as it is. An
    // empty make is contained in any text, so nothing is put in front.
    QString camera = GetCameraModel();
    if (camera.isEmpty())
        camera = QObject::tr("<unknown>");
    else if (!camera.contains(GetCameraMake(), Qt::CaseInsensitive))
        camera.prepend(GetCameraMake() + ' ');
    return QObject::tr(
               "%1. This camera (%2) is unsupported at the moment. Please contact Orvella to request support for "
               "this camera.")
        .arg(m_displayName, camera);
}

void MediaItemListener::TakeIn(MediaItem& item, uint rowId, const QUuid& uuid)
{
    item.m_rowId = rowId;
    item.m_uuid = uuid;
    item.m_listener = this;
    // Set last: the atomic store publishes the plain fields above to a thread that sees
    // IsInLibrary turn true.
    item.m_inLibrary = true;
}

void MediaItemListener::LetGo(MediaItem& item)
{
    item.m_inLibrary = false;
}

void MediaItem::NotifyChange(ChangeKind kind) const
{
    if (m_rowId != 0 && m_listener)
        m_listener->Changed(m_rowId, kind);
}

QString WhyFileIsUnreadable(const QString& path)
{
    // Tested first, since opening a directory read-only succeeds.
    if (QFileInfo(path).isDir())
        return QObject::tr("it is a folder now");
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a named pipe.
    if (FileDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)))
        return {};
    QString reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty())
        reason[0] = reason[0].toLower();
    return reason;
}

QString OtherFormatOfContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray start = file.read(8);
    const FileType named = FileTypeOfPath(path);
    if (start.startsWith("\xFF\xD8\xFF") && named != FileType::Jpeg)
        return "JPEG";
    if (start.startsWith("\x89PNG\r\n\x1A\n") && named != FileType::Png)
        return "PNG";
    // QByteArrayLiteral keeps the zero byte in the middle; a plain C string would end after "MM".
    // TIFF content under other names goes unreported, as raw files have it too.
    if ((start.startsWith("II*") || start.startsWith(QByteArrayLiteral("MM\0*"))) &&
        (named == FileType::Jpeg || named == FileType::Png))
        return "TIFF";
    return {};
}
