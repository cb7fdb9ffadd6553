/*
 * Draws, picks and reshapes an elliptical region. The radii are fractions of the image diagonal,
 * and the inner and outer edges are the same ellipse scaled by two factors that follow from the
 * feather. `PartAt` names the part under the pointer, and `Dragged` turns a pull on that part into
 * a new geometry: an edge changes feather and size, a handle one radius and the angle.
 */
#include "look/lensblur/regions/RadialRegion.h"

#include <QLineF>
#include <QTransform>

#include <numbers>

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

float LengthOf(QPointF offset)
{
    return float(std::hypot(offset.x(), offset.y()));
}

float RatioOrTiny(float numerator, float denominator)
{
    return std::abs(denominator) < 1e-7F ? 0.001F : numerator / denominator;
}

/// The handles, which sit on the inner edge, in the region's own frame.
QPolygonF LocalHandles(const RegionGeometry& geometry, float diagonal)
{
    const double x = geometry.radiusX * geometry.InnerFactor() * diagonal;
    const double y = geometry.radiusY * geometry.InnerFactor() * diagonal;
    // Right, top, left, bottom, since y points down. `NearestHandle` turns the position in this
    // list into a `RegionPart`, so the order must match that of the enumerators.
    return QPolygonF({{x, 0}, {0, -y}, {-x, 0}, {0, y}});
}

RegionPart NearestHandle(const QPolygonF& handles, QPointF point, float tolerance)
{
    const auto distance = [&](QPointF handle) { return LengthOf(handle - point); };
    const auto nearest = std::ranges::min_element(handles, {}, distance);
    if (distance(*nearest) > tolerance)
        return RegionPart::None;
    return RegionPart(int(RegionPart::RightHandle) + int(nearest - handles.begin()));
}

/// One edge is pulled from the distance `pressed` to `now` while the other stays; pulled past it, it takes it along.
RegionGeometry WithEdgeDragged(RegionGeometry geometry, bool inner, float pressed, float now)
{
    const auto fixedFactor = inner ? &RegionGeometry::OuterFactor : &RegionGeometry::InnerFactor;
    const float fixedBefore = (geometry.*fixedFactor)();
    // Only the ratio of the factors counts, so this finds the other edge along the same ray,
    // whatever the ellipse's shape.
    const float fixedEdge = pressed * fixedBefore / (inner ? geometry.InnerFactor() : geometry.OuterFactor());
    // With edges at 0.1 and 0.3 (feather 0.5), pulling the outer one to 0.5 gives 0.4 / 0.6, or
    // two thirds. The inner factor falls from 0.5 to a third, so the radii grow by 1.5 and the
    // inner edge stays at 0.1.
    const float feather = (inner ? fixedEdge - now : now - fixedEdge) / (now + fixedEdge);

    geometry.feather = std::max(feather, 0.F);
    float growth = RatioOrTiny(fixedBefore, (geometry.*fixedFactor)());
    // With the outer edge pulled to 0.05 instead, the feather is held at 0 and both edges would
    // rest at 0.1; the ratio 0.05 / 0.1 brings them to the pointer.
    if (feather < 0)
        growth *= now / fixedEdge;
    geometry.radiusX *= growth;
    geometry.radiusY *= growth;
    return geometry;
}

} // namespace

RegionDrawing RadialRegion::BuildGeometry(float size, const IntRect& image) const
{
    const float diagonal = size * ImageDiagonal(image);
    const QTransform toImage = ToImage(image);
    const auto ellipse = [&](float factor) {
        QPainterPath path;
        path.addEllipse(QPointF(), factor * geometry.radiusX * diagonal, factor * geometry.radiusY * diagonal);
        return toImage.map(path);
    };
    return {geometry.InnerFactor() >= 0 ? ellipse(geometry.InnerFactor()) : QPainterPath(),
            ellipse(geometry.OuterFactor()), toImage.map(LocalHandles(geometry, diagonal))};
}

