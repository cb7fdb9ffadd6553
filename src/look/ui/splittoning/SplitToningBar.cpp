/*
 * Draws the gradient image it was last given into a strip inside its margins, and converts between
 * pixel columns and positions, with Strip as the common geometry for painting, dragging and
 * placing.
 */
#include "look/ui/splittoning/SplitToningBar.h"

#include <QPainter>

namespace {

constexpr QMargins kStripMargins(10, 30, 10, 10);

} // namespace

SplitToningBar::SplitToningBar(QWidget* parent) : QWidget(parent)
{
    setMinimumHeight(55);
    setMaximumHeight(60);
    setToolTip(tr("The color tone of the image in relation to the image brightness.\n"
                  "Click a color stop to change the color and amount at that position;\n"
                  "move the position to put the color tone in the shadows (left) or highlights (right)."));
}

void SplitToningBar::SetGradient(const QImage& row)
{
    m_gradient = row;
    update();
}

QRect SplitToningBar::Strip() const
{
    // A bar of 220 by 60 has a strip of 200 by 20 that begins at (10, 30).
    return rect() - kStripMargins;
}

int SplitToningBar::PositionAt(int x) const
{
    // With that strip, x = 60 gives 50 * 100 / 200 = 25. Columns beyond the ends give 0 or 100,
    // and the least width of 1 prevents a division by zero in a very narrow bar.
    return std::clamp((x - Strip().left()) * 100 / std::max(Strip().width(), 1), 0, 100);
}

void SplitToningBar::Place(QWidget& handle, int position) const
{
    // The way back: position 25 gives 10 + 50 = 60, and a handle 20 wide is moved to 50 to be
    // centred there. The coordinates are the bar's, so the handle has to be its child.
    const int x = Strip().left() + std::clamp(position, 0, 100) * Strip().width() / 100;
    handle.move(x - handle.width() / 2, Strip().top() - handle.height());
}

void SplitToningBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image is stretched to the strip, whatever its own size.
    painter.drawImage(Strip(), m_gradient);
    painter.setPen(Qt::black);
    painter.drawRect(Strip());
}
