#include "UILib/presets/browser/SettingsView.h"

#include "FrameworkLib/product/HostKind.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/widgets/WindowSessionLink.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>

SettingsView::SettingsView(SettingsScene& scene) : QGraphicsView(&scene), m_scene(scene)
{
    setStyleSheet("QGraphicsView{background-color:#292929; }");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportUpdateMode(FullViewportUpdate);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, &scene, &SettingsScene::viewScrolled);
}

void SettingsView::resizeEvent(QResizeEvent* event)
{
    // The scroll bar's room is always left free, so that its coming and going never resizes the thumbnails.
    QGraphicsView::resizeEvent(event);
    m_scene.SetViewWidth(width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - 1);
}

void SettingsView::leaveEvent(QEvent* event)
{
    m_scene.EndHoverPreview();
    QGraphicsView::leaveEvent(event);
}

void SettingsView::keyPressEvent(QKeyEvent* event)
{
    // Held arrow keys neither move the selection nor scroll away from it.
    if (!event->isAutoRepeat() || event->key() < Qt::Key_Left || event->key() > Qt::Key_Down)
        QGraphicsView::keyPressEvent(event);
}

bool SettingsView::AcceptFiles(QDropEvent& event, bool anywhere) const
{
    // Over a category, its presets included, and not on the empty room below them. Entering is accepted anywhere,
    // for otherwise the view would hear nothing more of the drag.
    event.setAccepted(event.mimeData()->hasUrls() && CurrentHostKind() == HostKind::Standalone &&
                      (anywhere || itemAt(event.pos()) != nullptr));
    event.setDropAction(Qt::CopyAction);
    return event.isAccepted();
}

void SettingsView::dragEnterEvent(QDragEnterEvent* event)
{
    AcceptFiles(*event, true);
}

void SettingsView::dragMoveEvent(QDragMoveEvent* event)
{
    AcceptFiles(*event);
}

void SettingsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept(); // The scene never heard of the drag.
}

void SettingsView::dropEvent(QDropEvent* event)
{
    if (IWindowSession* session = m_scene.Session().Window(); session && AcceptFiles(*event))
        session->urlsDropped(event->mimeData()->urls());
}
