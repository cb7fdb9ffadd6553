#pragma once

#include <QGraphicsObject>

#include <optional>

/// The black edge of a dock or of the film strip. While it is enabled it shows a row of dots and can be dragged.
class ResizeGrip : public QGraphicsObject {
    Q_OBJECT

public:
    static constexpr int kThickness = 7;

    /// `orientation` is the direction in which the grip is long.
    ResizeGrip(Qt::Orientation orientation, QGraphicsItem* parent);

    void SetLength(int length);
    bool IsDragging() const { return m_pressPosition.has_value(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void DragStarted(QPointF scenePosition);
    /// How far across the grip the pointer is from where it was pressed.
    void Dragged(int distance);
    void DragFinished();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool m_horizontal;
    int m_length = 0;
    std::optional<QPointF> m_pressPosition;
};
