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
