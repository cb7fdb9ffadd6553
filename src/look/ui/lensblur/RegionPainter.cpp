/*
 * Draws one region per call, either as a lone marker or as two edges with handles. Sizes meant for
 * the screen are divided by the view scale or left to cosmetic pens, since the painter magnifies
 * everything else. All shades come from one base colour, darkened for parts at rest and for
 * shadows. The painter is kept by reference and is left with the last handle's pen and brush.
 */
#include "look/ui/lensblur/RegionPainter.h"

#include <QPainter>

#include <algorithm>

namespace {

// In screen pixels.
constexpr double kHandleRadius = 5.5;
constexpr double kMarkerRadius = 7;
constexpr double kDashLength = 10;

constexpr double kRestingBrightness = 0.8;
constexpr double kShadeBrightness = 0.5;

/// How much of their opacity the handles of a tiny region lose.
constexpr double kFadeDepth = 0.8;

// The result is opaque, as the alpha is not carried over, so WithOpacity has to be applied last.
QColor Dimmed(const QColor& color, double brightness)
{
    return {int(color.red() * brightness), int(color.green() * brightness), int(color.blue() * brightness)};
}

QColor WithOpacity(QColor color, double opacity)
{
    color.setAlphaF(opacity);
    return color;
}

} // namespace

RegionPainter::RegionPainter(QPainter& painter, const QColor& color, const IntRect& image, float viewScale)
    : m_painter(painter), m_color(color), m_image(image), m_viewScale(viewScale)
{
    m_painter.setRenderHint(QPainter::Antialiasing);
}

void RegionPainter::DrawRegion(const SingleRegion& region, double emphasis, RegionPart hovered) const
{
    if (!region.geometry.IsFinite())
        return;

    const bool round = region.TypeNumber() == RegionType::Radial;
    // Regions that are not current come with exactly 0 and stop here. The first animated step,
    // 0.01, already draws edges and handles.
    if (emphasis < 0.01) {
        DrawHandle(region.CentreInImage(m_image), kMarkerRadius, round, hovered == RegionPart::Marker, 1);
        return;
    }

    const RegionDrawing drawing = region.BuildGeometry(float(emphasis), m_image);
    DrawEdge(drawing.inner, false, hovered == RegionPart::InnerEdge);
    DrawEdge(drawing.outer, true, hovered == RegionPart::OuterEdge);

    // A fade of 0 leaves the handles solid, and a fade of 1 leaves an opacity of 0.2.
    const double opacity = 1 - kFadeDepth * region.HandleFade(m_image, m_viewScale);
    // Handles are matched to parts by counting up from RightHandle, so their order in the drawing
    // must follow the enumerators, or the wrong one lights up.
    for (int part = int(RegionPart::RightHandle); const QPointF& handle : drawing.handles)
        DrawHandle(handle, kHandleRadius, round, hovered == RegionPart(part++), opacity);
}

QColor RegionPainter::Color(bool lit) const
{
    return Dimmed(m_color, lit ? 1 : kRestingBrightness);
}

void RegionPainter::DrawEdge(const QPainterPath& path, bool dashed, bool lit) const
{
    // A width of 0 makes a cosmetic pen, one pixel wide at any zoom.
    QPen pen(Dimmed(Color(lit), kShadeBrightness), 0);
    if (dashed) {
        // A cosmetic pen dashes in screen pixels: the dashes grow as the preview shrinks, at least one long.
        const double dash = std::max(kDashLength / m_viewScale, 1.0);
        // At a view scale of 0.5 the dashes and gaps are 20; at 20 they would be 0.5 and are
        // raised to 1.
        pen.setDashPattern({dash, dash});
    }

    // The darker line first, on the same path: its antialiased fringe keeps the edge visible on a bright picture.
    m_painter.strokePath(path, pen);
    pen.setColor(Color(lit));
    m_painter.strokePath(path, pen);
}

void RegionPainter::DrawHandle(QPointF centre, double screenRadius, bool round, bool lit, double opacity) const
{
    QLinearGradient shading(0, 0, 0, 1);
    // The gradient's 0 to 1 spans the shape being filled, from its top to its bottom, whatever its
    // size.
    shading.setCoordinateMode(QGradient::ObjectBoundingMode);
    shading.setColorAt(0, WithOpacity(Color(lit), opacity));
    shading.setColorAt(1, WithOpacity(Dimmed(Color(lit), kShadeBrightness), opacity));
    m_painter.setBrush(shading);

    QPen outline(WithOpacity(Qt::black, opacity), 1, Qt::SolidLine, Qt::RoundCap);
    outline.setCosmetic(true);
    m_painter.setPen(outline);

    // A marker's radius of 7 becomes 14 picture pixels at a scale of 0.5, which the zoom brings
    // back to 7 on screen.
    const QPointF corner = QPointF(screenRadius, screenRadius) / m_viewScale;
    if (const QRectF bounds(centre - corner, centre + corner); round)
        m_painter.drawEllipse(bounds);
    else
        m_painter.drawRect(bounds);
}
