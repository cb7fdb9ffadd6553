/*
 * Sits as an event filter on the application during a capture, turning moves and the release into
 * signals and swallowing presses.
 */
#include "UILib/widgets/inputs/PointerCapture.h"

#include <QGuiApplication>
#include <QMouseEvent>

void PointerCapture::Begin(const QCursor& cursor)
{
    // The flag keeps the calls paired: a second override cursor would outlast the single restore
    // in `End`.
    if (std::exchange(m_active, true))
        return;
    qGuiApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(cursor);
}

void PointerCapture::End()
{
    if (!std::exchange(m_active, false))
        return;
    qGuiApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

bool PointerCapture::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        emit moved(static_cast<QMouseEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease:
        // Ended first, so that a listener can begin a new capture at once.
        End();
        emit released(static_cast<QMouseEvent*>(event)->globalPos());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
