/*
 * Scrolls on each wheel event except those it ignores for the parent.
 */
#include "UILib/window/TabWidget.h"

#include <QWheelEvent>

void TabWidget::wheelEvent(QWheelEvent* event)
{
    if (!m_wheelEnabled && event->angleDelta().y() == 1) {
        event->ignore();
        return;
    }
    QScrollArea::wheelEvent(event);
}
