/*
 * Passes zoom and display commands on to the scene that the view holds, and offers dropped files
 * to the window's session. The commands need a scene to be set; only the resize handler copes
 * without one. Each step of a drag and the drop itself go through the same test, which accepts or
 * ignores the event.
 */
#include "UILib/scene/MainView.h"

#include "FrameworkLib/product/HostKind.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/WindowSessionLink.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {

bool AcceptFiles(QDropEvent& event)
{
    if (CurrentHostKind() == HostKind::Standalone && event.mimeData()->hasUrls())
        event.acceptProposedAction();
    else
        event.ignore();
    return event.isAccepted();
}

} // namespace

MainView::MainView(QWidget* parent, const WindowSessionLink& session) : QGraphicsView(parent), m_session(session)
{
    setFrameShape(NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

MainScene& MainView::Scene() const
{
    // An unchecked cast: the view must hold a scene, and it must be a `MainScene`.
    return static_cast<MainScene&>(*scene());
}

void MainView::ZoomIn()
{
    Scene().ZoomIn();
}

void MainView::ZoomOut()
{
    Scene().ZoomOut();
}

void MainView::ZoomFit()
{
    Scene().ZoomToFit();
}

void MainView::ZoomOneToOne()
{
    Scene().ZoomOneToOne();
}

void MainView::ZoomGrid()
{
    Scene().ZoomGrid();
}

void MainView::setZoomLevel(double scale)
{
    Scene().SetZoomLevel(true, scale);
}

void MainView::setShowOriginal(bool show)
{
    Scene().setShowOriginal(show);
}

void MainView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // `MainWidget` makes the view before its scene, so the view can exist without one.
    if (scene())
        Scene().OnViewResized();
}

void MainView::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptFiles(*event);
}

void MainView::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptFiles(*event);
}

void MainView::dropEvent(QDropEvent* event)
{
    // `AcceptFiles` comes first in the condition, so that the event is answered even when there is
    // no window.
    if (IWindowSession* window = m_session.Window(); AcceptFiles(*event) && window)
        window->urlsDropped(event->mimeData()->urls());
}
