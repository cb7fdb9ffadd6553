/*
 * Turns a left press into a jump of the handle followed by an ordinary Qt drag, and paints the
 * slider in layers so that its marks lie between groove and handle. The press is announced, the
 * value set, and then a press moved onto the handle goes to `QSlider`, which does the dragging.
 */
#include "UILib/widgets/inputs/CustomSlider.h"

#include "UILib/widgets/inputs/TickedSlider.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QStylePainter>

CustomSlider::CustomSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent)
{
    setFocusPolicy(Qt::NoFocus);
    setTickPosition(TicksAbove);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
}

int CustomSlider::ValueAt(QPoint point) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    QSize handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).size();
    // A vertical slider is flipped along its diagonal, so that the sums below need only x and
    // width.
    if (orientation() == Qt::Vertical) {
        groove = QRect(groove.topLeft().transposed(), groove.size().transposed());
        handle.transpose();
        point = point.transposed();
    }
    // The handle's centre stays half a handle inside each end of the groove. With a groove from 0
    // to 99 and a handle 10 wide, `start` is 5 and `span` 89, so x = 5 and x = 94 give the two
    // ends of the range.
    const int start = groove.left() + handle.width() / 2;
    const int span = groove.right() - handle.width() / 2 - start;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), point.x() - start, span, option.upsideDown);
}

void CustomSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    emit mouseWentDown();
    setValue(ValueAt(event->pos()));

    // With few positions the handle may stop short of the pointer, where a press would page instead of drag.
    QStyleOptionSlider option;
    // Filled after `setValue`, so that the rectangle is that of the handle's new place.
    initStyleOption(&option);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QPoint onHandle(qBound(handle.left(), event->x(), handle.right()),
                          qBound(handle.top(), event->y(), handle.bottom()));
    QMouseEvent press(event->type(), onHandle, event->button(), event->buttons(), event->modifiers());
    QSlider::mousePressEvent(&press);
}

void CustomSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // `buttons()` no longer holds the button just released. Listeners run before `QSlider` ends
    // the drag, so `isSliderDown()` is still true for them.
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        emit mouseWasReleased();
        emit AddUndoStep();
    }
    QSlider::mouseReleaseEvent(event);
}

// The base class would treat this as another press, so it is not called and the handle stays put.
// The release that follows still emits its signals.
void CustomSlider::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doubleClicked();
}

void CustomSlider::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

void CustomSlider::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.activeSubControls = isSliderDown() || underMouse() ? QStyle::SC_SliderHandle : QStyle::SC_None;

    option.subControls = QStyle::SC_SliderGroove;
    painter.drawComplexControl(QStyle::CC_Slider, option);
    if (minimum() + maximum() == 0) {
        painter.setPen(Qt::black);
        painter.drawLine(width() / 2, 3, width() / 2, height() / 2 - 5);
    }
    DrawTickMarks(*this, option, painter); // Under the handle.
    option.subControls = QStyle::SC_SliderHandle;
    painter.drawComplexControl(QStyle::CC_Slider, option);
}
