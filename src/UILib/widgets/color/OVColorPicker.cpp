/*
 * Paints a colour for each pixel of the field and turns a press or drag into the two components
 * that are not dominant. The pair leaves through `newNonDominantValues`; the dominant value comes
 * from outside, alone or with a whole colour. Moving the ring only repaints, while a new dominant
 * value, colour or size also drops the cached pixmap.
 */
#include "UILib/widgets/color/OVColorPicker.h"

#include "UILib/widgets/color/ColorComponents.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSide = 300;

/// For a length in pixels that may be 0 in a widget squeezed to nothing.
int Divisor(int length)
{
    return std::max(length, 1);
}

} // namespace

OVColorPicker::OVColorPicker(QWidget* parent) : QFrame(parent)
{
    // The frame and the pixmap cover the whole widget, so no background has to be painted first.
    setAttribute(Qt::WA_NoSystemBackground);
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::DefaultType));
    SetFromPoint({100, 100});
}

OVColorPicker::~OVColorPicker() = default;

QSize OVColorPicker::sizeHint() const
{
    return {kSide + 2 * frameWidth(), kSide + 2 * frameWidth()};
}

void OVColorPicker::setDominantColorComponent(DominantComponentId id)
{
    m_dominant = id;
    if (const auto components = NonDominantComponentsOf(id)) {
        m_first.component = int(components->first);
        m_second.component = int(components->second);
    }
    // Nothing is repainted here: the answer to this signal arrives through `setCurrentColor`,
    // which drops the pixmap. `m_dominant` must be set before it, as the colour is split by it.
    emit needCurrentColor();
}

void OVColorPicker::setDominantValue(int value)
{
    m_dominantValue = value;
    DropPixmap();
    update();
}

void OVColorPicker::setCurrentColor(const QColor& color)
{
    if (const auto components = ComponentsOf(color, m_dominant)) {
        m_dominantValue = components->dominant;
        m_first.value = float(components->first);
        m_second.value = float(components->second);
    }
    DropPixmap();
    update();
}

void OVColorPicker::SetFromPoint(QPoint point)
{
    const QRect r = contentsRect();
    // The point is relative to the contents while the rectangle is not: with a frame this keeps it off the far edges.
    if (!r.contains(point))
        point = {std::clamp(point.x(), r.left(), r.right() - 1), std::clamp(point.y(), r.top(), r.bottom() - 1)};
    // In contents of 300 x 300 the span is 299. With a hue across, x = 150 gives 150 * 360 / 299 =
    // 180, and y = 75 gives 255 - 63 = 192.
    const int first = point.x() * FirstComponentRange(m_dominant) / Divisor(r.right() - r.left());
    const int second = 255 - point.y() * 255 / Divisor(r.bottom() - r.top());
    if (float(first) == m_first.value && float(second) == m_second.value)
        return;
    m_first.value = float(first);
    m_second.value = float(second);
    update();
}

QColor OVColorPicker::ColorAt(int x, int y, QSize size) const
{
    // Has to scale as `SetFromPoint` does, or the colour under the pointer would not be the one
    // picked.
    const int across = x * FirstComponentRange(m_dominant) / Divisor(size.width() - 1);
    const int up = 255 - y * 255 / Divisor(size.height() - 1);
    return ColorOfComponents(m_dominant, {m_dominantValue, across, up});
}

void OVColorPicker::DropPixmap()
{
    m_pixmap.reset();
}

void OVColorPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);

    const QSize size(width() - 2 * frameWidth(), height() - 2 * frameWidth());
    // A field of 300 x 300 takes 90,000 calls of `ColorAt`, so the pixmap is kept while only the
    // ring moves.
    if (!m_pixmap || m_pixmap->size() != size) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < size.width(); ++x)
                row[x] = ColorAt(x, y, size).rgb();
        }
        m_pixmap = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    }
    const QRect r = contentsRect();
    painter.drawPixmap(r.topLeft(), *m_pixmap);

    // The range is 0 when no component is dominant; the ring then sits at the top left instead of
    // dividing by it.
    const int range = FirstComponentRange(m_dominant);
    const QPoint centre =
        r.topLeft() + (range == 0 ? QPoint()
                                  : QPoint(int(float(r.right() - r.left()) * m_first.value / float(range)),
                                           int(float(r.bottom() - r.top()) * (255 - m_second.value) / 255.0F)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A black ring around a white one shows on dark and light colours alike.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(QRect(centre - QPoint(7, 7), QSize(14, 14)));
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(QRect(centre - QPoint(6, 6), QSize(12, 12)));
}

void OVColorPicker::mousePressEvent(QMouseEvent* event)
{
    // `SetFromPoint` expects a point relative to the contents, so the frame is taken off here.
    SetFromPoint(event->localPos().toPoint() - contentsRect().topLeft());
    // Sent even when the point gives the same values as before.
    emit newNonDominantValues(m_first, m_second);
}

void OVColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    // A drag is a series of presses; without mouse tracking, moves arrive only while a button is
    // held.
    mousePressEvent(event);
}

void OVColorPicker::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    DropPixmap();
    update();
}
