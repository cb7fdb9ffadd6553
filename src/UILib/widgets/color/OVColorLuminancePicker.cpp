#include "UILib/widgets/color/OVColorLuminancePicker.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>

namespace {

/// The strip runs between margins of 6 pixels at the top and 7 at the bottom.
constexpr int kTopMargin = 6;
constexpr int kMargins = 13;

int Degrees(int value)
{
    return static_cast<int>(std::floor(value * 360 / 255.0 + 0.5));
}

/// As set rather than made, which takes a hue of 360 for 0.
QColor Hsv(int hue, int saturation, int value)
{
    QColor color;
    color.setHsv(hue, saturation, value);
    return color;
}

QColor Rgb(int red, int green, int blue)
{
    QColor color;
    color.setRgb(red, green, blue);
    return color;
}

} // namespace

OVColorLuminancePicker::OVColorLuminancePicker(QWidget* parent) : QWidget(parent) {}

OVColorLuminancePicker::~OVColorLuminancePicker() = default;

int OVColorLuminancePicker::ValueAt(int y) const
{
    // At least 1, for a widget squeezed below its margins.
    const int travel = std::max(height() - kMargins, 1);
    return std::min(255 - (y * 255 - 255 * kTopMargin) / travel, 255);
}

QColor OVColorLuminancePicker::ColorForValue(int value) const
{
    using enum DominantComponentId;
    const auto f1 = static_cast<int>(m_first.value);
    const auto f2 = static_cast<int>(m_second.value);
    switch (m_dominant) {
    case Hue:
        return Hsv(Degrees(value), f1, f2);
    case Saturation:
        return Hsv(f1, value, f2);
    case Brightness:
        return Hsv(f1, f2, value);
    case Red:
        return Rgb(value, f1, f2);
    case Green:
        return Rgb(f1, value, f2);
    case Blue:
        return Rgb(f1, f2, value);
    }
    return {};
}

void OVColorLuminancePicker::setDominantColorComponent(DominantComponentId id)
{
    m_dominant = id;
    if (const auto components = NonDominantComponentsOf(id)) {
        m_first.component = int(components->first);
        m_second.component = int(components->second);
    }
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
    emit newColor(ColorForValue(m_value));
}

void OVColorLuminancePicker::setCurrentColor(const QColor& color)
{
    using enum DominantComponentId;
    const auto take = [this](int value, int first, int second) {
        m_value = value;
        m_first.value = float(first);
        m_second.value = float(second);
    };
    switch (m_dominant) {
    case Hue:
        // A grey's hue is -1, which puts it at 0.
        take(std::clamp(static_cast<int>(std::floor(color.hueF() * 255 + 0.5)), 0, 255), color.hsvSaturation(),
             color.value());
        break;
    case Saturation:
        take(color.hsvSaturation(), color.hsvHue(), color.value());
        break;
    case Brightness:
        take(color.value(), color.hsvHue(), color.hsvSaturation());
        break;
    case Red:
        take(color.red(), color.green(), color.blue());
        break;
    case Green:
        take(color.green(), color.red(), color.blue());
        break;
    case Blue:
        take(color.blue(), color.red(), color.green());
        break;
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
    if (!m_pixmap || m_pixmap->size() != size) {
        QImage image(size, QImage::Format_RGB32);
        for (int i = 0; i < size.height(); ++i) {
            // Each row by its own index, not by where it is drawn: the colours sit 6 pixels below their values.
            const int value = ValueAt(i);
            const QColor color =
                m_dominant == DominantComponentId::Hue ? Hsv(Degrees(value), 255, 255) : ColorForValue(value);
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(i)), size.width(), color.rgb());
        }
        m_pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    }

    QPainter painter(this);
    painter.drawPixmap(1, kTopMargin, *m_pixmap);
    qDrawShadePanel(&painter, QRect(0, 4, w - 9, h - 8), palette(), true, 1);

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
    SetFromY(static_cast<int>(event->localPos().y()));
}
