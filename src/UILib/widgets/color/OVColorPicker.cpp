#include "UILib/widgets/color/OVColorPicker.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kSide = 300;
constexpr int kLastPixel = kSide - 1;

} // namespace

OVColorPicker::OVColorPicker(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(Panel | Sunken);
    setFixedSize(kSide + 2 * frameWidth(), kSide + 2 * frameWidth());
}

void OVColorPicker::SetCoordinates(const ColorCoordinates& coordinates)
{
    if (coordinates.id != m_coordinates.id || coordinates.dominant != m_coordinates.dominant)
        m_colors = {};
    m_coordinates = coordinates;
    update();
}

ColorCoordinates OVColorPicker::CoordinatesAt(int x, int y) const
{
    return {m_coordinates.id, m_coordinates.dominant, x * m_coordinates.FirstRange() / kLastPixel,
            255 - y * 255 / kLastPixel};
}

void OVColorPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->pos() - contentsRect().topLeft();
    SetCoordinates(CoordinatesAt(qBound(0, point.x(), kLastPixel), qBound(0, point.y(), kLastPixel)));
    emit picked(m_coordinates);
}

void OVColorPicker::paintEvent(QPaintEvent*)
{
    if (m_colors.isNull()) {
        QImage image(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < kSide; ++x)
                row[x] = CoordinatesAt(x, y).ToColor().rgb();
        }
        m_colors = QPixmap::fromImage(image);
    }

    QPainter painter(this);
    drawFrame(&painter);
    painter.drawPixmap(contentsRect().topLeft(), m_colors);

    const QPoint marker =
        contentsRect().topLeft() + QPoint(kLastPixel * m_coordinates.first / m_coordinates.FirstRange(),
                                          kLastPixel * (255 - m_coordinates.second) / 255);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.drawEllipse(marker, 7, 7);
    painter.setPen(Qt::white);
    painter.drawEllipse(marker, 6, 6);
}
