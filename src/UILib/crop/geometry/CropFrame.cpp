#include "UILib/crop/geometry/CropFrame.h"

#include "ovlib/geometry/Line2.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

/// A corner that was computed to lie on a border lands exactly on it: single precision leaves it a few millionths of
/// a side away, which would store a crop for an image that the user left uncropped.
float FractionOf(double position, int extent)
{
    constexpr double kOnBorder = 1e-6;
    const double fraction = position / extent;
    return std::abs(fraction) < kOnBorder ? 0.0F : std::abs(fraction - 1) < kOnBorder ? 1.0F : float(fraction);
}

/// The geometry of a turn is worked out in single precision, in the axes of the edges: y points up.
using Point = Vector2<float>;

/// In radians; the largest turn either way is taken exactly.
float RadiansOf(float degrees)
{
    constexpr float kLargest = CropAndRotationParameters::kLargestAngle;
    constexpr float kLargestRadians = 0.7853982F;
    if (degrees >= kLargest)
        return kLargestRadians;
    if (degrees <= -kLargest)
        return -kLargestRadians;
    return degrees * CropAndRotationParameters::kRadiansPerDegree;
}

float ClampedAngle(float degrees)
{
    constexpr float kLargest = CropAndRotationParameters::kLargestAngle;
    return std::clamp(degrees, -kLargest, kLargest);
}

/// A corner on the left or top border is in the image, one on the right or bottom border is not; nor is one that is
/// not a number.
bool LiesInImage(Point corner, QSize image)
{
    return corner.x >= 0 && corner.x < float(image.width()) && -corner.y >= 0 && -corner.y < float(image.height());
}

/// The crop of the angle whose sides have these lengths and whose centre is `centre`, in image pixels with y down.
CropAndRotationParameters Laid(float angle, Point centre, float width, float height, QSize image)
{
    const float radians = RadiansOf(angle);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Point topLeft(centre.x + (-width / 2 * cosine - height / 2 * sine),
                        centre.y + (width / 2 * sine - height / 2 * cosine));
    const Point bottomRight(centre.x + (width / 2 * cosine + height / 2 * sine),
                            centre.y + (-width / 2 * sine + height / 2 * cosine));
    return CropBetween(angle, topLeft, bottomRight, image);
}

/// The crop of the new angle whose bottom-left corner is where `left` and `bottom`, from the top-left and the
/// bottom-right corner, meet; parallel lines leave the corners as they are.
CropAndRotationParameters Laid(CropAndRotationParameters crop, float angle, const QLineF& left, const QLineF& bottom,
                               Point centre, QSize image)
{
    crop.angle = ClampedAngle(angle);
    QPointF bottomLeft;
    if (left.intersects(bottom, &bottomLeft) == QLineF::NoIntersection)
        return crop;
    return Laid(crop.angle, centre, float(QLineF(bottomLeft, bottom.p1()).length()),
                float(QLineF(bottomLeft, left.p1()).length()), image);
}

/// The crop shrunk about its centre until its corners lie in the image. The crop never grows here: a centre on a
/// border, where no crossing counts, leaves it as it is.
CropAndRotationParameters BroughtInside(CropAndRotationParameters crop, QSize image)
{
    const CroppedAndRotatedEdges edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point topLeft = edges.top.FirstCorner();
    const Point bottomRight = edges.bottom.SecondCorner();
    const Point centre = (topLeft + bottomRight) / 2.0F;
    std::vector<BorderRay> outside;
    for (const Point corner : {topLeft, edges.bottom.FirstCorner(), edges.top.SecondCorner(), bottomRight}) {
        if (!LiesInImage(corner, image))
            outside.push_back(BorderRay::Between(centre, corner));
    }
    if (outside.empty())
        return crop;
    Point crossing;
    float scale = 0;
    if (SmallestBorderCrossing(outside, image, crossing, scale) < 0 || scale > 1)
        scale = 1;
    // The share of the crop that stays is worth a trace.
    qDebug() << scale;
    const Point scaledTopLeft = (topLeft - centre) * scale + centre;
    const Point scaledBottomRight = (bottomRight - centre) * scale + centre;
    crop.left = scaledTopLeft.x / float(image.width());
    crop.top = -scaledTopLeft.y / float(image.height());
    crop.right = scaledBottomRight.x / float(image.width());
    crop.bottom = -scaledBottomRight.y / float(image.height());
    return crop;
}

