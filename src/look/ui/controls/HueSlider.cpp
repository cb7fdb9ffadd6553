#include "look/ui/controls/HueSlider.h"

#include <QPainter>

namespace {

constexpr int kHues = 360;
/// Between these hues, every channel changes linearly.
constexpr int kSextant = 60;
constexpr double kDisabledOpacity = 0.25;

} // namespace

HueSlider::HueSlider(QWidget* parent) : CustomSlider(Qt::Horizontal, parent)
{
    setRange(0, kHues - 1);
}

void HueSlider::SetColor(const QColor& color)
{
    const QSignalBlocker blocker(this);
    setValue(color.hsvHue());
    m_saturation = color.hsvSaturation();
    m_brightness = color.value();
    update();
}

void HueSlider::paintEvent(QPaintEvent* event)
{
    {
        QLinearGradient hues(0, 0, width(), 0);
        for (int hue = 0; hue <= kHues; hue += kSextant)
            hues.setColorAt(double(hue) / kHues, ColorOfHue(hue % kHues));

        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(isEnabled() ? 1 : kDisabledOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hues);
        painter.drawRoundedRect(QRect(0, height() / 5, width(), height() / 5), 1.5, 1.5);
    }
    CustomSlider::paintEvent(event);
}
