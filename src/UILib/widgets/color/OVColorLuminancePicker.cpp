#include "UILib/widgets/color/OVColorLuminancePicker.h"

#include "ovlib/geometry/OVMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 300;
constexpr int kTopMargin = 6;
constexpr int kTravel = kHeight - 13;
/// The arrow has the columns from here to the right edge.
constexpr int kArrowTip = kWidth - 9;
constexpr int kArrowSize = 7;

} // namespace

OVColorLuminancePicker::OVColorLuminancePicker(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kWidth, kHeight);
}

void OVColorLuminancePicker::SetCoordinates(const ColorCoordinates& coordinates)
{
    m_coordinates = coordinates;
    update();
}

ColorCoordinates OVColorLuminancePicker::CoordinatesAt(int y) const
{
    const int level = qBound(0, 255 - (y - kTopMargin) * 255 / kTravel, 255);
    ColorCoordinates coordinates = m_coordinates;
    coordinates.dominant = RoundToInt(level * coordinates.DominantRange() / 255.0);
    return coordinates;
}

void OVColorLuminancePicker::mouseMoveEvent(QMouseEvent* event)
{
    SetCoordinates(CoordinatesAt(event->y()));
    emit picked(m_coordinates);
}

void OVColorLuminancePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect panel(0, 4, kArrowTip, kHeight - 8);
    for (int y = panel.top(); y <= panel.bottom(); ++y) {
        ColorCoordinates row = CoordinatesAt(y);
        if (row.id == DominantComponentId::Hue)
            row.first = row.second = 255;
        painter.fillRect(0, y, panel.width(), 1, row.ToColor());
    }
    qDrawShadePanel(&painter, panel, palette(), true);

    const int range = m_coordinates.DominantRange();
    const int y = kTopMargin + (range - m_coordinates.dominant) * kTravel / range;
    const QPoint arrow[] = {
        {kArrowTip, y}, {kArrowTip + kArrowSize, y + kArrowSize}, {kArrowTip + kArrowSize, y - kArrowSize}};
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Active, QPalette::Dark));
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow, 3);
}
