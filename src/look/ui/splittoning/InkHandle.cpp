#include "look/ui/splittoning/InkHandle.h"

#include "UILib/widgets/theme/HiDpi.h"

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
    update();
}

void InkHandle::mouseMoveEvent(QMouseEvent* event)
{
    emit dragged(mapToParent(event->pos()).x());
}

void InkHandle::paintEvent(QPaintEvent*)
{
    // The mask is tinted, not set on the widget, where it would cut a jagged edge.
    QPixmap ink = m_mask;
    {
        QPainter tint(&ink);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(rect(), m_color);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, ink);
    painter.drawPixmap(0, 0, m_outline);
}
