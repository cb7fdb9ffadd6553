#pragma once

#include "look/lensblur/aperture/KernelShapeDescriptor.h"

#include <QStringList>

/// The values of `Key::ApertureShape`: the circle, the heart, then 3 to 11 blades.
const QStringList& BuiltInApertureNames();

/// Whether the name is of the kind that the built-in shapes have.
bool IsInternalKernelName(const QString& name);

/// The aperture's controls, in their own units.
struct ApertureSettings {
    QString shapeName;          ///< An unknown name gives the circle.
    int curvaturePercent = 0;   ///< Of the blades: positive bulges, negative caves in.
    int rotationDegrees = 0;    ///< Held to 0..360.
    int creamyPercent = 0;      ///< Positive softens the edge, negative hollows the inside.
    int zoomPercent = 0;        ///< Above -25.
    bool legacyKernels = false; ///< Draws every shape with curves, the circle as ten blades.
};

/// How many times longer than wide the zoom makes a kernel.
float BokehZoomFactor(int zoomPercent);

/// How far a kernel reaches sideways, and up and down. The zoom stretches it by `squeezeAmount`, 0..1, along `angle`.
Vector2<int> KernelBoundingSize(float radius, float zoomFactor, float creamy, float squeezeAmount, float angle);

/// The disc over which the lens spreads a point of light, at every degree of focus: its radius is `maxRadius` at
/// level 0 and nothing at level 1. Threads may share it.
class ApertureKernel {
public:
    ApertureKernel(const ApertureSettings& settings, float maxRadius);

    float ZoomFactor() const { return m_zoomFactor; }

    /// In how many directions the zoom's stretch is drawn at most; 0 without zoom.
    int ZoomSteps() const;

    /// Whether the disc is large enough at this level to change the picture.
    bool Blurs(float level) const { return RadiusAt(level) >= 0.5F; }

    /// How far the disc of a level reaches, sideways and up and down.
    Vector2<int> BoundingSize(float level, float squeezeAmount, float squeezeAngle) const;

    /// The weights, which add up to 1, about pixel (0, 0). The rectangle is no larger than they need.
    FloatPlane Rasterize(float level, float squeezeAmount, float squeezeAngle) const;

    /// Draws the full-size disc into the middle of `image`, white on black and with a smooth edge.
    void RasterizePreview(FloatPlane image) const;

private:
    float RadiusAt(float level) const { return (1 - level) * m_maxRadius; }

    std::shared_ptr<const KernelShapeDescriptor> m_descriptor;
    float m_maxRadius;
    float m_creamy;
    float m_hollow;
    float m_zoomFactor;
};
