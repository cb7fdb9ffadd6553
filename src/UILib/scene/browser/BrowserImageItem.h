#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QGraphicsItem>
#include <QPixmap>

/// One square of the browser: an image's thumbnail on a grey that tells whether it is selected.
class BrowserImageItem : public QGraphicsItem {
public:
    enum class Mark { None, Selected, Current };

    BrowserImageItem(MediaItemPtr item, QGraphicsItem* parent);

    const MediaItemPtr& Item() const { return m_item; }

    /// A new size makes the cell dirty; the old thumbnail is stretched meanwhile.
    void SetCellSize(int size);
    /// The room for the thumbnail, in device pixels.
    QSize ThumbArea() const;

    void SetMark(Mark mark);

    /// A preliminary thumbnail is a raw file's embedded preview, without the look.
    void SetThumbnail(const QPixmap& pixmap, bool preliminary);
    /// Shows, in place of a thumbnail, that the file cannot be read.
    void ShowStatus();
    /// Back to the placeholder, until a thumbnail is asked for again.
    void ReleaseThumbnail();
    const QPixmap& Thumbnail() const { return m_thumbnail; }
    bool IsPreliminary() const;

    /// Whether the thumbnail is missing or out of date.
    bool IsDirty() const { return m_dirty; }
    void MarkDirty() { m_dirty = true; }

    /// Where the thumbnail is drawn, in the cell.
    QRectF ThumbnailRect() const;

    /// The point as fractions of the thumbnail; (0, 0) outside it.
    QPointF MapSceneToThumbnail(QPointF scenePoint) const;

    QRectF boundingRect() const override { return QRect(0, 0, m_size, m_size); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void Show(const QPixmap& pixmap, QSizeF largestSize, const QString& toolTip);

    MediaItemPtr m_item;
    int m_size = 0;
    Mark m_mark = Mark::None;
    QPixmap m_thumbnail;
    QSizeF m_largestSize; ///< The thumbnail is not blown up beyond this.
    bool m_dirty = true;
};
