#pragma once

#include <QGraphicsPixmapItem>

#include "FrameworkLib/presets/SettingEntry.h"

#include <QCoreApplication>
#include <QGraphicsItem>
#include <QPixmap>

class SettingsScene;

/// One preset in the browser: its picture with the name below, or the name alone, and its favourite star.
class SettingThumbnail : public QGraphicsItem {
    Q_DECLARE_TR_FUNCTIONS(QObject)

public:
    SettingThumbnail(SettingEntry entry, SettingsScene& scene, QGraphicsItem* grid);

    const SettingEntry& Entry() const { return m_entry; }
    void SetFavorite(bool favorite);

    /// Whether the browser's filter lets it show, even if its category is collapsed.
    bool IsShown() const { return m_shown; }
    void SetShown(bool shown);

    /// Its column, or -1 while it is not shown.
    int Column() const { return IsShown() ? m_column : -1; }
    void Place(QPoint position, int column, bool isLast);

    /// The picture, or the row of the list, in the item's coordinates.
    QRectF Face() const { return {{}, m_faceSize}; }
    /// Where the star stands, in the item's coordinates: it keeps its size on the screen whatever the grid's scale.
    QRectF StarRect() const;

    /// Places and shows the star and the spinner as the thumbnail's state and its grid's scale have them.
    void UpdateDecorations();
    /// The star of a favourite and the spinner show on an open grid only.
    void GridAnimationEnded();

    /// The size in pixels that the picture was rendered for; invalid while the source image stands in.
    QSize RenderedSize() const { return m_renderedSize; }
    /// `face` is the size that the picture takes, the display size when it is invalid.
    void ShowRender(const QPixmap& picture, QSize renderedFor, QSizeF face = {});
    void ShowSourceImage() { ShowRender({}, {}); }
    void SetBusy(bool busy);

    QRectF boundingRect() const override { return m_bounds; }
    /// The picture and its name, or the row of the list; the frame around a picture is the grid's.
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    enum class Hover { None, Preset, Star };

    QRectF NameArea() const;
    /// The picture at the display size.
    QRectF Picture() const;
    void SetFaceSize(QSizeF size);
    /// Only the picture previews its preset and offers its menu; in the list, the whole row.
    bool IsOnFace(QPointF position) const;
    bool IsOnStar(QPointF position) const;
    void SetHover(Hover hover);
    void PaintPicture(QPainter& painter, bool selected) const;
    void PaintRow(QPainter& painter, bool selected) const;
    void PaintName(QPainter& painter) const;
    QString StarIcon() const;
    bool IsGridCollapsed() const;

    SettingEntry m_entry;
    SettingsScene& m_scene;
    QSizeF m_faceSize;
    QRectF m_bounds;
    bool m_shown = true;
    int m_column = 0;
    bool m_isLast = false;
    QPixmap m_render;
    QSize m_renderedSize;
    bool m_busy = false;
    Hover m_hover = Hover::None;
    bool m_starShown = false;
    /// Children that ignore the grid's scale; the spinner only while a render is awaited.
    QGraphicsPixmapItem* m_star;
    QGraphicsPixmapItem* m_spinner = nullptr;
};
