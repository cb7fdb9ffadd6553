/*
 * Describes a sharp line with a band of growing blur on both sides, or on one side only. It is
 * held as an ellipse 50 diagonals long, so the picture sees its edges as straight lines. Drawing,
 * picking and dragging work in the region's own frame, where the line is y = 0 and negative y lies
 * above it; `ToImage` turns and moves that frame into the picture.
 */
#include "look/lensblur/regions/PlanarRegion.h"

#include <QTransform>

namespace {

/// In diagonals: long enough to cross the picture from anywhere near it.
constexpr float kHalfLength = 50;

/// How far, in pixels, a half-planar region answers to the pointer on its sharp side.
constexpr double kSharpSideReach = 50;

constexpr float kThinnestBand = 0.001F;

} // namespace

PlanarRegion::PlanarRegion(bool half) : m_half(half)
{
    Reset();
}

void PlanarRegion::Reset()
{
    geometry = {.centre = {}, .radiusX = kHalfLength, .radiusY = 0.1F, .angle = 0, .feather = 1};
}

void PlanarRegion::Validate()
{
    SingleRegion::Validate();
    // Whatever length a text gave is replaced, for a shorter one would let the line end within the
    // picture.
    geometry.radiusX = kHalfLength;
}

RegionGeometry PlanarRegion::FocusEllipse() const
{
    RegionGeometry ellipse = geometry;
    if (m_half) {
        // So wide that its inner edge runs along the line and its far side misses the picture.
        ellipse.centre += QPointF(-std::sin(geometry.angle), std::cos(geometry.angle));
        // The centre has moved one diagonal into the sharp side. For a `radiusY` of 0.1 this gives
        // 1.1 and a feather of 0.1 / 1.1, so the inner edge lies 1.1 - 0.1 = 1 from the new
        // centre, on the line, and the outer edge 1.2 from it, 0.2 beyond the line.
        ellipse.radiusY = geometry.radiusY + 1;
        ellipse.feather = geometry.radiusY / ellipse.radiusY;
    }
    return ellipse;
}

RegionDrawing PlanarRegion::BuildGeometry(float size, const IntRect& image) const
{
    const double reach = geometry.radiusX * ImageDiagonal(image) * size;
    const QTransform toImage = ToImage(image);
    const auto addLine = [&](QPainterPath& path, double y) {
        path.moveTo(toImage.map(QPointF(reach, y)));
        path.lineTo(toImage.map(QPointF(-reach, y)));
    };

    RegionDrawing drawing;
    if (geometry.InnerFactor() >= 0)
        addLine(drawing.inner, 0);
    if (!m_half)
        addLine(drawing.outer, BandWidth(image) * size);
    addLine(drawing.outer, -BandWidth(image) * size);
    drawing.handles << CentreInImage(image);
    return drawing;
}

QPainterPath PlanarRegion::DetailedOutline(const IntRect& image) const
{
    const double reach = geometry.radiusX * ImageDiagonal(image);
    const double band = BandWidth(image);
    QPainterPath path;
    path.addRect(QRectF(QPointF(-reach, -band), QPointF(reach, m_half ? kSharpSideReach : band)));
    return ToImage(image).map(path);
}

RegionPart PlanarRegion::PartAt(QPointF local, const IntRect& image, float viewScale) const
{
    const double tolerance = PickTolerance(viewScale);
    const double band = BandWidth(image);
    const double y = local.y();
    // The outer edges come first, so a band thinner than the tolerance can still be pulled wider,
    // even when pressed on its line.
    if (std::abs(y + band) < tolerance || (!m_half && std::abs(y - band) < tolerance))
        return RegionPart::OuterEdge;
    // The centre lies on the line, so its handle must be tested before the line itself.
    if (std::hypot(local.x(), y) < tolerance)
        return RegionPart::RightHandle;
    if (std::abs(y) < tolerance)
        return RegionPart::InnerEdge;
    return std::abs(y) < band && (!m_half || y < 0) ? RegionPart::Body : RegionPart::None;
}

RegionGeometry PlanarRegion::Dragged(const RegionDrag& drag, const IntRect& image) const
{
    if (drag.part == RegionPart::Body || drag.part == RegionPart::RightHandle)
        return Moved(drag, image);

    RegionGeometry dragged = geometry;
    if (drag.part == RegionPart::InnerEdge) {
        // Turns by the angle the pointer has swept about the centre since the press, so the line
        // doesn't jump to the pointer.
        const float angle = drag.atPress.angle + (AngleAt(drag.point, image) - AngleAt(drag.pressPoint, image));
        dragged.angle = drag.snap ? SnappedAngle(angle) : angle;
    } else if (drag.part == RegionPart::OuterEdge) {
        const QTransform toLocal = ToImage(image).inverted();
        // Pressed 40 pixels from the line and now at 60, the band grows by 1.5. A press exactly on
        // the line gives no finite radius, and `SingleRegion::Drag` then drops the change.
        const double growth = std::abs(toLocal.map(drag.point).y() / toLocal.map(drag.pressPoint).y());
        dragged.radiusY = std::max(float(growth * drag.atPress.radiusY), kThinnestBand);
    }
    return dragged;
}

double PlanarRegion::BandWidth(const IntRect& image) const
{
    // The radii are in diagonals: with a factor of 2 and a `radiusY` of 0.1, a picture of 3000 x
    // 4000 pixels has a band of 1000.
    return geometry.OuterFactor() * geometry.radiusY * ImageDiagonal(image);
}
