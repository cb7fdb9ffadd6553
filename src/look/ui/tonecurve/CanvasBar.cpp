/*
 * Paints an axis ramp in the orientation that all bars share through one file-level flag.
 * Releasing a mouse button turns the flag over and emits clicked; repainting is left to the
 * receiver.
 */
#include "look/ui/tonecurve/CanvasBar.h"

#include <QPainter>

namespace {

bool flipped = false;

} // namespace

CanvasBar::CanvasBar(QWidget* parent) : QWidget(parent)
{
    flipped = false;
}

bool CanvasBar::IsFlipped()
{
    return flipped;
}

void CanvasBar::mouseReleaseEvent(QMouseEvent*)
{
    flipped = !flipped;
    emit clicked();
}

void CanvasBar::paintEvent(QPaintEvent*)
{
    QLinearGradient ramp = width() > height() ? QLinearGradient(0, 0, width(), 0) : QLinearGradient(0, height(), 0, 0);
    ramp.setColorAt(0, flipped ? Qt::white : Qt::black);
    ramp.setColorAt(1, flipped ? Qt::black : Qt::white);

    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(ramp);
    // Qt draws the outline one pixel past the given width and height, hence the shrinking.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
