#pragma once

// What tells the user, before the click, what a part of a focus region does.

#include "look/lensblur/regions/SingleRegion.h"

#include <QCursor>

QString RegionToolTip(RegionType type, RegionPart part);

/// For the pointer at `point`; over an edge it is turned the way that a drag goes.
QCursor RegionCursor(const SingleRegion& region, RegionPart part, QPointF point, const IntRect& image);

/// For the pointer beside every region.
QCursor RestingRegionCursor();
