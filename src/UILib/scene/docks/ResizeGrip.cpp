#include "UILib/scene/docks/ResizeGrip.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

namespace {

constexpr int kDotCount = 4;
constexpr double kDotRadius = 1.5;
constexpr double kDotPitch = 7;

} // namespace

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
    painter->fillRect(boundingRect(), Qt::black);
    if (!isEnabled())
        return;

    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::darkGray);
    const QPointF step = m_horizontal ? QPointF(kDotPitch, 0) : QPointF(0, kDotPitch);
    for (int dot = 0; dot < kDotCount; ++dot)
        painter->drawEllipse(boundingRect().center() + step * (dot - (kDotCount - 1) / 2.0), kDotRadius, kDotRadius);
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
    const QPointF moved = event->scenePos() - *m_pressPosition;
    emit Dragged(static_cast<int>(m_horizontal ? moved.y() : moved.x()));
}

void ResizeGrip::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && std::exchange(m_pressPosition, std::nullopt))
        emit DragFinished();
}