/// The rectangle's corner at `side` (each coordinate -1, 0 or 1) from its centre, in the image's axes. Double keeps
/// the crop's single-precision numbers whole through a frame and back.
QPointF Offset(QPoint side, QSizeF size, double angle)
{
    const double radians = qDegreesToRadians(angle);
    const double x = side.x() * size.width() / 2;
    const double y = side.y() * size.height() / 2;
    return {x * std::cos(radians) + y * std::sin(radians), y * std::cos(radians) - x * std::sin(radians)};
}

} // namespace

CropAndRotationParameters CropBetween(float angle, Vector2<float> topLeft, Vector2<float> bottomRight, QSize image)
{
    const float width = float(image.width());
    const float height = float(image.height());
    return {.angle = angle,
            .left = topLeft.x / width,
            .top = topLeft.y / height,
            .right = bottomRight.x / width,
            .bottom = bottomRight.y / height,
            .valid = true};
}

CropFrame CropFrame::Of(const CropAndRotationParameters& crop, QSize image)
{
    const QPointF topLeft(double(crop.left) * image.width(), double(crop.top) * image.height());
    const QPointF bottomRight(double(crop.right) * image.width(), double(crop.bottom) * image.height());
    const double radians = qDegreesToRadians(double(crop.angle));
    const QPointF diagonal = bottomRight - topLeft;
    const double across = diagonal.x() * std::cos(radians) - diagonal.y() * std::sin(radians);
    const double down = diagonal.y() * std::cos(radians) + diagonal.x() * std::sin(radians);
    return {(topLeft + bottomRight) / 2, {std::abs(across), std::abs(down)}, crop.angle};
}

CropAndRotationParameters CropFrame::ToCrop(QSize image) const
{
    const QPointF topLeft = centre + Offset({-1, -1}, size, angle);
    const QPointF bottomRight = centre + Offset({1, 1}, size, angle);
    const CropAndRotationParameters crop{.angle = angle,
                                         .left = FractionOf(topLeft.x(), image.width()),
                                         .top = FractionOf(topLeft.y(), image.height()),
                                         .right = FractionOf(bottomRight.x(), image.width()),
                                         .bottom = FractionOf(bottomRight.y(), image.height()),
                                         .valid = true};
    return crop.withoutRoundingOvershoot();
}

QPointF CropFrame::PointAt(QPoint side) const
{
    const float radians = angle * CropAndRotationParameters::kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const float x = float(side.x()) * float(size.width()) / 2;
    const float y = float(side.y()) * float(size.height()) / 2;
    return {float(centre.x()) + (x * cosine + y * sine), float(centre.y()) + (y * cosine - x * sine)};
}

BorderRay BorderRay::Between(Vector2<float> from, Vector2<float> corner)
{
    return {Line2<float>(from, corner), (corner - from).Length()};
}

int SmallestBorderCrossing(const std::vector<BorderRay>& rays, QSize image, Vector2<float>& crossing, float& share)
{
    constexpr double kLeastShare = 0.01;
    const float width = float(image.width());
    const float height = float(image.height());
    const std::array<Line2<float>, 4> borders{Line2<float>({0, 0}, {0, -height}), Line2<float>({0, 0}, {width, 0}),
                                              Line2<float>({width, 0}, {width, -height}),
                                              Line2<float>({0, -height}, {width, -height})};
    float best = std::numeric_limits<float>::max();
    int index = -1;
    for (int i = 0; i < std::ssize(rays); ++i) {
        for (const Line2<float>& border : borders) {
            Point point;
            const float fraction = border.Intersection(rays[i].line, point) != 0
                                       ? std::numeric_limits<float>::max()
                                       : rays[i].line.ProjectedDistanceFromOrigin(point) / rays[i].length;
            if (best > fraction && double(fraction) > kLeastShare) {
                best = fraction;
                crossing = point;
                index = i;
            }
        }
    }
    share = best;
    return index;
}

