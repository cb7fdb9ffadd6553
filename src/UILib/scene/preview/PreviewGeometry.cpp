/*
 * Plain arithmetic on one rule, scene = position + image * scale. The methods return a new
 * geometry and leave their own unchanged, so that calls can be chained.
 */
#include "UILib/scene/preview/PreviewGeometry.h"

#include <algorithm>

namespace {

constexpr double kFitMargins = 50;
constexpr double kLargestScale = 50;
constexpr double kShortestSide = 10;
constexpr double kPanSlack = 0.05;

// For an area from 0 to 1000 the slack is 50, and an image 3000 long may start anywhere from -2050
// to 50. Shorter images are centred first, which also keeps the lower bound of the clamp below the
// upper.
double BoundAxis(double position, double length, double areaStart, double areaLength)
{
    if (areaLength > length)
        return areaStart + (areaLength - length) / 2;
    const double slack = kPanSlack * areaLength;
    return std::clamp(position, areaStart + areaLength - slack - length, areaStart + slack);
}

} // namespace

PreviewGeometry PreviewGeometry::Fit(QSize image, const QRect& area, double pixelRatio)
{
    const QSizeF size = image.expandedTo({1, 1});
    const QSizeF room = QSizeF(area.width() - kFitMargins, area.height() - kFitMargins).expandedTo({1, 1});
    // An image of 4000 x 3000 in an area of 1050 x 850 at pixel ratio 2 gets the least of 0.25,
    // 0.267 and 0.5. The sizes are at least 1 x 1, so an empty image does not divide by zero.
    const double scale = std::min({room.width() / size.width(), room.height() / size.height(), 1 / pixelRatio});
    return Pinned(QRectF({}, size).center(), area.center(), scale);
}

PreviewGeometry PreviewGeometry::Pinned(QPointF imagePoint, QPointF scenePoint, double scale)
{
    return {scenePoint - imagePoint * scale, scale};
}

QRectF PreviewGeometry::VisiblePart(QSize image, const QRect& area) const
{
    return QRectF(ToImage(area.topLeft()), QSizeF(area.size()) / scale) & QRectF({}, image);
}

PreviewGeometry PreviewGeometry::ZoomedAbout(QPointF scenePoint, double newScale) const
{
    return Pinned(ToImage(scenePoint), scenePoint, newScale);
}

PreviewGeometry PreviewGeometry::Bounded(QSize image, const QRect& area) const
{
    return {{BoundAxis(position.x(), image.width() * scale, area.left(), area.width()),
             BoundAxis(position.y(), image.height() * scale, area.top(), area.height())},
            scale};
}

PreviewGeometry PreviewGeometry::Towards(const PreviewGeometry& end, double share) const
{
    // Gives the exact end, without rounding from the interpolation.
    if (share >= 1)
        return end;
    return {position + (end.position - position) * share, scale + (end.scale - scale) * share};
}

// At 0.2 an image of 5000 x 20 is 4 high and thus a speck: it passes only if fromScale is 0.2 or
// less, and never with the default of infinity.
bool PreviewGeometry::IsWithinLimits(QSize image, double fromScale) const
{
    const bool isSpeck = scale < 1 && std::min(image.width(), image.height()) * scale < kShortestSide;
    return scale <= kLargestScale && (!isSpeck || scale >= fromScale);
}
