/*
 * Paints tick marks beside the groove of a horizontal slider, where the centre of the handle
 * stands for the marked values. `TickedSlider::paintEvent` lets Qt paint the slider first, then
 * hands its style option to `DrawTickMarks`, which works from the style's groove and handle
 * rectangles. Marks show once the slider has a tick position and a positive interval.
 */
#include "UILib/widgets/inputs/TickedSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr int kTickLength = 4;
constexpr int kGapToGroove = 3;

} // namespace

int TickMarksHeight()
{
    return kGapToGroove + kTickLength;
}

void DrawTickMarks(const QSlider& slider, const QStyleOptionSlider& option, QPainter& painter)
{
    const int interval = slider.tickInterval();
    // An interval of 0 or less would keep the loop below from advancing.
    if (slider.orientation() != Qt::Horizontal || slider.tickPosition() == QSlider::NoTicks || interval <= 0 ||
        slider.maximum() <= slider.minimum())
        return;

    QStyle* style = slider.style();
    const QRect groove = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    // The handle's centre travels over the groove less half the handle at either end.
    const int span = groove.width() - handle.width();
    QList<int> tops;
    if (slider.tickPosition() & QSlider::TicksAbove)
        tops << groove.top() - kGapToGroove - kTickLength;
    // `QRect::bottom()` is the last row inside the groove, hence the extra 1: with a bottom of 20
    // the mark fills rows 24 to 27.
    if (slider.tickPosition() & QSlider::TicksBelow)
        tops << groove.bottom() + kGapToGroove + 1;

    painter.save();
    painter.setPen(
        slider.palette().color(slider.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int value = slider.minimum(); value <= slider.maximum(); value += interval) {
        // A groove from 0, 100 wide, with a handle of 10 leaves a span of 90, so 5 in a range of 0
        // to 10 lands at 5 + 45 = 50.
        const int x = groove.left() + handle.width() / 2 +
                      QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), value, span,
                                                      slider.invertedAppearance());
        for (const int top : tops)
            painter.drawLine(x, top, x, top + kTickLength - 1);
        if (value > slider.maximum() - interval)
            break; // No overflow past the maximum.
    }
    painter.restore();
}

TickedSlider::TickedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setMinimumHeight(minimumSizeHint().height() + TickMarksHeight());
}

void TickedSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    DrawTickMarks(*this, option, painter);
}
