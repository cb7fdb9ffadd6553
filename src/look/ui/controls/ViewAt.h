#pragma once

#include <QApplication>
#include <QGraphicsView>

/// The graphics view whose viewport shows at a global position; null elsewhere, also over a panel that lies on one.
inline QGraphicsView* GraphicsViewAt(QPoint position)
{
    QWidget* widget = QApplication::widgetAt(position);
    auto* view = widget ? qobject_cast<QGraphicsView*>(widget->parentWidget()) : nullptr;
    return view && view->viewport() == widget ? view : nullptr;
}
