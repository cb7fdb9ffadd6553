/*
 * Finds a widget's desktop window; one embedded in a graphics scene is followed through its proxy
 * to the window of the scene's first view.
 */
#include "UILib/widgets/TopLevelWindow.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>

QWidget* TopLevelWindow(const QWidget* widget)
{
    QWidget* window = widget ? widget->window() : nullptr;
    const QGraphicsProxyWidget* proxy = window ? window->graphicsProxyWidget() : nullptr;
    if (proxy && proxy->scene() && !proxy->scene()->views().isEmpty())
        return proxy->scene()->views().first()->window();
    return window;
}