CropFrame RotatedInside(CropFrame frame, double angle, QSize image)
{
    // The frame turned about its centre at the size it has, as while the angle slider is dragged: centre and size
    // are taken from the edges of its crop.
    const CropAndRotationParameters crop = frame.ToCrop(image);
    const CroppedAndRotatedEdges edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point middle = (edges.top.FirstCorner() + edges.bottom.SecondCorner()) / 2.0F;
    const Point centre(middle.x, -middle.y);
    const float halfWidth = (edges.top.end - edges.top.start) / 2;
    const float halfHeight = (edges.left.end - edges.left.start) / 2;
    const float radians = RadiansOf(float(angle));
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const auto corner = [&](float x, float y) {
        return QPointF(centre.x + (x * cosine + y * sine), centre.y + (-x * sine + y * cosine));
    };
    const QPointF topLeft = corner(-halfWidth, -halfHeight);
    const QPointF bottomLeft = corner(-halfWidth, halfHeight);
    const QPointF bottomRight = corner(halfWidth, halfHeight);
    return CropFrame::Of(
        BroughtInside(Laid(crop, float(angle), {topLeft, bottomLeft}, {bottomRight, bottomLeft}, centre, image), image),
        image);
}

CropFrame TurnedInside(CropFrame frame, double angle, QSize image)
{
    const CropAndRotationParameters crop = frame.ToCrop(image);
    if (float(angle) == crop.angle)
        return frame;
    const float imageWidth = float(image.width());
    const float imageHeight = float(image.height());
    const auto truncatedLine = [](float x, float y, float degrees) {
        QLineF line(std::trunc(x), std::trunc(y), std::trunc(x) + 1, std::trunc(y));
        line.setAngle(degrees);
        return line;
    };
    const QLineF left = truncatedLine(crop.left * imageWidth, crop.top * imageHeight, crop.angle + 270);
    const QLineF bottom = truncatedLine(crop.right * imageWidth, crop.bottom * imageHeight, crop.angle);
    const Point centre((crop.left + crop.right) / 2 * imageWidth, (crop.top + crop.bottom) / 2 * imageHeight);
    return CropFrame::Of(BroughtInside(Laid(crop, float(angle), left, bottom, centre, image), image), image);
}

CropFrame MovedInside(const CropFrame& frame, Vector2<float> centre, QSize image)
{
    CropAndRotationParameters crop = frame.ToCrop(image);
    const float shiftX = centre.x - (crop.left + crop.right) / 2;
    const float shiftY = centre.y - (crop.top + crop.bottom) / 2;
    crop.left += shiftX;
    crop.right += shiftX;
    crop.top += shiftY;
    crop.bottom += shiftY;

    const float width = float(image.width());
    const float height = float(image.height());
    const CroppedAndRotatedEdges edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point corners[] = {edges.top.FirstCorner(), edges.top.SecondCorner(), edges.bottom.FirstCorner(),
                             edges.bottom.SecondCorner()};
    // In the axes of the edges y points up: the topmost corner has the largest y.
    float leftmost = corners[0].x;
    float rightmost = corners[0].x;
    float topmost = -corners[0].y;
    float lowest = -corners[0].y;
    for (const Point corner : corners) {
        leftmost = std::min(leftmost, corner.x);
        rightmost = std::max(rightmost, corner.x);
        topmost = std::min(topmost, -corner.y);
        lowest = std::max(lowest, -corner.y);
    }
    // Each overhang is measured before any shift.
    const auto shift = [](float& first, float& second, float overhang, float extent) {
        first += overhang / extent;
        second += overhang / extent;
    };
    if (topmost < 0)
        shift(crop.top, crop.bottom, -topmost, height);
    if (lowest > height)
        shift(crop.top, crop.bottom, -(lowest - height), height);
    if (leftmost < 0)
        shift(crop.left, crop.right, -leftmost, width);
    if (rightmost > width)
        shift(crop.left, crop.right, -(rightmost - width), width);
    return CropFrame::Of(crop, image);
}

double RatioOrientedLike(const CropFrame& frame, double ratio)
{
    const bool isLandscape = frame.Ratio() > 1;
    return isLandscape == (ratio > 1) ? ratio : 1 / ratio;
}

CropFrame FittedToRatio(CropFrame frame, double ratio)
{
    frame.size = QSizeF(RatioOrientedLike(frame, ratio), 1).scaled(frame.size, Qt::KeepAspectRatio);
    return frame;
}

double StraightenedAngle(double angle, const QLineF& line)
{
    float turn = float(angle) + float(line.angle());
    if (turn < 0)
        turn += 360;
    if (turn > 180)
        turn -= 180;
    return turn > 45 && turn < 135 ? turn - 90 : turn <= 45 ? turn : turn - 180;
}
