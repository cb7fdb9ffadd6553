#include "UILib/widgets/color/Eyedropper.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

QColor SampleScreenColor(QPoint position)
{
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        return Qt::black;
    const QPoint onScreen = position - screen->geometry().topLeft();
    const QImage sample = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
    return sample.isNull() ? QColor(Qt::black) : QColor(sample.pixel(0, 0));
}

void Eyedropper::Arm(const QCursor& cursor)
{
    if (std::exchange(m_armed, true))
        return;
    qGuiApp->installEventFilter(this);
    QGuiApplication::setOverrideCursor(cursor);
}

void Eyedropper::Disarm()
{
    if (!std::exchange(m_armed, false))
        return;
    qGuiApp->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

bool Eyedropper::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        emit hovered(SampleScreenColor(static_cast<QMouseEvent*>(event)->globalPos()));
        return true;
    case QEvent::MouseButtonRelease:
        Disarm();
        emit picked(SampleScreenColor(static_cast<QMouseEvent*>(event)->globalPos()));
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}
