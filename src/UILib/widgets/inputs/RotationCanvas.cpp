#include "UILib/widgets/inputs/RotationCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int kSize = 55;
constexpr int kRoundMargin = 10;
constexpr int kQuarterMargin = 12;
constexpr double kKnobRadius = 3.5;
/// A little more than pi, which keeps every direction below 360 degrees.
constexpr double kHalfTurn = 3.141592654;

} // namespace

RotationCanvas::RotationCanvas(DialShape shape, QWidget* parent) : QWidget(parent), m_shape(shape)
{
    setFixedSize(kSize, kSize);
}

void RotationCanvas::SetAngle(int degrees)
{
    m_angle = degrees;
    update();
}

void RotationCanvas::UpdateFromPointer(QPoint position)
{
    const QPoint pivot =
        m_shape == DialShape::Round ? rect().center() : QPoint(kQuarterMargin, height() - 1 - kQuarterMargin);
    const QPoint offset = position - pivot;
    if (!offset.isNull())
        emit newRotation(static_cast<int>((std::atan2(offset.y(), -offset.x()) + kHalfTurn) * 180 / kHalfTurn));
}

void RotationCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        event->ignore();
        return;
    }
    m_dragging = true;
    UpdateFromPointer(event->pos());
}

void RotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging)
        UpdateFromPointer(event->pos());
}

void RotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!std::exchange(m_dragging, false))
        return;
    UpdateFromPointer(event->pos());
    emit sendUndoStep();
}

void RotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));

    const bool round = m_shape == DialShape::Round;
    const QPointF pivot = round ? QRectF(rect()).center() : QPointF(kQuarterMargin, height() - kQuarterMargin);
    const double radius = round ? width() / 2 - kRoundMargin : width() - 2 * kQuarterMargin;
    const QRectF circle(pivot - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    if (round)
        painter.drawEllipse(circle);
    else
        painter.drawPie(circle, 0, 90 * 16);

    const double direction = -qDegreesToRadians(double(m_angle));
    const QPointF tip = pivot + QPointF(std::cos(direction), std::sin(direction)) * radius;
    painter.drawLine(pivot, tip);
    painter.setBrush(Qt::black);
    painter.drawEllipse(tip, kKnobRadius, kKnobRadius);
}
