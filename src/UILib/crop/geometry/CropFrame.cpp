#include "UILib/crop/geometry/CropFrame.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <iterator>
#include <limits>
#include <vector>

namespace {

/// Ratios that differ by less than this share are the same; a crop's text keeps only six digits.
constexpr double kRatioTolerance = 1e-4;

/// Rounding is what puts a corner that was computed to lie on the left or top border at exactly 0.
float FractionOf(double position, int extent)
{
    constexpr double kSteps = 1e7;
    return float(double(std::llround(position / extent * kSteps)) / kSteps);
}

/// The multiple of `step` that leads from `start` to an end of 0..`extent`.
double StepsToBorder(double start, double step, int extent)
{
    constexpr double kParallel = 1e-3;
    return std::abs(step) < kParallel ? std::numeric_limits<double>::infinity()
                                      : ((step > 0 ? extent : 0) - start) / step;
}

/// The smallest share of a ray from `anchor` to one of `corners` at which it meets a border of the image that it runs
/// towards; infinite when none does. A share of a hundredth or less is passed over, so that a ray that starts on a
/// border is not stopped by it.
template <typename Corners>
double SmallestBorderCrossing(QPointF anchor, const Corners& corners, QSize image)
{
    constexpr double kLeastShare = 0.01;
    double best = std::numeric_limits<double>::infinity();
    for (const QPointF corner : corners) {
        const QPointF ray = corner - anchor;
        for (const double share :
             {StepsToBorder(anchor.x(), ray.x(), image.width()), StepsToBorder(anchor.y(), ray.y(), image.height())}) {
            if (share > kLeastShare)
                best = std::min(best, share);
        }
    }
    return best;
}

/// A corner on the left or top border is in the image, one on the right or bottom border is not.
bool LiesInImage(QPointF point, QSize image)
{
    return point.x() >= 0 && point.x() < image.width() && point.y() >= 0 && point.y() < image.height();
}

double ClampedCentre(double centre, double reach, int extent)
{
    return 2 * reach >= extent ? extent / 2.0 : std::clamp(centre, reach, extent - reach);
}

} // namespace

CropFrame CropFrame::Of(const CropAndRotationParameters& crop, QSize image)
{
    const QPointF topLeft(double(crop.left) * image.width(), double(crop.top) * image.height());
    const QPointF bottomRight(double(crop.right) * image.width(), double(crop.bottom) * image.height());
    const QPointF diagonal = CropFrame{{}, {}, -crop.angle}.ToImageAxes(bottomRight - topLeft);
    return {(topLeft + bottomRight) / 2, {std::abs(diagonal.x()), std::abs(diagonal.y())}, crop.angle};
}

CropAndRotationParameters CropFrame::ToCrop(QSize image) const
{
    const QPointF topLeft = PointAt({-1, -1});
    const QPointF bottomRight = PointAt({1, 1});
    const CropAndRotationParameters crop{.angle = float(angle),
                                         .left = FractionOf(topLeft.x(), image.width()),
                                         .top = FractionOf(topLeft.y(), image.height()),
                                         .right = FractionOf(bottomRight.x(), image.width()),
                                         .bottom = FractionOf(bottomRight.y(), image.height()),
                                         .valid = true};
    return crop.withoutRoundingOvershoot();
}

QPointF CropFrame::ToImageAxes(QPointF offset) const
{
    const double cosine = std::cos(qDegreesToRadians(angle));
    const double sine = std::sin(qDegreesToRadians(angle));
    return {offset.x() * cosine + offset.y() * sine, offset.y() * cosine - offset.x() * sine};
}

QPointF CropFrame::PointAt(QPoint side) const
{
    return centre + ToImageAxes({side.x() * size.width() / 2, side.y() * size.height() / 2});
}

std::array<QPointF, 4> CropFrame::Corners() const
{
    std::array<QPointF, 4> corners;
    std::ranges::transform(kCornerSides, corners.begin(), [this](QPoint side) { return PointAt(side); });
    return corners;
}

CropFrame CropFrame::ScaledAbout(QPointF anchor, double factor) const
{
    return {anchor + (centre - anchor) * factor, size * factor, angle};
}

double LargestScaleInside(const CropFrame& frame, QPointF anchor, QSize image)
{
    const double scale = SmallestBorderCrossing(anchor, frame.Corners(), image);
    return std::isfinite(scale) ? scale : 1;
}

CropFrame RotatedInside(CropFrame frame, double angle, QSize image)
{
    constexpr double kLargest = CropAndRotationParameters::kLargestAngle;
    frame.angle = std::clamp(angle, -kLargest, kLargest);
    std::vector<QPointF> outside;
    std::ranges::copy_if(frame.Corners(), std::back_inserter(outside),
                         [image](QPointF corner) { return !LiesInImage(corner, image); });
    if (outside.empty())
        return frame;
    // The crop never grows here: a centre on a border, where no crossing counts, leaves it as it is.
    const double scale = std::min(SmallestBorderCrossing(frame.centre, outside, image), 1.0);
    // The share of the crop that stays is worth a trace.
    qDebug() << scale;
    return frame.ScaledAbout(frame.centre, scale);
}

CropFrame TurnedInside(CropFrame frame, double angle, QSize image)
{
    if (float(angle) == float(frame.angle))
        return frame;
    const auto truncated = [](QPointF point) { return QPointF(std::trunc(point.x()), std::trunc(point.y())); };
    const QPointF diagonal = CropFrame{{}, {}, -frame.angle}.ToImageAxes(truncated(frame.PointAt({1, 1})) -
                                                                         truncated(frame.PointAt({-1, -1})));
    frame.size = {std::abs(diagonal.x()), std::abs(diagonal.y())};
    return RotatedInside(frame, angle, image);
}

CropFrame MovedInside(CropFrame frame, QPointF centre, QSize image)
{
    QPointF reach;
    for (const QPointF corner : frame.Corners())
        reach = {std::max(reach.x(), corner.x() - frame.centre.x()),
                 std::max(reach.y(), corner.y() - frame.centre.y())};
    frame.centre = {ClampedCentre(centre.x(), reach.x(), image.width()),
                    ClampedCentre(centre.y(), reach.y(), image.height())};
    return frame;
}

double RatioOrientedLike(const CropFrame& frame, double ratio)
{
    const bool isLandscape = frame.Ratio() > 1 + kRatioTolerance;
    return isLandscape == (ratio > 1) ? ratio : 1 / ratio;
}

CropFrame FittedToRatio(CropFrame frame, double ratio)
{
    const double oriented = RatioOrientedLike(frame, ratio);
    if (std::abs(frame.Ratio() / oriented - 1) > kRatioTolerance)
        frame.size = QSizeF(oriented, 1).scaled(frame.size, Qt::KeepAspectRatio);
    return frame;
}

double StraightenedAngle(double angle, const QLineF& line)
{
    return std::remainder(angle + line.angle(), 90.0);
}
