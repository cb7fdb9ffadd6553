/*
 * Turns the pointer moves and the release that the capture reports into colours read from the
 * screen.
 */
#include "UILib/widgets/color/Eyedropper.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QColor SampleScreenColor(QPoint position)
{
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        return Qt::black;
    // `grabWindow` counts from the screen's own corner: on a screen that starts at x = 1920, a
    // global x of 2000 becomes 80.
    const QPoint onScreen = position - screen->geometry().topLeft();
    const QImage sample = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
    return sample.isNull() ? QColor(Qt::black) : QColor(sample.pixel(0, 0));
}

Eyedropper::Eyedropper(QObject* parent) : QObject(parent)
{
    connect(&m_capture, &PointerCapture::moved, this, [this](QPoint at) { emit hovered(SampleScreenColor(at)); });
    connect(&m_capture, &PointerCapture::released, this, [this](QPoint at) { emit picked(SampleScreenColor(at)); });
}
