/*
 * Converts pointer positions to angles and angles to a drawing, but does not join the two: a drag
 * only announces its angle, and the needle moves when `SetAngle` is called.
 */
#include "UILib/widgets/inputs/RotationCanvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace {

constexpr int kSize = 55;
constexpr int kRoundMargin = 10;
constexpr int kQuarterMargin = 12;
constexpr double kLargeKnob = 8;
constexpr double kSmallKnob = 7;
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
    // The quarter's corner is at the lower left, (12, 42) in the square of 55 pixels; the round
    // dial turns about (27, 27).
    const QPoint pivot =
        m_shape == DialShape::Round ? rect().center() : QPoint(kQuarterMargin, height() - 1 - kQuarterMargin);
    const QPoint offset = position - pivot;
    // The pivot itself has no direction and is skipped. Negating x and adding half a turn makes
    // the angle grow counter-clockwise from the right: straight up gives 90, left 180. The cast
    // drops the fraction, so exactly right gives 359, not 0.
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
    // The first release ends the drag and clears the flag, so a drag yields one undo step. The
    // final angle is announced before it.
    if (!std::exchange(m_dragging, false))
        return;
    UpdateFromPointer(event->pos());
    emit sendUndoStep();
}

void RotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool enabled = !parentWidget() || parentWidget()->isEnabled();
    painter.setPen(QPen(QColor(enabled ? "#e0e0e0" : "#999999"), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    const bool round = m_shape == DialShape::Round;
    const QPointF pivot =
        round ? QPointF(width() / 2.0, height() / 2.0) : QPointF(kQuarterMargin, height() - kQuarterMargin);
    const QSizeF radii = round ? QSizeF(width() / 2 - kRoundMargin, width() / 2 - kRoundMargin)
                               : QSizeF(width() - 2 * kQuarterMargin, height() - 2 * kQuarterMargin);
    // The box encloses the full circle for the quarter too, since `drawPie` cuts its slice from
    // that.
    const QRectF bounds(pivot - QPointF(radii.width(), radii.height()), radii * 2);
    if (round)
        painter.drawEllipse(bounds);
    else
        painter.drawPie(bounds, 0, 90 * 16);

    // Screen y grows downwards, hence the minus: 90 degrees gives (0, -1), which points up.
    const double direction = -qDegreesToRadians(double(m_angle));
    const QPointF tip = pivot + QPointF(std::cos(direction), std::sin(direction)) * radii.width();
    painter.drawLine(pivot, tip);
    // A knob at the end: the larger circle, then the smaller one over it, with the same pen.
    painter.setBrush(Qt::black);
    for (const double knob : {kLargeKnob, kSmallKnob})
        painter.drawEllipse(QRectF(tip - QPointF(knob / 2, knob / 2), QSizeF(knob, knob)));
}
