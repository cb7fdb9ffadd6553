/*
 * Paints two colours, one above the other, and tells a click from a drag. A press is only
 * remembered: moving beyond the application's drag distance starts a drag of the new colour, while
 * a release before that over the lower half emits `colorReverted`. A dropped colour becomes the
 * new one and is sent out with `colorDropped`.
 */
#include "UILib/widgets/color/OVColorShowLabel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor DraggedColor(const QDropEvent& event)
{
    // Data without a colour gives an invalid `QColor`, which both drop handlers refuse.
    return qvariant_cast<QColor>(event.mimeData()->colorData());
}

} // namespace

OVColorShowLabel::OVColorShowLabel(const OVColor& startingColor, QWidget* parent)
    : QFrame(parent), m_newColor(startingColor), m_startingColor(startingColor)
{
    setFrameStyle(Panel | Sunken);
    setAcceptDrops(true);
}

void OVColorShowLabel::SetNewColor(const OVColor& color)
{
    m_newColor = color;
    update();
}

QRect OVColorShowLabel::LowerHalf() const
{
    const QRect contents = contentsRect();
    const int half = contents.height() / 2;
    return {contents.left(), contents.top() + half, contents.width(), half};
}

void OVColorShowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect lower = LowerHalf();
    painter.fillRect(lower.translated(0, -lower.height()), m_newColor.ToQColor());
    painter.fillRect(lower, m_startingColor.ToQColor());
}

void OVColorShowLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = true;
    m_pressPosition = event->localPos().toPoint();
}

void OVColorShowLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || (event->pos() - m_pressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;

    const QColor color = m_newColor.ToQColor();
    QPixmap picture(30, 20);
    picture.fill(color);
    // The temporary painter is gone at the end of this statement, before the pixmap is used. The
    // outline is drawn one pixel beyond a rectangle's size, hence the -1.
    QPainter(&picture).drawRect(picture.rect().adjusted(0, 0, -1, -1));

    auto* mimeData = new QMimeData;
    mimeData->setColorData(color);
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->setPixmap(picture);
    // Cleared before `exec`, which returns only when the drag is over, so that a drag never counts
    // as a click too.
    m_pressed = false;
    drag->exec(Qt::CopyAction);
}

void OVColorShowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (LowerHalf().contains(event->pos()))
        emit colorReverted(m_startingColor);
}

void OVColorShowLabel::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(DraggedColor(*event).isValid());
}

void OVColorShowLabel::dropEvent(QDropEvent* event)
{
    const QColor color = DraggedColor(*event);
    if (!color.isValid()) {
        event->ignore();
        return;
    }
    // A dragged colour may be held in another model, such as HSV, so it is turned into RGB first.
    m_newColor = OVColor::FromQColor(color.toRgb());
    update();
    emit colorDropped(m_newColor.ToQColor().rgb());
    event->accept();
}
