/*
 * Keeps the children as weak pointers in a list, with a set of their row ids for a quick test for
 * duplicates; both change together under the item's lock.
 */
#include "FrameworkLib/library/FolderMediaItem.h"

#include <algorithm>
#include <mutex>

void MediaCollection::AddChild(const MediaItemPtr& child)
{
    const std::lock_guard lock(m_mutex);
    if (!m_childSet.contains(child->RowId())) {
        m_childSet << child->RowId();
        m_children.append({child->RowId(), child});
    }
}

void MediaCollection::RemoveChild(const MediaItemPtr& child)
{
    const std::lock_guard lock(m_mutex);
    if (m_childSet.remove(child->RowId()))
        m_children.erase(std::ranges::find(m_children, child->RowId(), &Child::rowId));
}

MediaList MediaCollection::GetChildren(ItemType mask) const
{
    // Only the copying needs the lock; the children are then asked without it.
    std::shared_lock lock(m_mutex);
    const QList<Child> held = m_children;
    lock.unlock();

    MediaList children;
    for (const Child& entry : held) {
        if (const MediaItemPtr child = entry.item.lock(); child && child->IsInLibrary() && child->IsOfType(mask))
            children << child;
    }
    return children;
}
