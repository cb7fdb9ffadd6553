#pragma once

#include <QPointF>
#include <QSizeF>

/// What a press on the crop's overlay takes hold of.
enum class CropHandle { Outside, Inside, Top, Left, Right, Bottom, TopLeft, BottomRight, TopRight, BottomLeft };

/// The sides that the handle moves: -1 for left and top, 1 for right and bottom, 0 for neither.
QPoint SidesOf(CropHandle handle);

/// The handle at `point` of an upright frame around the origin. `point` and `frame` are in image pixels, and `scale`
/// is the view's pixels for each of them.
CropHandle HandleAtPoint(QPointF point, QSizeF frame, double scale);

/// Which way the rotate cursor points at `point` around an upright frame about the origin, as the number of quarter
/// turns clockwise from its picture: 0 below the frame, 1 right of it, 2 above it, 3 left of it. The frame's diagonals
/// part them; one that runs down to the right, or any to the left, counts as left.
int RotateCursorQuarter(QPointF point, QSizeF frame);
