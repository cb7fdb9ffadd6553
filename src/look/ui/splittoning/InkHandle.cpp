#include "look/ui/splittoning/InkHandle.h"

#include "UILib/widgets/theme/HiDpi.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

InkHandle::InkHandle(QWidget* parent) : QWidget(parent)
{
    setToolTip(tr("Click on one of the two ink cartridges to change color and strength. Click and drag to change "
                  "position."));
    SetSelected(false);
}

void InkHandle::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void InkHandle::SetSelected(bool selected)
{
    const QString name = selected ? ":/icons/ink_selected" : ":/icons/ink";
    m_outline = LoadHiDpiPixmap(name + ".png");
    m_mask = LoadHiDpiPixmap(name + "-mask.png");
    setFixedSize(m_outline.size() / m_outline.devicePixelRatio());
    // Presses outside the outline go to the bar.
    setMask(QBitmap(m_mask.mask().scaled(size())));
    update();
}

void InkHandle::mouseMoveEvent(QMouseEvent* event)
{
    emit dragged(mapToParent(event->pos()).x());
}

void InkHandle::paintEvent(QPaintEvent*)
{
    // The widget's mask cuts the outline; the colour shows through the clear parts of the picture.
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    painter.drawPixmap(0, 0, m_outline);
}
