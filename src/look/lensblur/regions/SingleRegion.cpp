/*
 * Holds what the kinds of region share: the geometry, its text form, and the way from pointer to
 * change. Centre and radii are kept in image diagonals, the centre counted from the picture's
 * middle, so a region fits the picture at any size. `HitTest` and `Drag` do the common checks and
 * leave the shape to `PartAt` and `Dragged` of the subclass. A drag carries the geometry at the
 * press, from which `Moved` works.
 */
#include "look/lensblur/regions/SingleRegion.h"

#include <QLineF>
#include <QTransform>
#include <QtMath>

#include <numbers>

namespace {

constexpr int kFieldCount = 6;
constexpr double kMarkerOutlineSide = 100;
constexpr float kPickScreenPixels = 20;

QPointF Middle(const IntRect& image)
{
    // Counted from the picture's own top left corner; the rectangle's position is not added.
    return {image.Width() * 0.5, image.Height() * 0.5};
}

/// The move along the nearest axis or diagonal.
QPointF SnappedMove(QPointF move)
{
    // A direction and its opposite fall together. A move of (30, -4) lies at about 8 degrees and
    // becomes (30, 0); (30, -20) lies at about 34 and becomes (20, -20).
    const double degrees = std::fmod(QLineF({}, move).angle(), 180);
    if (degrees <= 22.5 || degrees >= 157.5)
        return {move.x(), 0};
    if (degrees < 67.5) {
        const double length = std::min(std::abs(move.x()), std::abs(move.y()));
        return {std::copysign(length, move.x()), std::copysign(length, move.y())};
    }
    if (degrees <= 112.5)
        return {0, move.y()};
    // Between 112.5 and 157.5 degrees x and y have the same sign, since y points down, so one
    // number serves for both.
    const double least = std::min(move.x(), move.y());
    return {least, least};
}

} // namespace

float ImageDiagonal(const IntRect& image)
{
    return Vector2<float>(image.Size()).Length();
}

bool RegionGeometry::IsFinite() const
{
    return std::isfinite(float(centre.x())) && std::isfinite(float(centre.y())) && std::isfinite(radiusX) &&
           std::isfinite(radiusY) && std::isfinite(angle) && std::isfinite(feather);
}

QPointF RegionGeometry::CentreInImage(const IntRect& image) const
{
    return Middle(image) + centre * ImageDiagonal(image);
}

void SingleRegion::Validate()
{
    // An infinity, as a text may spell it ("inf", "1e999"), is no more a place or a size than "nan" is.
    const RegionGeometry defaults;
    // Either coordinate spoils the pair. The defaults are those of `RegionGeometry`, not of the
    // subclass's `Reset`, and finite values pass whatever their size.
    if (!std::isfinite(geometry.centre.x()) || !std::isfinite(geometry.centre.y()))
        geometry.centre = defaults.centre;
    for (const auto field :
         {&RegionGeometry::radiusX, &RegionGeometry::radiusY, &RegionGeometry::angle, &RegionGeometry::feather}) {
        if (!std::isfinite(geometry.*field))
            geometry.*field = defaults.*field;
    }
}

QPainterPath SingleRegion::OutlinePath(bool detailed, const IntRect& image) const
{
    if (!geometry.IsFinite())
        return {};
    if (detailed)
        return DetailedOutline(image);

    QRectF square(0, 0, kMarkerOutlineSide, kMarkerOutlineSide);
    square.moveCenter(CentreInImage(image));
    QPainterPath path;
    path.addRect(square);
    return path;
}

RegionPart SingleRegion::HitTest(QPointF point, bool detailed, const IntRect& image, float viewScale) const
{
    if (!geometry.IsFinite())
        return RegionPart::None;
    if (detailed)
        return PartAt(ToImage(image).inverted().map(point), image, viewScale);
    return QLineF(CentreInImage(image), point).length() < PickTolerance(viewScale) ? RegionPart::Marker
                                                                                   : RegionPart::None;
}

void SingleRegion::Drag(const RegionDrag& drag, const IntRect& image)
{
    // A division by zero on the way, as with an empty image, ends here: the region keeps its last
    // finite geometry.
    if (const RegionGeometry dragged = Dragged(drag, image); dragged.IsFinite())
        geometry = dragged;
}

void SingleRegion::SetCentreFromImagePoint(QPointF point, const IntRect& image)
{
    if (!image.IsEmpty())
        geometry.centre = (point - Middle(image)) / ImageDiagonal(image);
}

float SingleRegion::AngleAt(QPointF point, const IntRect& image) const
{
    // `QLineF` counts angles against the clock, while the region's angle turns with it in a frame
    // whose y points down, hence the change of sign. The result runs from 0 down to -2 pi.
    return float(0 - qDegreesToRadians(QLineF({}, OffsetOf(point, image)).angle()));
}

float SingleRegion::Area() const
{
    return geometry.radiusX * geometry.radiusY * std::numbers::pi_v<float>;
}

QString SingleRegion::WriteFields() const
{
    const auto& [centre, radiusX, radiusY, angle, feather] = geometry;
    QStringList fields;
    // `ReadFields` takes the values in this same order. Each is written with six significant
    // digits.
    for (const double value : std::initializer_list<double>{centre.x(), centre.y(), radiusX, radiusY, angle, feather})
        fields << QString::number(value);
    return fields.join(' ');
}

void SingleRegion::ReadFields(QStringList& tokens)
{
    Reset();
    // With too few tokens none are taken and the defaults of `Reset` stay.
    if (tokens.size() >= kFieldCount) {
        const auto next = [&] { return tokens.takeFirst().toFloat(); };
        // The braces matter: they fix the calls of `next` from left to right, which parentheses
        // would not. A field that is no number reads as 0.
        geometry = {QPointF{next(), next()}, next(), next(), next(), next()};
    }
    Validate();
}

QTransform SingleRegion::ToImage(const IntRect& image) const
{
    const QPointF centre = CentreInImage(image);
    // A point is turned first and then moved. Nothing is scaled, so the region's own frame is in
    // image pixels.
    return QTransform::fromTranslate(centre.x(), centre.y()).rotateRadians(geometry.angle);
}

QPointF SingleRegion::OffsetOf(QPointF point, const IntRect& image) const
{
    return (point - CentreInImage(image)) / ImageDiagonal(image);
}

float SingleRegion::PickTolerance(float viewScale)
{
    // Keeps the reach the same on the screen: at a view scale of 0.25 it is 80 image pixels.
    return viewScale < 1e-7F ? kPickScreenPixels : kPickScreenPixels / viewScale;
}

RegionGeometry SingleRegion::Moved(const RegionDrag& drag, const IntRect& image)
{
    const QPointF move = (drag.point - drag.pressPoint) / ImageDiagonal(image);
    RegionGeometry moved = drag.atPress;
    // Adds the whole move since the press to the centre at the press, so snapping can change its
    // direction midway and nothing adds up.
    moved.centre += drag.snap ? SnappedMove(move) : move;
    return moved;
}

float SingleRegion::SnappedAngle(float angle)
{
    constexpr float kStep = std::numbers::pi_v<float> / 4;
    // Rounds to the nearest eighth of a turn: 0.7 / 0.785 + 0.5 is 1.39, so one step. `floor` does
    // the same for negative angles, where cutting off the fraction would not.
    return std::floor(angle / kStep + 0.5F) * kStep + 0.0001F;
}
