#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QSet>

/// An item that contains others. It does not keep them alive: the library does.
class MediaCollection : public MediaItem {
public:
    using MediaItem::MediaItem;

    void AddChild(const MediaItemPtr& child);
    void RemoveChild(const MediaItemPtr& child);

    /// In the order in which they were added, less those that have left the library.
    MediaList GetChildren(ItemType mask = ItemType::All) const override;

private:
    struct Child {
        uint rowId;
        std::weak_ptr<MediaItem> item;
    };

    QList<Child> m_children;
    QSet<uint> m_childSet;
};

class FolderMediaItem : public MediaCollection {
public:
    explicit FolderMediaItem(const QString& path) : MediaCollection(ItemType::Folder) { SetPath(path); }
};

using FolderMediaItemPtr = std::shared_ptr<FolderMediaItem>;

Q_DECLARE_METATYPE(FolderMediaItemPtr)
