#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QGraphicsItem>

class QGraphicsTextItem;

/// The header above a folder's images in the grid: the folder's path, as light grey text.
class FolderItem : public QGraphicsItem {
public:
    /// A folder without a path gives an empty header.
    FolderItem(MediaItemPtr folder, QGraphicsItem* parent);

    const MediaItemPtr& Folder() const { return m_folder; }

    QRectF boundingRect() const override;
    /// The text item draws the text.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    MediaItemPtr m_folder;
    QGraphicsTextItem* m_text;
};
