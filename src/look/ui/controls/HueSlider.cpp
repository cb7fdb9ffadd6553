/*
 * Draws a hue strip under an ordinary slider. The strip is an image one pixel high that is
 * refilled when the saturation or brightness changes and stretched to the width when painted.
 */
#include "look/ui/controls/HueSlider.h"

#include <QPainter>

namespace {

constexpr int kHues = 360;

} // namespace

HueSlider::HueSlider(Qt::Orientation orientation, QWidget* parent)
    : CustomSlider(orientation, parent), m_gradient(kHues, 1, QImage::Format_RGB32)
{
    setRange(0, kHues - 1);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    RebuildGradient();
}

void HueSlider::SetColor(const QColor& color)
{
    // Without this, showing a colour would come back to the owner as a user's edit.
    const QSignalBlocker blocker(this);
    // A grey has hue -1, which the range turns into 0.
    setValue(color.hsvHue());
    m_saturation = color.hsvSaturation();
    m_brightness = color.value();
    RebuildGradient();
    update();
}

void HueSlider::RebuildGradient()
{
    for (int hue = 0; hue < kHues; ++hue)
        m_gradient.setPixel(hue, 0, ColorOfHue(hue).rgb());
}

void HueSlider::paintEvent(QPaintEvent* event)
{
    {
        // The strip covers about the second fifth of the height, under the groove and the handle.
        const int top = int(0.2 * height());
        // At height 20, top is 4 and the inset is -12, so the strip is 20 - 12 - 4 = 4 pixels
        // high.
        const int bottomInset = int(-0.6 * height());
        // Must be gone before the base class paints, as a widget takes one active painter at a
        // time.
        QPainter painter(this);
        painter.drawImage(QRect(0, top, width(), height() + bottomInset - top), m_gradient);
    }
    CustomSlider::paintEvent(event);
}
