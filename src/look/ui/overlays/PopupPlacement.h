#pragma once

#include <QRect>

/// The top left corner for a popup that belongs to `button`: under or over the button, else beside it, else in the
/// bottom right corner of the screen's `available` area.
QPoint PlacePopup(QSize size, const QRect& button, const QRect& available);
