#pragma once

#include "UILib/crop/geometry/CropDrag.h"

#include <QCursor>
#include <QGraphicsObject>

#include <optional>

/// The crop's frame over the preview, and what the pointer does to it. Its coordinates are view pixels from the centre
/// of the frame, which it shows upright.
class CropOverlay : public QGraphicsObject {
    Q_OBJECT

public:
    struct Layout {
        CropFrame frame;
        QSize image;
        double scale = 1; ///< View pixels per image pixel.
        QRectF area;      ///< The preview's.
    };

    /// `parent` must ignore transformations.
    explicit CropOverlay(QGraphicsItem* parent);

    void SetLayout(const Layout& layout);
    /// Width over height, in either orientation; none leaves the shape free.
    void SetKeptRatio(std::optional<double> ratio) { m_keptRatio = ratio; }
    /// Shows the fine grid, as a drag that rotates does by itself.
    void ShowRotationGuides(bool show);
    /// While on, a drag draws a line that is to become level or upright.
    void SetStraightening(bool on);
    void AbortDrag();
    /// The frame at the press of a drag that turns it; none for any other drag.
    std::optional<CropFrame> TurnedFrame() const;

    QRectF boundingRect() const override { return m_layout.area; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void Dragged(const CropFrame& frame);
    /// A drag that moved the frame as a whole has ended.
    void Moved();
    void Straightened(double angle);
    void DoubleClicked();

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    CropHandle HandleAt(QPointF position) const;
    bool IsDragging(CropHandle handle) const { return m_drag && m_drag->Handle() == handle; }
    void ShowCursor(CropHandle handle, QPointF position);
    void PaintShading(QPainter& painter, const QRectF& frame) const;

    Layout m_layout;
    std::optional<double> m_keptRatio;
    bool m_showsGuides = false;
    bool m_straightening = false;
    std::optional<QLineF> m_straightenLine;
    std::optional<CropDrag> m_drag;
    std::array<QCursor, 4> m_rotateCursors; ///< For below the frame, right of it, above it and left of it.
};
