/*
 * Draws apertures as light per pixel, from how far each pixel lies from the shape's edge. The
 * ellipse works that distance out directly, while curves and polygons hand DrawByDistance a
 * function that measures it against their scaled outline. Draw keeps its working state in locals,
 * so one descriptor can serve several calls at once.
 */
#include "look/lensblur/aperture/KernelShapeDescriptor.h"

namespace {

/// Keeps a ramp from having no width.
constexpr float kHair = 1e-7F;

/// Where a pixel is sampled: with y growing upwards, and just off the grid, on which edges and corners like to lie.
Vector2<float> SamplePoint(int x, int y)
{
    // A sample exactly on an edge or corner could count as either side of it.
    constexpr float kNudge = 0.0001F;
    return {float(x) + kNudge, float(-y) + kNudge};
}

class KernelShapeDescriptorUsingEllipse final : public KernelShapeDescriptor {
public:
    void Draw(const KernelProportions& proportions, FloatPlane& image) const override
    {
        // The names bind by position and must follow the order of the fields in KernelProportions;
        // as angle, creamy and hollow are all floats, a swap would still compile.
        const auto [radius, stretch, angle, creamy, hollow] = proportions;
        // Dividing the axes by the stretch measures the ellipse as a circle: with a stretch of 2,
        // a pixel 10 along the axis counts as 5 away.
        const Vector2<float> along = Vector2<float>(1, 0).Rotated(angle) / stretch.x;
        const Vector2<float> across = Vector2<float>(0, 1).Rotated(angle) / stretch.y;
        const float edgeStart = (1 - creamy - kHair) * radius;
        const float edgeEnd = (1 + creamy + kHair) * radius;
        // One pixel is taken off the radius so that a bright ring remains even at full hollow: a
        // radius of 21 is then dimmed up to 20. Inside, the light falls to 1 - hollow.
        const float hollowStart = (radius - 1) * (hollow - 2 * creamy - kHair);
        const float hollowEnd = (radius - 1) * hollow;

        for (int y = image.rect.top; y < image.rect.bottom; ++y) {
            for (int x = image.rect.left; x < image.rect.right; ++x) {
                const Vector2<float> point = SamplePoint(x, y);
                const float distance = std::sqrt(Vector2(point.Dot(along), point.Dot(across)).LengthSquared());
                image(x, y) = 1 - SmoothRamp(distance, edgeStart, edgeEnd) -
                              hollow * (1 - SmoothRamp(distance, hollowStart, hollowEnd));
            }
        }
    }
};

/// Draws a shape from the distance to its outline, which is positive inside.
template <typename SignedDistance>
void DrawByDistance(const SignedDistance& distanceAt, const KernelProportions& proportions, FloatPlane& image)
{
    const float edge = std::max(kHair, proportions.creamy) * proportions.radius;
    // The depth below the outline at which dimming starts, measured against the depth of the
    // centre. With a hollow of 0.4 and a centre 20 deep it is 12, so the inner 0.4 is dimmed; the
    // least depth of 1 keeps a lit rim.
    const float rim = std::max(1.F, std::max(proportions.creamy, 1 - proportions.hollow) * std::abs(distanceAt({})));
    const float rimEnd = rim + 2 * edge;

    for (int y = image.rect.top; y < image.rect.bottom; ++y) {
        for (int x = image.rect.left; x < image.rect.right;) {
            const float distance = distanceAt(SamplePoint(x, y));
            const float light =
                SmoothRamp(distance, -edge, edge) - proportions.hollow * SmoothRamp(distance, rim, rimEnd);

            // The distance changes by at most 1 from pixel to pixel, so the light stays the same up to the next ramp.
            float toRamp = std::abs(distance) - edge;
            // Positive on either side of the rim's ramp and negative within it, where each pixel
            // then has to be computed by itself.
            if (proportions.hollow > 0)
                toRamp = std::min(toRamp, std::max(rim - distance, distance - rimEnd));
            // At least one pixel, so that the loop moves on, and no more than the row has left. At
            // a distance of -30 with an edge of 2, the next 28 pixels are filled at once.
            const int count = std::clamp(SaturateToInt(toRamp), 1, image.rect.right - x);
            std::fill_n(image.At(x, y), count, light);
            x += count;
        }
    }
}

class KernelShapeDescriptorUsingQuadraticBezierCurve final : public KernelShapeDescriptor {
public:
    explicit KernelShapeDescriptorUsingQuadraticBezierCurve(QuadraticBezierConnectedCurveList outline)
        : m_outline(std::move(outline))
    {}

    void Draw(const KernelProportions& proportions, FloatPlane& image) const override
    {
        // Scaling changes the outline in place, so each call works on a copy and the shared one
        // keeps its unit size.
        QuadraticBezierConnectedCurveList outline = m_outline;
        const Vector2<float> scale = proportions.stretch * proportions.radius;
        outline.ScaleRotated(scale.x, scale.y, proportions.angle);

        const auto distanceAt = [&](Vector2<float> point) {
            bool inside = false;
            // DrawByDistance skips pixels by this value, so it has to hold far from the outline as
            // well as near it.
            return float(outline.SignedDistance(Vector2<double>(point),
                                                QuadraticBezierConnectedCurveList::Measure::Everywhere, inside));
        };
        DrawByDistance(distanceAt, proportions, image);
    }

private:
    QuadraticBezierConnectedCurveList m_outline;
};

class KernelShapeDescriptorUsingPolygon final : public KernelShapeDescriptor {
public:
    explicit KernelShapeDescriptorUsingPolygon(Polygon2 outline) : m_outline(std::move(outline)) {}

    void Draw(const KernelProportions& proportions, FloatPlane& image) const override
    {
        Polygon2 outline = m_outline;
        const Vector2<float> scale = proportions.stretch * proportions.radius;
        outline.ScaleAndRotate(scale.x, scale.y, proportions.angle);

        const auto distanceAt = [&](Vector2<float> point) {
            // The call needs somewhere to put this, but the sign of the distance already tells
            // inside from outside.
            bool inside = false;
            return outline.SignedDistance(point, inside);
        };
        DrawByDistance(distanceAt, proportions, image);
    }

private:
    Polygon2 m_outline;
};

} // namespace

std::shared_ptr<const KernelShapeDescriptor> MakeEllipseKernelShape()
{
    // The ellipse holds no outline; the proportions passed to Draw describe it in full.
    return std::make_shared<KernelShapeDescriptorUsingEllipse>();
}

std::shared_ptr<const KernelShapeDescriptor> MakeKernelShape(QuadraticBezierConnectedCurveList outline)
{
    return std::make_shared<KernelShapeDescriptorUsingQuadraticBezierCurve>(std::move(outline));
}

std::shared_ptr<const KernelShapeDescriptor> MakeKernelShape(Polygon2 outline)
{
    return std::make_shared<KernelShapeDescriptorUsingPolygon>(std::move(outline));
}
