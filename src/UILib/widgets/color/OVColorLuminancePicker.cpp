/*
 * Paints the strip from a cached pixmap, one colour to a row, and turns a mouse height into a
 * value. A press or drag ends in `SetFromY`, which emits the dominant value for the field and the
 * whole colour for the shower. Values set from outside drop the pixmap and repaint. A hue is kept
 * on the strip's 0..255 scale and turned into degrees where a colour is made or the value is sent
 * out.
 */
#include "UILib/widgets/color/OVColorLuminancePicker.h"

#include "UILib/widgets/color/ColorComponents.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

/// The strip runs between margins of 6 pixels at the top and 7 at the bottom.
constexpr int kTopMargin = 6;
constexpr int kMargins = 13;

// Rounds to the nearest degree: 100 gives 141, and 255 gives the full 360.
int Degrees(int value)
{
    return static_cast<int>(std::floor(value * 360 / 255.0 + 0.5));
}

} // namespace

OVColorLuminancePicker::OVColorLuminancePicker(QWidget* parent) : QWidget(parent) {}

OVColorLuminancePicker::~OVColorLuminancePicker() = default;

int OVColorLuminancePicker::ValueAt(int y) const
{
    // At least 1, for a widget squeezed below its margins.
    const int travel = std::max(height() - kMargins, 1);
    // At a height of 300 the travel is 287: y = 6 gives 255, y = 150 gives 128 and y = 293 gives
    // 0. Above the margin the result is held at 255; below the travel it turns negative, and
    // `SetFromY` raises it to 0.
    return std::min(255 - (y * 255 - 255 * kTopMargin) / travel, 255);
}

QColor OVColorLuminancePicker::ColorForValue(int value) const
{
    using enum DominantComponentId;
    const auto f1 = static_cast<int>(m_first.value);
    const auto f2 = static_cast<int>(m_second.value);
    return ColorOfComponents(m_dominant, {m_dominant == Hue ? Degrees(value) : value, f1, f2});
}

void OVColorLuminancePicker::setDominantColorComponent(DominantComponentId id)
{
    m_dominant = id;
    if (const auto components = NonDominantComponentsOf(id)) {
        m_first.component = int(components->first);
        m_second.component = int(components->second);
    }
    // The component must be set by now: the dialog's shower answers during this signal, and
    // `setCurrentColor` splits the colour by `m_dominant`.
    emit needCurrentColor();
    DropPixmap();
    update();
}

void OVColorLuminancePicker::setDominantValue(int value)
{
    if (value == m_value)
        return;
    m_value = std::clamp(value, 0, 255);
    DropPixmap();
    update();
}

void OVColorLuminancePicker::setNonDominantComponentValues(OVColorComponentValue first, OVColorComponentValue second)
{
    m_first = first;
    m_second = second;
    DropPixmap();
    update();
    // The field knows only its two components; with the strip's value added, its pick becomes a
    // whole colour here.
    emit newColor(ColorForValue(m_value));
}

void OVColorLuminancePicker::setCurrentColor(const QColor& color)
{
    using enum DominantComponentId;
    // A hue is taken again from `hueF` to fit the strip's scale: 180 degrees is 0.5, which becomes
    // 128.
    if (auto components = ComponentsOf(color, m_dominant)) {
        // A grey's hue is -1, which puts it at 0.
        if (m_dominant == Hue)
            components->dominant = std::clamp(static_cast<int>(std::floor(color.hueF() * 255 + 0.5)), 0, 255);
        m_value = components->dominant;
        m_first.value = float(components->first);
        m_second.value = float(components->second);
    }
    DropPixmap();
    update();
}

void OVColorLuminancePicker::SetFromY(int y)
{
    const int value = ValueAt(y);
    if (value != m_value) {
        m_value = std::max(value, 0);
        DropPixmap();
        update();
    }
    // Sent even when the value has not changed. The field keeps a hue in degrees, so 128 leaves as
    // 181.
    emit newDominantValue(m_dominant == DominantComponentId::Hue ? Degrees(m_value) : m_value);
    emit newColor(ColorForValue(m_value));
}

void OVColorLuminancePicker::DropPixmap()
{
    m_pixmap.reset();
}

void OVColorLuminancePicker::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    const QSize size(w - 11, h - 10);
    // The size is compared too, so a resize rebuilds the pixmap without a handler of its own.
    if (!m_pixmap || m_pixmap->size() != size) {
        QImage image(size, QImage::Format_RGB32);
        for (int i = 0; i < size.height(); ++i) {
            // Each row by its own index, not by where it is drawn: the colours sit 6 pixels below their values.
            const int value = ValueAt(i);
            // Hues are drawn at full saturation and brightness, so they stay visible while the
            // current colour is grey or black.
            const QColor color = m_dominant == DominantComponentId::Hue
                                     ? ColorOfComponents(DominantComponentId::Hue, {Degrees(value), 255, 255})
                                     : ColorForValue(value);
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(i)), size.width(), color.rgb());
        }
        m_pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    }

    QPainter painter(this);
    painter.drawPixmap(1, kTopMargin, *m_pixmap);
    qDrawShadePanel(&painter, QRect(0, 4, w - 9, h - 8), palette(), true, 1);

    // Undoes `ValueAt`: at a height of 300, 255 puts the arrow's tip at y = 6 and 0 puts it at y =
    // 293.
    const int markerOffset = (255 - m_value) * (h - kMargins) / 255;
    const QPoint arrow[] = {{w - 9, markerOffset + 6}, {w - 2, markerOffset + 13}, {w - 2, markerOffset - 1}};
    painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, 3, Qt::OddEvenFill);
}

void OVColorLuminancePicker::mousePressEvent(QMouseEvent* event)
{
    SetFromY(static_cast<int>(event->localPos().y()));
}

void OVColorLuminancePicker::mouseMoveEvent(QMouseEvent* event)
{
    // Without mouse tracking, moves arrive only while a button is held, so this is a drag.
    SetFromY(static_cast<int>(event->localPos().y()));
}
