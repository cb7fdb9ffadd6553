/*
 * Turns a drag with the left button into distances across a bar, which it also paints. A press
 * stores its scene position, each move reports the whole offset from there, and the release clears
 * it. Receivers must therefore add a distance to the size they had at the press, not to the
 * current one.
 */
#include "UILib/scene/docks/ResizeGrip.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ResizeGrip::ResizeGrip(Qt::Orientation orientation, QGraphicsItem* parent)
    : QGraphicsObject(parent), m_horizontal(orientation == Qt::Horizontal)
{
    setCursor(m_horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void ResizeGrip::SetLength(int length)
{
    if (length == m_length)
        return;
    prepareGeometryChange();
    m_length = length;
}

QRectF ResizeGrip::boundingRect() const
{
    return m_horizontal ? QRectF(0, 0, m_length, kThickness) : QRectF(0, 0, kThickness, m_length);
}

void ResizeGrip::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect = boundingRect();
    painter->fillRect(rect, Qt::black);
    if (!isEnabled())
        return;

    // Dots as large as the grip is thick, less a pixel on either side, 1.5 dots apart along the middle. They are
    // outlined in the painter's own pen.
    const double thickness = m_horizontal ? rect.height() : rect.width();
    const double middle = (m_horizontal ? rect.width() : rect.height()) * 0.5;
    const int dot = static_cast<int>(thickness - 2);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(QBrush(Qt::darkGray, Qt::SolidPattern));
    // On a grip 100 long, the dots are 5 wide and start at 37, 44, 51 and 58; 65 is past the limit
    // of 62.5.
    for (int along = static_cast<int>(middle - dot * 2.5); along <= middle + dot * 2.5;
         along = static_cast<int>(along + dot * 1.5))
        painter->drawEllipse(m_horizontal ? QRect(along, 1, dot, dot) : QRect(1, along, dot, dot));
    painter->setRenderHint(QPainter::Antialiasing, false);
}

void ResizeGrip::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPosition = event->scenePos();
    emit DragStarted(event->scenePos());
}

void ResizeGrip::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_pressPosition)
        return;
    // Scene positions stay comparable while the grip itself moves with the edge it resizes; item
    // positions would not.
    const QPointF moved = event->scenePos() - *m_pressPosition;
    emit Dragged(static_cast<int>(m_horizontal ? moved.y() : moved.x()));
}

void ResizeGrip::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The position is cleared before the signal, so IsDragging is already false for its receivers.
    if (event->button() == Qt::LeftButton && std::exchange(m_pressPosition, std::nullopt))
        emit DragFinished();
}