float RadialRegion::HandleFade(const IntRect& image, float viewScale) const
{
    // Gone below an inner radius of one and a half pick tolerances, whole from two.
    const float radius = (geometry.radiusX + geometry.radiusY) * 0.5F * ImageDiagonal(image) * geometry.InnerFactor();
    // 1 means gone and 0 whole: at a tolerance of 20 pixels, a radius of 30 gives 1, 35 gives 0.5
    // and 40 gives 0.
    return 1 - ClampToUnit(2 * radius / PickTolerance(viewScale) - 3);
}

QPainterPath RadialRegion::DetailedOutline(const IntRect& image) const
{
    return BuildGeometry(1, image).outer;
}

RegionPart RadialRegion::PartAt(QPointF local, const IntRect& image, float viewScale) const
{
    const float diagonal = ImageDiagonal(image);
    const float tolerance = PickTolerance(viewScale);
    // The handles sit on the inner edge, so they are tried before it. Once faded out they give way
    // to the edges and the body, and answer only outside the outer edge.
    const RegionPart handle = NearestHandle(LocalHandles(geometry, diagonal), local, tolerance);
    if (handle != RegionPart::None && HandleFade(image, viewScale) < 0.99F)
        return handle;

    // Measured on the ellipse blown up to a circle of the diagonal's radius.
    const float distance = LengthOf({local.x() / geometry.radiusX, local.y() / geometry.radiusY});
    const float meanRadius = (geometry.radiusX + geometry.radiusY) * 0.5F;
    // Blowing up a small ellipse shrinks the tolerance in picture pixels, which this partly makes
    // up for: at a mean radius of 0.2, 20 becomes 52, about 10 pixels in the picture.
    const float edgeTolerance = meanRadius > 1 ? tolerance : tolerance * (3 - 2 * meanRadius);
    const float outer = diagonal * geometry.OuterFactor();
    if (std::abs(distance - outer) <= edgeTolerance)
        return RegionPart::OuterEdge;
    if (std::abs(distance - diagonal * geometry.InnerFactor()) <= edgeTolerance)
        return RegionPart::InnerEdge;
    return distance <= outer ? RegionPart::Body : handle;
}

RegionGeometry RadialRegion::Dragged(const RegionDrag& drag, const IntRect& image) const
{
    const float distance = LengthOf(OffsetOf(drag.point, image));
    const auto withHandle = [&](float RegionGeometry::*radius, float handleAngle) {
        const float direction = AngleAt(drag.point, image);
        RegionGeometry dragged = geometry;
        // Divided by the inner factor because the handle sits on the inner edge: a pointer at 0.15
        // with a factor of 0.5 needs a radius of 0.3.
        dragged.*radius = RatioOrTiny(distance, drag.atPress.InnerFactor());
        // The top handle pulled straight up gives -90 - 90 = -180 degrees. That is half a turn
        // round, which leaves an ellipse looking the same.
        dragged.angle = (drag.snap ? SnappedAngle(direction) : direction) - handleAngle;
        return dragged;
    };

    switch (drag.part) {
    case RegionPart::Body:
        return Moved(drag, image);
    case RegionPart::InnerEdge:
    case RegionPart::OuterEdge:
        // Starts from the geometry at the press, as the pressed distance belongs to it; starting
        // from the current one would add up the growth at each move.
        return WithEdgeDragged(drag.atPress, drag.part == RegionPart::InnerEdge,
                               LengthOf(OffsetOf(drag.pressPoint, image)), distance);
    case RegionPart::RightHandle:
        return withHandle(&RegionGeometry::radiusX, 0);
    case RegionPart::TopHandle:
        return withHandle(&RegionGeometry::radiusY, kQuarterTurn);
    case RegionPart::LeftHandle:
        return withHandle(&RegionGeometry::radiusX, 2 * kQuarterTurn);
    case RegionPart::BottomHandle:
        return withHandle(&RegionGeometry::radiusY, -kQuarterTurn);
    default:
        return geometry;
    }
}
