#include "UILib/widgets/color/OVColorShowLabel.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor DraggedColor(const QDropEvent& event)
{
    return event.mimeData()->colorData().value<QColor>();
}

} // namespace

OVColorShowLabel::OVColorShowLabel(const QColor& startingColor, QWidget* parent)
    : QFrame(parent), m_newColor(startingColor), m_startingColor(startingColor)
{
    setFrameStyle(Panel | Sunken);
    setFixedSize(60, 60);
    setAcceptDrops(true);
}

void OVColorShowLabel::SetNewColor(const QColor& color)
{
    m_newColor = color;
    update();
}

QRect OVColorShowLabel::LowerHalf() const
{
    return contentsRect().adjusted(0, contentsRect().height() / 2, 0, 0);
}

void OVColorShowLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    painter.fillRect(contentsRect(), m_newColor);
    painter.fillRect(LowerHalf(), m_startingColor);
}

void OVColorShowLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressPosition = event->pos();
}

void OVColorShowLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressPosition || (event->pos() - *m_pressPosition).manhattanLength() <= QApplication::startDragDistance())
        return;
    m_pressPosition.reset();

    QPixmap picture(30, 20);
    picture.fill(m_newColor);
    QPainter(&picture).drawRect(picture.rect().adjusted(0, 0, -1, -1));

    auto* mimeData = new QMimeData;
    mimeData->setColorData(m_newColor);
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->setPixmap(picture);
    drag->exec(Qt::CopyAction);
}

void OVColorShowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (std::exchange(m_pressPosition, std::nullopt) && LowerHalf().contains(event->pos()))
        emit colorReverted();
}

void OVColorShowLabel::dragEnterEvent(QDragEnterEvent* event)
{
    event->setAccepted(DraggedColor(*event).isValid());
}

void OVColorShowLabel::dropEvent(QDropEvent* event)
{
    const QColor color = DraggedColor(*event);
    event->setAccepted(color.isValid());
    if (color.isValid())
        emit colorDropped(color.rgb());
}
