#pragma once

#include "FrameworkLib/library/FolderMediaItem.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/tasks/OVThread.h"

#include <QHash>

#include <map>

class ItemDispatcher;

/// The media library of this run. Thread-safe; lists come in the order of adding. The changes of its items go out as
/// notices of the item dispatcher.
///
/// The library lives in memory only. The store is a background task by its kind, one that would keep a copy of the
/// items on disk; nothing registers or starts it.
class DBManager : public OVThread, private MediaItemListener {
    Q_OBJECT

public:
    /// The application's library, made at the first call, with the application's dispatcher.
    static DBManager* Instance();

    explicit DBManager(ItemDispatcher& notices) : m_notices(notices) {}

    /// Nothing is kept on disk, so there is nothing to do.
    void process() override {}

    /// Gives the item its row id and UUID. Several items may have the same path.
    void AddItem(const MediaItemPtr& item);

    /// Adds the items as children of a folder that is in the library.
    void AddItems(const FolderMediaItemPtr& parent, const MediaList& items);

    /// The folder item of a directory, which is added when there is none; `created` tells which.
    FolderMediaItemPtr GetOrAddFolderItem(const QString& path, bool& created);

    MediaItemPtr GetItemByRowId(uint rowId) const;

    /// A `maxCount` of 0 means all.
    MediaList GetItems(ItemType mask, int maxCount = 0) const;

    /// `path` must be in the form that QDir::cleanPath gives.
    MediaList GetItemsByPath(const QString& path) const;

    /// Null also when the directory no longer exists.
    FolderMediaItemPtr GetFolderItem(const QString& path) const;

    /// Whoever holds the item can go on using it, but it sends no more notices.
    void RemoveItem(const MediaItemPtr& item) { RemoveItemByRowId(item->RowId()); }
    void RemoveItemByRowId(uint rowId);

signals:
    /// The item's shown size has changed and its cached images are stale. Emitted on the thread that changed it.
    void cropChanged(uint rowId);

private:
    /// The item's changes reach the listeners of the library: a crop change as `cropChanged`, any change as a notice
    /// that carries the library's own pointer to the item, as long as the item is in the library.
    void CropChanged(uint rowId) override;
    void Changed(uint rowId, ChangeKind kind) override;

    void Insert(const MediaItemPtr& item);
    FolderMediaItemPtr FindFolder(const QString& cleanPath) const;

    ItemDispatcher& m_notices;
    mutable std::shared_mutex m_mutex;
    uint m_nextRowId = 1;
    std::map<uint, MediaItemPtr> m_byRowId;
    QHash<QString, MediaList> m_byPath;
};
