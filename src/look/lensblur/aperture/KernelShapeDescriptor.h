#pragma once

#include "look/lensblur/FloatPlane.h"
#include "ovlib/geometry/Polygon2.h"
#include "ovlib/geometry/QuadraticBezier.h"

/// How large, and with what kind of edge, an aperture is drawn.
struct KernelProportions {
    float radius = 0;             ///< In pixels.
    Vector2<float> stretch{1, 1}; ///< Along axes that are turned by `angle`.
    float angle = 0;              ///< In radians, anticlockwise on screen.
    float creamy = 0;             ///< The soft edge reaches this share of the radius to either side.
    float hollow = 0;             ///< This share of the inside is dimmed, by this much.
};

/// The shape of an aperture. It does not change once built, so threads may share it.
class KernelShapeDescriptor {
public:
    virtual ~KernelShapeDescriptor() = default;

    /// Fills `image` with the light that passes, 0..1, the shape's centre lying on pixel (0, 0).
    virtual void Draw(const KernelProportions& proportions, FloatPlane& image) const = 0;
};

std::shared_ptr<const KernelShapeDescriptor> MakeEllipseKernelShape();
std::shared_ptr<const KernelShapeDescriptor> MakeKernelShape(QuadraticBezierConnectedCurveList outline);
std::shared_ptr<const KernelShapeDescriptor> MakeKernelShape(Polygon2 outline);
