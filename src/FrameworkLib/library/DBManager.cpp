/*
 * Keeps the items in two indexes, by row id and by cleaned path, which change together under one
 * exclusive lock; lookups share it. Every addition goes through `Insert`, and changes of the items
 * come back through the listener methods, which pass them on.
 */
#include "FrameworkLib/library/DBManager.h"

#include "FrameworkLib/library/ItemDispatcher.h"

#include <QDir>

#include <mutex>

DBManager* DBManager::Instance()
{
    static DBManager library(*ItemDispatcher::Instance());
    return &library;
}

void DBManager::AddItem(const MediaItemPtr& item)
{
    const std::lock_guard lock(m_mutex);
    Insert(item);
}

void DBManager::AddItems(const FolderMediaItemPtr& parent, const MediaList& items)
{
    const std::lock_guard lock(m_mutex);
    for (const MediaItemPtr& item : items) {
        // Must come first: `AddChild` tells children apart by the row id given here.
        Insert(item);
        parent->AddChild(item);
        item->AddParent(parent);
    }
}

FolderMediaItemPtr DBManager::GetOrAddFolderItem(const QString& path, bool& created)
{
    const QString cleanPath = QDir(path).absolutePath();
    // One lock spans search and insertion, so that two threads cannot both add the folder.
    const std::lock_guard lock(m_mutex);
    FolderMediaItemPtr folder = FindFolder(cleanPath);
    created = !folder;
    if (created)
        Insert(folder = std::make_shared<FolderMediaItem>(cleanPath));
    return folder;
}

MediaItemPtr DBManager::GetItemByRowId(uint rowId) const
{
    const std::shared_lock lock(m_mutex);
    const auto entry = m_byRowId.find(rowId);
    return entry == m_byRowId.end() ? nullptr : entry->second;
}

MediaList DBManager::GetItems(ItemType mask, int maxCount) const
{
    const std::shared_lock lock(m_mutex);
    MediaList items;
    // Row ids rise with each insertion, so the map's order is the order of adding.
    for (const auto& [rowId, item] : m_byRowId) {
        if (maxCount > 0 && items.size() == maxCount)
            break;
        if (item->IsOfType(mask))
            items << item;
    }
    return items;
}

MediaList DBManager::GetItemsByPath(const QString& path) const
{
    const std::shared_lock lock(m_mutex);
    return m_byPath.value(path);
}

FolderMediaItemPtr DBManager::GetFolderItem(const QString& path) const
{
    const QDir directory(QDir::cleanPath(path));
    // An empty path would otherwise stand for the current directory. The disk is asked before the
    // lock is taken, so a slow one holds up nobody else.
    if (path.isEmpty() || !directory.exists())
        return nullptr;
    const std::shared_lock lock(m_mutex);
    return FindFolder(directory.absolutePath());
}

void DBManager::RemoveItemByRowId(uint rowId)
{
    const std::lock_guard lock(m_mutex);
    // The extracted node keeps the item alive to the end, even if the library held the last
    // pointer.
    const auto entry = m_byRowId.extract(rowId);
    if (!entry)
        return;
    LetGo(*entry.mapped());

    // Must be the key that `Insert` used.
    const auto sharing = m_byPath.find(QDir::cleanPath(entry.mapped()->Path()));
    sharing->removeOne(entry.mapped());
    if (sharing->isEmpty())
        m_byPath.erase(sharing);
}

void DBManager::CropChanged(uint rowId)
{
    emit cropChanged(rowId);
}

void DBManager::Changed(uint rowId, ChangeKind kind)
{
    // The lookup takes `m_mutex`, so a thread that holds it exclusively must not cause a notice.
    // An item already removed is not found, and its change is dropped.
    if (const MediaItemPtr item = GetItemByRowId(rowId))
        m_notices.Dispatch(kind, item);
}

// The caller holds `m_mutex` exclusively. `TakeIn` precedes the indexing, which reads the row id.
void DBManager::Insert(const MediaItemPtr& item)
{
    TakeIn(*item, m_nextRowId++, QUuid::createUuid());
    m_byRowId[item->RowId()] = item;
    m_byPath[QDir::cleanPath(item->Path())] << item;
}

// The caller holds `m_mutex`. Only the path's first item counts: null when there is none or it is
// no folder.
FolderMediaItemPtr DBManager::FindFolder(const QString& cleanPath) const
{
    return std::dynamic_pointer_cast<FolderMediaItem>(m_byPath.value(cleanPath).value(0));
}
