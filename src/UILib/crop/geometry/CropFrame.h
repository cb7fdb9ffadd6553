#pragma once

#include "ovlib/geometry/CropAndRotationParameters.h"
#include "ovlib/geometry/Vector2.h"

#include <QLineF>
#include <QRectF>

#include <array>
#include <vector>

/// A crop laid on its image: a turned rectangle, in image pixels with y pointing down.
///
/// It is a view of the crop's own numbers, which are single precision: `Of` and `ToCrop` give them back bit for bit.
/// Every step of the geometry that works on a crop does so in single precision too.
struct CropFrame {
    QPointF centre;
    QSizeF size;
    float angle = 0; ///< In degrees, counter-clockwise.

    static CropFrame Of(const CropAndRotationParameters& crop, QSize image);
    /// Valid, and with a corner that lies on a border of the image exactly on it.
    CropAndRotationParameters ToCrop(QSize image) const;

    /// A corner or the middle of a side: each coordinate of `side` is -1 (left, top), 0 or 1.
    QPointF PointAt(QPoint side) const;
    double Ratio() const { return size.width() / size.height(); }
};

/// The crop of the angle whose top-left and bottom-right corners are these, in image pixels with y down.
CropAndRotationParameters CropBetween(float angle, Vector2<float> topLeft, Vector2<float> bottomRight, QSize image);

/// A ray from a point to a corner of a crop, in the axes of the edges (y pointing up).
struct BorderRay {
    Line2<float> line;
    float length = 0; ///< From the point to the corner.

    static BorderRay Between(Vector2<float> from, Vector2<float> corner);
};

/// The smallest share of one of the rays at which it meets a border line of the image, as `share`, and where, as
/// `crossing`; the index of that ray, or -1 when none does (`share` is then the largest float). A share of a hundredth
/// or less is passed over, so that a ray that starts on a border is not stopped by it. Ties keep the earlier border and
/// the earlier ray.
int SmallestBorderCrossing(const std::vector<BorderRay>& rays, QSize image, Vector2<float>& crossing, float& share);

/// The frame turned about its centre to `angle`, at most 45 degrees either way, and shrunk until it lies in the image.
/// A corner on the left or top border lies in it, one on the right or bottom border does not; a shrink is traced. Like
/// every turn, it is worked out in single precision, and so is the crop it gives.
CropFrame RotatedInside(CropFrame frame, double angle, QSize image);

/// A turn asked for at once, as by a straightening line: the frame keeps its centre, takes the size between its
/// top-left and bottom-right corners cut to whole pixels, and turns as `RotatedInside` does. Its own angle changes
/// nothing.
CropFrame TurnedInside(CropFrame frame, double angle, QSize image);

/// The frame moved so that its centre is at `centre`, in fractions of the image's size, and then back into the image
/// by what its corners stick out beyond each border.
CropFrame MovedInside(const CropFrame& frame, Vector2<float> centre, QSize image);

/// `ratio`, width over height, or its inverse: landscape for a landscape frame, portrait for any other.
double RatioOrientedLike(const CropFrame& frame, double ratio);

/// The largest frame of the oriented ratio that has the same centre and angle and lies inside `frame`.
CropFrame FittedToRatio(CropFrame frame, double ratio);

/// The angle at which a line, drawn on the screen over a picture that is shown at `angle`, is level or upright.
double StraightenedAngle(double angle, const QLineF& line);
