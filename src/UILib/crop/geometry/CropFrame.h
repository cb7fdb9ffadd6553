#pragma once

#include "ovlib/geometry/CropAndRotationParameters.h"

#include <QLineF>
#include <QRectF>

#include <array>

/// A crop laid on its image: a turned rectangle, in image pixels with y pointing down.
struct CropFrame {
    QPointF centre;
    QSizeF size;
    double angle = 0; ///< In degrees, counter-clockwise.

    static CropFrame Of(const CropAndRotationParameters& crop, QSize image);
    /// Valid, and with a corner that lies on a border of the image exactly on it.
    CropAndRotationParameters ToCrop(QSize image) const;

    /// An offset along the frame's own sides, to the right and down, in the axes of the image.
    QPointF ToImageAxes(QPointF offset) const;
    /// A corner or the middle of a side: each coordinate of `side` is -1 (left, top), 0 or 1.
    QPointF PointAt(QPoint side) const;
    std::array<QPointF, 4> Corners() const;
    double Ratio() const { return size.width() / size.height(); }

    CropFrame ScaledAbout(QPointF anchor, double factor) const;

    static constexpr std::array<QPoint, 4> kCornerSides{QPoint(-1, -1), QPoint(1, -1), QPoint(1, 1), QPoint(-1, 1)};
};

/// The largest factor by which the frame can be scaled about `anchor` before a corner crosses a border of the image.
/// A border that a corner would cross within the first hundredth of its way does not count; the factor is 1 when no
/// border counts.
double LargestScaleInside(const CropFrame& frame, QPointF anchor, QSize image);

/// The frame turned about its centre to `angle`, at most 45 degrees either way, and shrunk until it lies in the image.
/// A corner on the left or top border lies in it, one on the right or bottom border does not; a shrink is traced. Like
/// every turn, it is worked out in single precision, and so is the crop it gives.
CropFrame RotatedInside(CropFrame frame, double angle, QSize image);

/// A turn asked for at once, as by a straightening line: the frame keeps its centre, takes the size between its
/// top-left and bottom-right corners cut to whole pixels, and turns as `RotatedInside` does. Its own angle changes
/// nothing.
CropFrame TurnedInside(CropFrame frame, double angle, QSize image);

/// The frame with its centre as near to `centre` as the image allows.
CropFrame MovedInside(CropFrame frame, QPointF centre, QSize image);

/// `ratio`, width over height, or its inverse: landscape for a landscape frame, portrait for any other.
double RatioOrientedLike(const CropFrame& frame, double ratio);

/// The largest frame of the oriented ratio that has the same centre and angle and lies inside `frame`.
CropFrame FittedToRatio(CropFrame frame, double ratio);

/// The angle at which a line, drawn on the screen over a picture that is shown at `angle`, is level or upright.
double StraightenedAngle(double angle, const QLineF& line);
