#pragma once

// The outlines of the apertures. They lie within the unit circle, with y growing upwards; rotations are in radians.

#include "ovlib/geometry/Polygon2.h"
#include "ovlib/geometry/QuadraticBezier.h"

/// Blades with curved edges: a curvature of 1 gives nearly a circle, 0 straight edges, -1 a star.
QuadraticBezierConnectedCurveList BuildBladeCurves(int blades, double rotation, double curvature);

/// Blades whose edges have a kink in the middle in place of the curve.
Polygon2 BuildBladePolygon(int blades, double rotation, double curvature);

/// A heart, its lobes up.
QuadraticBezierConnectedCurveList BuildHeartCurves(double rotation);
