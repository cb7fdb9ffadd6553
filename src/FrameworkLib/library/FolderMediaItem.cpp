#include "FrameworkLib/library/FolderMediaItem.h"

#include "FrameworkLib/library/DBManager.h"

#include <mutex>

void MediaCollection::AddChild(const MediaItemPtr& child)
{
    const std::lock_guard lock(m_mutex);
    if (!m_childSet.contains(child->RowId())) {
        m_childSet << child->RowId();
        m_children << child->RowId();
    }
}

void MediaCollection::RemoveChild(const MediaItemPtr& child)
{
    const std::lock_guard lock(m_mutex);
    if (m_childSet.remove(child->RowId()))
        m_children.removeOne(child->RowId());
}

MediaList MediaCollection::GetChildren(ItemType mask) const
{
    std::shared_lock lock(m_mutex);
    const QList<uint> rowIds = m_children;
    lock.unlock();

    MediaList children;
    for (const uint rowId : rowIds) {
        if (const MediaItemPtr child = DBManager::Instance()->GetItemByRowId(rowId); child && child->IsOfType(mask))
            children << child;
    }
    return children;
}
