#include "UILib/widgets/inputs/TickedSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

constexpr int kTickLength = 4;
constexpr int kGapBelowGroove = 3;

} // namespace

TickedSlider::TickedSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setMinimumHeight(minimumSizeHint().height() + kGapBelowGroove + kTickLength);
}

void TickedSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (!(tickPosition() & TicksBelow) || tickInterval() <= 0 || maximum() <= minimum())
        return;

    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's centre travels over the groove less half the handle at either end.
    const int span = groove.width() - handle.width();
    const int top = groove.bottom() + kGapBelowGroove + 1;

    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int value = minimum(); value <= maximum(); value += tickInterval()) {
        const int x = groove.left() + handle.width() / 2 +
                      QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, invertedAppearance());
        painter.drawLine(x, top, x, top + kTickLength - 1);
    }
}
