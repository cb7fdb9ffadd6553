/*
 * Resolves the aperture settings once, in the constructor, into a shape descriptor and a few
 * factors that stay fixed from then on. Rasterize then turns a level into a radius, sizes a plane
 * by BoundingSize, has the descriptor draw into it and lets Normalized trim and scale the result.
 * Sizing and drawing must use the same radius, stretch and softness, or the plane would cut the
 * disc.
 */
#include "look/lensblur/aperture/ApertureKernel.h"

#include "look/lensblur/aperture/ApertureOutlines.h"

#include <QtMath>

namespace {

constexpr int kHeartIndex = 1;
constexpr int kBladesOfLegacyCircle = 10;
constexpr int kMostPolygonCurvature = 10;
constexpr float kLeastPreviewCreamy = 0.025F;

std::shared_ptr<const KernelShapeDescriptor> ChooseShape(const ApertureSettings& settings)
{
    const double rotation = qDegreesToRadians(double(std::clamp(settings.rotationDegrees, 0, 360)));
    // An unknown name gives -1, which lies below the heart's index and so falls to the circle.
    const int index = BuiltInApertureNames().indexOf(settings.shapeName);
    if (index == kHeartIndex)
        return MakeKernelShape(BuildHeartCurves(rotation));
    if (index < kHeartIndex) {
        return settings.legacyKernels ? MakeKernelShape(BuildBladeCurves(kBladesOfLegacyCircle, rotation, 1))
                                      : MakeEllipseKernelShape();
    }

    // Index 2 is the shape of three blades, index 10 that of eleven.
    const int blades = index + 1;
    const double curvature = settings.curvaturePercent * 0.01;
    // Above 10 percent the edges are true curves; from there down, negative values included, a
    // polygon with one kink per edge serves unless the legacy kernels are on.
    if (settings.curvaturePercent > kMostPolygonCurvature || settings.legacyKernels)
        return MakeKernelShape(BuildBladeCurves(blades, rotation, curvature));
    return MakeKernelShape(BuildBladePolygon(blades, rotation, curvature));
}

Vector2<float> Stretch(float zoomFactor, float amount)
{
    // Without any of the stretch the shape stays as it is, also for a zoom factor of 0, whose stretch has no end.
    if (amount == 0)
        return {1, 1};
    // Only one axis grows: at an amount of 0.5 a factor of 2 gives {1.5, 1}, and a factor of 0.5
    // gives {1, 1.5}.
    if (zoomFactor >= 1)
        return {(zoomFactor - 1) * amount + 1, 1};
    return {1, (1 / zoomFactor - 1) * amount + 1};
}

/// Cuts the weights down to those that are not 0, and scales them to add up to 1.
FloatPlane Normalized(const FloatPlane& weights)
{
    IntRect used(0, 0, 1, 1);
    double sum = 0;
    for (int y = weights.rect.top; y < weights.rect.bottom; ++y) {
        for (int x = weights.rect.left; x < weights.rect.right; ++x) {
            sum += weights(x, y);
            if (weights(x, y) != 0 && !used.Contains(x, y))
                used = used.Union({x, y, x + 1, y + 1});
        }
    }
    // A disc that catches no light becomes a single weight of 1, which leaves the picture as it is
    // and avoids a division by 0.
    if (sum <= 1e-7) {
        FloatPlane identity({0, 0, 1, 1});
        identity.Fill(1);
        return identity;
    }

    FloatPlane kernel(used);
    for (int y = used.top; y < used.bottom; ++y) {
        std::ranges::transform(weights.Row(y, used.left, used.right), kernel.Row(y).begin(),
                               [scale = float(1 / sum)](float weight) { return weight * scale; });
    }
    return kernel;
}

} // namespace

const QStringList& BuiltInApertureNames()
{
    static const QStringList names{"Internal&Circle",   "Internal&Heart",     "Internal&3 Blades", "Internal&4 Blades",
                                   "Internal&5 Blades", "Internal&6 Blades",  "Internal&7 Blades", "Internal&8 Blades",
                                   "Internal&9 Blades", "Internal&10 Blades", "Internal&11 Blades"};
    return names;
}

bool IsInternalKernelName(const QString& name)
{
    return name.startsWith("Internal");
}

float BokehZoomFactor(int zoomPercent)
{
    return float(zoomPercent * 0.04 + 1);
}

Vector2<int> KernelBoundingSize(float radius, float zoomFactor, float creamy, float squeezeAmount, float angle)
{
    const Vector2<float> reach = Stretch(zoomFactor, squeezeAmount) * radius * (1 + creamy);
    // One quadrant is enough, since the reach is the same to both sides: 10 by 4, turned by 90
    // degrees, becomes 4 by 10.
    IntRect quadrant(0, 0, RoundToInt(reach.x), RoundToInt(reach.y));
    quadrant.RotateAndBound(angle, {0, 0});
    return quadrant.Size();
}

// The signed creamy control feeds two members, at least one of which is 0: 30 gives a softness of
// 0.3, -40 a hollow of 0.4.
ApertureKernel::ApertureKernel(const ApertureSettings& settings, float maxRadius)
    : m_descriptor(ChooseShape(settings)), m_maxRadius(maxRadius),
      m_creamy(std::max(float(settings.creamyPercent) * 0.01F, 0.F)),
      m_hollow(std::max(float(settings.creamyPercent) * -0.01F, 0.F)),
      m_zoomFactor(BokehZoomFactor(settings.zoomPercent))
{}

int ApertureKernel::ZoomSteps() const
{
    return m_zoomFactor > 1 ? std::max(5, SaturateToInt(std::ceil((m_zoomFactor - 1) * 5))) : 0;
}

Vector2<int> ApertureKernel::BoundingSize(float level, float squeezeAmount, float squeezeAngle) const
{
    return KernelBoundingSize(RadiusAt(level), m_zoomFactor, m_creamy, squeezeAmount, squeezeAngle);
}

FloatPlane ApertureKernel::Rasterize(float level, float squeezeAmount, float squeezeAngle) const
{
    // Growing the one pixel at the origin keeps it in the middle: a reach of 7 makes a side of 15.
    FloatPlane weights(IntRect(0, 0, 1, 1).Expanded(BoundingSize(level, squeezeAmount, squeezeAngle)));
    m_descriptor->Draw({RadiusAt(level), Stretch(m_zoomFactor, squeezeAmount), squeezeAngle, m_creamy, m_hollow},
                       weights);
    return Normalized(weights);
}

void ApertureKernel::RasterizePreview(FloatPlane image) const
{
    // The plane is a parameter by value, so the caller's rectangle stays put. A 200 by 100 image
    // comes to span -100..100 and -50..50 here, with the shape's centre in its middle.
    image.rect = image.rect.OffsetToOrigin().OffsetEx(-image.rect.Size() / 2);
    m_descriptor->Draw({m_maxRadius, {1, 1}, 0, std::max(m_creamy, kLeastPreviewCreamy), m_hollow}, image);
}
