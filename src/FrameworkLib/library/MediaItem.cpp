#include "FrameworkLib/library/MediaItem.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/render/EffectiveCrop.h"

#include <QFileInfo>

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

/// One change, however many values it touches: no reader sees half of it, and it sends one notice.
template <typename Edit>
void MediaItem::EditParams(Edit edit)
{
    std::unique_lock lock(m_mutex);
    const auto cropBefore = EffectiveCrop(m_params);
    edit(m_params);
    const bool cropChanged = EffectiveCrop(m_params) != cropBefore;
    lock.unlock();

    if (cropChanged && m_rowId != 0)
        emit DBManager::Instance()->cropChanged(m_rowId);
    NotifyChange(ChangeKind::RenderParams);
}

void MediaItem::SetRenderParams(const MediaParams& parameters, bool replace)
{
    EditParams([&](MediaParams& own) {
        if (replace)
            own.Clear();
        own.MergeFrom(parameters);
    });
}

void MediaItem::SetValue(FourCC key, const QVariant& value)
{
    if (ParameterRegistry::IsRegistered(key)) {
        EditParams([&](MediaParams& own) { own.SetValue(key, value); });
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

void MediaItem::RemoveValue(FourCC key)
{
    if (key == Key::CropAndRotation || key == Key::EnableCropAndRotate) {
        return EditParams([&](MediaParams& own) {
            own.Remove(key);
            own.Remove(Key::EnableCropAndRotate);
        });
    }
    const std::lock_guard lock(m_mutex);
    m_params.Remove(key);
}

QString MediaItem::GetStatusPixmapPath() const
{
    const LoadState state = m_loadState;
    if (state == LoadState::Invalid || state == LoadState::Corrupt)
        return QStringLiteral(":/corrupted.png");
    return state == LoadState::UnsupportedCamera ? QStringLiteral(":/unsupported.png") : QString();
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
        if (const QString kind = GetRefusedKind(); !kind.isEmpty())
            return QObject::tr("%1 cannot be opened: %2 are not supported.").arg(m_displayName, kind);
        return QObject::tr("%1 is corrupt.").arg(m_displayName);
    case LoadState::Invalid:
        return QObject::tr("%1 is invalid.").arg(m_displayName);
    case LoadState::UnsupportedCamera:
        break;
    default:
        return {};
    }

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

void MediaItem::NotifyChange(ChangeKind kind) const
{
    if (m_rowId == 0)
        return;
    if (const MediaItemPtr self = DBManager::Instance()->GetItemByRowId(m_rowId))
        ItemDispatcher::Instance()->Dispatch(kind, self);
}
