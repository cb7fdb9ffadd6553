/*
 * Checks the parts of the lens blur: aperture kernels, the blur levels chosen from a focus map,
 * and the noise field. The kernels are first probed at telling pixels and then compared weight by
 * weight with PlainAperture, which builds the same shapes as dense outlines and measures the
 * distance from each sample to them. Its constructor lays out the outline in units of the radius,
 * and Weights stretches, samples and normalises it. Levels and noise are also computed in two
 * ways, by one thread or many and by row or by pixel, and must then match exactly.
 */
#include "look/lensblur/FBMField.h"
#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/lensblur/aperture/BlurLevels.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>

namespace {

// Places (0, 0) at the centre of the aperture, with rows growing downwards. The squeeze stays at
// 1, so a zoom acts in full; the angle is in radians.
FloatPlane KernelOf(const ApertureSettings& settings, float radius = 40, float angle = 0)
{
    return ApertureKernel(settings, radius).Rasterize(0, 1, angle);
}

} // namespace

TEST(Aperture, BladesCoverTheAreaOfTheirPolygonWithoutGaps)
{
    for (int blades = 3; blades <= 11; ++blades) {
        for (const bool legacy : {false, true}) {
            // The name at index n - 1 is the shape with n blades. The 2 is the creamy percentage,
            // an edge softened by 0.8 pixels either way at radius 40.
            const FloatPlane kernel = KernelOf({BuiltInApertureNames()[blades - 1], 0, 0, 2, 0, legacy});
            // The area of a regular polygon whose corners lie 40 from the centre: 3 blades give
            // about 2078. The weights add up to 1, so a pixel inside weighs 1 / area. The
            // triangle's side lies at x = -20 and its corner at 40, which is why the scan keeps to
            // -18 to 36.
            const double area = 40 * 40 * blades * std::sin(2 * std::numbers::pi / blades) / 2;
            for (int x = -18; x <= 36; ++x)
                ASSERT_NEAR(kernel(x, 0) * area, 1, 0.01) << blades << " blades at " << x;
        }
    }
}

TEST(Aperture, ShapesPointTheRightWay)
{
    const FloatPlane heart = KernelOf({"Internal&Heart"});
    // Up is negative y: the right lobe reaches to about (16, -32), while (0, -28) lies in the
    // notch between the lobes.
    EXPECT_GT(heart.ValueAt(16, -28), 0);
    EXPECT_EQ(heart.ValueAt(0, -28), 0);
    EXPECT_EQ(heart.ValueAt(16, 28), 0);

    EXPECT_GT(KernelOf({"Internal&3 Blades"}).ValueAt(36, 0), 0);
    EXPECT_GT(KernelOf({"Internal&3 Blades", 0, 90}).ValueAt(0, -36), 0);
    // A negative rotation is held to 0 and does not turn the other way; a corner turned to -90
    // degrees would cover this pixel.
    EXPECT_EQ(KernelOf({"Internal&3 Blades", 0, -90}).ValueAt(0, 36), 0);

    // Full curvature bulges the side at x = -20 out to the circle, so -38 is covered. At -100 the
    // middle of that side is drawn in to about -2, which leaves -4 outside.
    EXPECT_GT(KernelOf({"Internal&3 Blades", 100}).ValueAt(-38, 0), 0);
    EXPECT_EQ(KernelOf({"Internal&3 Blades", -100}).ValueAt(-4, 0), 0);

    const FloatPlane streak = KernelOf({.shapeName = "", .zoomPercent = 100}, 10, std::numbers::pi_v<float> / 4);
    EXPECT_GT(streak.ValueAt(30, -30), 0);
    EXPECT_EQ(streak.ValueAt(10, 10), 0);
    // The zoom of 2 doubles only the first axis, and the creamy edge adds a tenth to both: 10 * 2
    // * 1.1 = 22 and 10 * 1.1 = 11.
    EXPECT_EQ(KernelBoundingSize(10, 2, 0.1F, 1, 0), Vector2(22, 11));
}

TEST(Aperture, CreamySoftensTheEdgeAndItsOppositeHollowsTheInside)
{
    // The edge fades from half the radius to one and a half, 20 to 60, so 19 is still level with
    // the centre and 40 is halfway down.
    const FloatPlane soft = KernelOf({.shapeName = "Internal&Circle", .creamyPercent = 50});
    EXPECT_FLOAT_EQ(soft(19, 0), soft(0, 0));
    EXPECT_NEAR(soft(40, 0) / soft(0, 0), 0.5, 0.001);

    for (const char* name : {"Internal&Circle", "Internal&11 Blades"}) {
        // A negative creamy takes 40 percent off the inside, leaving 0.6 of the rim's weight. For
        // the circle the step lies at 39 * 0.4 = 15.6, between the two pixels probed, 14 and 18.
        const FloatPlane ring = KernelOf({.shapeName = name, .creamyPercent = -40});
        EXPECT_NEAR(ring(14, 0) / ring(36, 0), 0.6, 0.001);
        EXPECT_FLOAT_EQ(ring(18, 0), ring(36, 0));
    }
    EXPECT_EQ(KernelOf({}, 0).rect, IntRect(0, 0, 1, 1));
}

TEST(BlurLevels, FollowTheFocusMapAndEndSharp)
{
    FloatPlane map({0, 0, 1000, 4});
    map.Fill(1);
    EXPECT_EQ(BuildLevels(map, 30, 1), std::vector{1.F});
    map.Fill(0);
    EXPECT_EQ(BuildLevels(map, 30, 1), (std::vector{0.F, 1.F}));
    // At so small a radius one level is enough, and no sharp one is added.
    EXPECT_EQ(BuildLevels(map, 0.3F, 1), std::vector{0.F});

    for (int x = 0; x < 1000; ++x)
        map.Fill(float(x) / 999, {x, 0, x + 1, 4});
    const std::vector<float> levels = BuildLevels(map, 5000, 1);
    EXPECT_TRUE(std::ranges::is_sorted(levels));
    EXPECT_GT(levels.size(), 85U);
    EXPECT_LE(levels.size(), 257U);
}

TEST(BlurLevels, AreTheSameWhetherOneThreadOrManyTakeTheMap)
{
    // Taller than the rows that threads take at a time, with runs of every length and sums that rounding would show.
    FloatPlane map({0, 0, 301, 777});
    std::uint32_t state = 12345;
    for (int y = 0; y < 777; ++y) {
        for (int x = 0; x < 301;) {
            // Unsigned arithmetic wraps by definition, so the same map comes out on every
            // platform.
            state = state * 1664525U + 1013904223U;
            // The upper 24 bits fit a float exactly. Scaled, they run from -0.1 to just under 1.1,
            // so some values lie outside 0 to 1.
            const float focus = float(state >> 8) / float(1 << 24) * 1.2F - 0.1F;
            // Writes a run of 1 to 5 equal pixels, cut off at the row's end. It advances the outer
            // loop's x, which therefore has no step of its own.
            for (int end = std::min(301, x + 1 + int(state % 5)); x < end; ++x)
                map(x, y) = focus;
        }
    }
    const std::vector<float> alone = BuildLevels(map, 80, 1, 1);
    // Makes sure there are enough levels for a difference between threads to show.
    ASSERT_GT(alone.size(), 20U);
    for (const int threads : {2, 7, 16})
        EXPECT_EQ(BuildLevels(map, 80, 1, threads), alone) << threads;
}

TEST(FBMField, KeepsTheStrongOctavesAndItsAmplitude)
{
    EXPECT_EQ(FBMField({}, 0.1F).OctaveWeights().size(), 2U);

    const FBMField field({.amplitude = 0.1F}, 0.65F);
    ASSERT_EQ(field.OctaveWeights().size(), 5U);
    EXPECT_NEAR(field.OctaveWeights().front(), 0.5266, 1e-4);
    // Each octave weighs 0.65 of the one before: 0.5266 * 0.65^4 is 0.0940.
    EXPECT_NEAR(field.OctaveWeights().back(), 0.0940, 1e-4);

    float largest = 0;
    for (int x = 0; x < 2000; ++x)
        largest = std::max(largest, std::abs(field.Sample({float(x), 3})));
    EXPECT_GT(largest, 0.05F);
    EXPECT_LE(largest, 0.1F);
}

TEST(FBMField, SamplesARowAsItSamplesEachOfItsPixels)
{
    // Cells narrower than a pixel, a few pixels wide and far wider, on rows that start anywhere.
    for (const float cell : {0.3F, 3.6F, 36.F}) {
        const FBMField field({.seed = 7, .cellSize = {cell, cell}, .amplitude = 0.2F, .quinticFade = true}, 0.65F);
        // Starts left of zero, at zero and far out, since cells must be found the same way for
        // negative positions.
        for (const auto& [left, y] : {std::pair(0, 0), {-37, 5}, {1001, 4093}}) {
            std::vector<float> row(300);
            field.SampleRow(left, y, row);
            for (int i = 0; i < std::ssize(row); ++i)
                ASSERT_EQ(row[i], field.Sample({float(left + i), float(y)})) << cell << " at " << left + i << ", " << y;
        }
    }
}
namespace {

/// The aperture's weights written out plainly from their outlines, to compare the fast drawing against.
class PlainAperture {
public:
    using P = Vector2<double>;

    // Index 1 is the heart, and an index of 2 or more has one blade more than its number. Index 0
    // and names not in the list, which give -1, are round.
    explicit PlainAperture(const ApertureSettings& settings)
    {
        const QStringList& names = BuiltInApertureNames();
        const int index = names.indexOf(settings.shapeName);
        const float rotation = std::clamp(float(settings.rotationDegrees) * 0.017453292F, 0.F, 6.2831855F);
        float creamy = float(settings.creamyPercent) * 0.01F;
        float hollow = 0;
        // A negative creamy is a hollow instead, so at most one of the two is above 0: -40 gives a
        // hollow of 0.4 and a hard edge.
        if (creamy < 0) {
            hollow = std::abs(creamy);
            creamy = 0;
        }
        m_creamy = creamy;
        m_hollow = hollow;
        m_zoom = BokehZoomFactor(settings.zoomPercent);
        if (index == 1) {
            Heart(rotation);
        } else if (index < 1) {
            if (settings.legacyKernels)
                Curves(10, rotation, 1.0);
            else
                m_ellipse = true;
        } else {
            const double curvature = settings.curvaturePercent * 0.01;
            // Up to 10 percent a side is bent at one point; above that, or with legacy kernels, it
            // is a true curve. The tiny margin keeps rounding from pushing 10 percent over the
            // limit.
            if (curvature > 0.1 + 1e-12 || settings.legacyKernels)
                Curves(index + 1, rotation, curvature);
            else
                Polygon(index + 1, rotation, float(curvature));
        }
    }

    /// The normalised weights about (0, 0), with y growing downwards as the kernel's rows.
    std::map<std::pair<int, int>, double> Weights(float r, float a, float theta) const
    {
        // The squeeze sets how much of the zoom applies: zoom 2 at 0.6 stretches the first axis by
        // 1.6. A zoom below 1 lengthens the second axis instead of shortening the first, so 0.5 at
        // 1 doubles it.
        const float sx = m_zoom >= 1 ? (m_zoom - 1) * a + 1 : 1;
        const float sy = m_zoom >= 1 ? 1 : (1 / m_zoom - 1) * a + 1;
        const Vector2<int> half = KernelBoundingSize(r, m_zoom, m_creamy, a, theta);
        // The outline, stretched along the turned axes.
        std::vector<P> outline;
        for (const P& p : m_outline) {
            const P turned = p.Rotated(-theta);
            outline.push_back(P(turned.x * sx * r, turned.y * sy * r).Rotated(theta));
        }
        const double d0 = std::abs(SignedDistance(outline, {0, 0}));
        // Half the width of the soft edge. The lower bound keeps it above 0, as S divides by the
        // width.
        const float aa = std::max(0.0000001F, m_creamy) * r;
        // How deep inside the outline the hollow begins, at least one pixel: a hollow of 0.4
        // starts at 0.6 of the centre's own depth.
        const float din = std::max(1.0F, float(std::max(m_creamy, 1 - m_hollow) * d0));

        std::map<std::pair<int, int>, double> weights;
        float sum = 0;
        for (int y = -half.y; y <= half.y; ++y) {
            for (int x = -half.x; x <= half.x; ++x) {
                const double px = x + 0.0001, py = y + 0.0001;
                float weight;
                if (m_ellipse) {
                    // Undoes the turn and the stretch, so that the ellipse can be measured as a
                    // circle of radius r.
                    const double u = (px * std::cos(theta) + py * std::sin(theta)) / sx;
                    const double w = (-px * std::sin(theta) + py * std::cos(theta)) / sy;
                    const double rho = std::sqrt(u * u + w * w);
                    weight = float(
                        1 - S(rho, (1 - m_creamy - 0.0000001) * r, (m_creamy + 1 + 0.0000001) * r) -
                        m_hollow * (1 - S(rho, (r - 1) * (m_hollow - 2 * m_creamy - 0.0000001), (r - 1) * m_hollow)));
                } else {
                    const double s = SignedDistance(outline, {px, py});
                    const double coverage = s < -aa ? 0 : s > aa ? 1 : S(s, -aa, aa);
                    weight = float(coverage - m_hollow * S(s, din, din + 2 * aa));
                }
                // The outline has y growing upwards, the kernel downwards, hence the changed sign.
                weights[{x, -y}] = weight;
                sum += weight;
            }
        }
        for (auto& [place, weight] : weights)
            weight *= 1 / sum;
        return weights;
    }

private:
    // A smoothstep from 0 at lo to 1 at hi: a quarter of the way gives 0.156, halfway 0.5. The
    // callers pass lo below hi.
    static double S(double v, double lo, double hi)
    {
        if (v < lo)
            return 0;
        if (v > hi)
            return 1;
        const double t = (v - lo) / (hi - lo);
        return t * t * (3 - 2 * t);
    }

    /// Positive inside; the outline is a closed polyline.
    static double SignedDistance(const std::vector<P>& outline, P p)
    {
        // An empty outline, as the ellipse has, ends up infinitely far outside.
        double nearest = std::numeric_limits<double>::infinity();
        bool inside = false;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const P a = outline[i], b = outline[(i + 1) % outline.size()];
            const P ab = b - a;
            // Holds the nearest point to the segment between a and b. The tiny floor avoids 0 / 0
            // where both ends coincide.
            const double t = std::clamp((p - a).Dot(ab) / std::max(ab.LengthSquared(), 1e-300), 0.0, 1.0);
            nearest = std::min(nearest, (p - (a + ab * t)).Length());
            // Counts the edges crossed to the right of p; an odd number means inside. Using the
            // same strict comparison for both ends counts a shared corner once and skips level
            // edges, for which the division would fail.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * ab.x)
                inside = !inside;
        }
        return inside ? nearest : -nearest;
    }

    void AddCurve(P b, P c, P e)
    {
        constexpr int kSteps = 4000;
        // Stops short of t = 1, as the next curve starts with that point.
        for (int i = 0; i < kSteps; ++i) {
            const double t = double(i) / kSteps;
            m_outline.push_back(b * ((1 - t) * (1 - t)) + c * (2 * t * (1 - t)) + e * (t * t));
        }
    }

    void Curves(int blades, double rotation, double curvature)
    {
        const double step = 6.283185308 / blades;
        for (int i = 1; i <= blades; ++i) {
            const P b = P(1, 0).Rotated((i - 1) * step + rotation), e = P(1, 0).Rotated((i % blades) * step + rotation);
            const P m = P(1, 0).Rotated((i - 1) * step + rotation + step / 2);
            const P d = (b + e) * 0.5;
            // A quadratic curve passes halfway between the chord's middle and its control point,
            // so the factor of 2 makes curvature 1 go through m, on the circle.
            AddCurve(b, curvature >= 0 ? d + (m - d) * (2 * curvature) : d * (0.8 * curvature + 1), e);
        }
    }

    void Polygon(int blades, float rotation, float curvature)
    {
        const float step = 6.2831855F / float(blades);
        const auto at = [&](float angle) { return P(std::cos(angle), std::sin(angle)); };
        for (int i = 1; i <= blades; ++i) {
            const P b = at(float(i - 1) * step + rotation), e = at(float(i % blades) * step + rotation);
            const P m = at(float(i - 1) * step + rotation + step / 2);
            const P d = (b + e) * 0.5;
            m_outline.push_back(b);
            m_outline.push_back(curvature >= 0 ? d + (m - d) * curvature : d * (0.9 * curvature + 1));
        }
    }

    void Heart(double rotation)
    {
        const std::pair<P, double> corners[] = {{{0, 0.7}, 0.15}, {{-0.5, 1}, 0.2}, {{-1, 0.5}, 0.05},
                                                {{-1, 0}, 0.3},   {{0, -1}, 0.3},   {{1, 0}, 0.05},
                                                {{1, 0.5}, 0.2},  {{0.5, 1}, 0.15}};
        std::vector<P> points;
        // The farthest corners, such as (-0.5, 1), lie sqrt(1.25) from the centre; the factor
        // brings them to 0.9 of the radius.
        for (const auto& [point, bulge] : corners)
            points.push_back(point.Rotated(rotation + 0.0000001) * (0.9 / std::sqrt(1.25)));
        for (int i = 1; i <= 8; ++i) {
            const P b = points[i - 1], e = points[i % 8];
            const P delta = e - b;
            const P normal = delta.Length() < 1e-10 ? P(1, 0) : P(-delta.y, delta.x) / delta.Length();
            // The corners run anticlockwise, so this normal points inwards and the minus sign
            // bulges each side outwards.
            AddCurve(b, (b + e) * 0.5 + normal * -corners[i - 1].second, e);
        }
    }

    // In units of the radius and before any stretch; stays empty for the ellipse.
    std::vector<P> m_outline;
    bool m_ellipse = false;
    float m_creamy = 0;
    float m_hollow = 0;
    float m_zoom = 1;
};

} // namespace

TEST(Aperture, WeighsEverySampleAsItsOutlineSays)
{
    struct Case {
        ApertureSettings settings;
        float radius;
        float squeeze;
        float angle;
    };
    // The curvatures of 10 and 11 percent lie on either side of the change from bent sides to
    // curves.
    const Case cases[] = {
        {{.shapeName = "Internal&Circle"}, 12.3F, 1, 0},
        {{.shapeName = "Internal&Circle", .creamyPercent = 30, .zoomPercent = 50}, 9.6F, 1, 0.7F},
        {{.shapeName = "Internal&Circle", .creamyPercent = -40}, 15.2F, 1, 0},
        {{.shapeName = "Internal&Circle", .legacyKernels = true}, 10.4F, 1, 0},
        {{.shapeName = "Internal&Heart", .rotationDegrees = 25}, 14.7F, 1, 0},
        {{.shapeName = "Internal&Heart", .creamyPercent = -30, .zoomPercent = 40}, 11.1F, 0.6F, 1.2F},
        {{.shapeName = "Internal&5 Blades", .curvaturePercent = -60, .rotationDegrees = 40}, 13.3F, 1, 0},
        {{.shapeName = "Internal&6 Blades", .curvaturePercent = 10, .creamyPercent = 20}, 12.8F, 1, 0},
        {{.shapeName = "Internal&7 Blades", .curvaturePercent = 11, .creamyPercent = -50}, 12.8F, 1, 0},
        {{.shapeName = "Internal&3 Blades", .curvaturePercent = 100, .zoomPercent = 80}, 8.2F, 1, 2.1F},
        {{.shapeName = "Internal&9 Blades", .curvaturePercent = 0, .zoomPercent = 30}, 10.5F, 1, 0.4F},
    };
    for (const Case& c : cases) {
        const FloatPlane kernel = ApertureKernel(c.settings, c.radius).Rasterize(0, c.squeeze, c.angle);
        double largest = 0, total = 0;
        for (const auto& [place, weight] : PlainAperture(c.settings).Weights(c.radius, c.squeeze, c.angle)) {
            const auto [x, y] = place;
            // Where the kernel has no pixel its weight counts as 0, so a kernel may be smaller
            // than the box sampled here.
            const double difference = std::abs(weight - double(kernel.rect.Contains(x, y) ? kernel(x, y) : 0));
            largest = std::max(largest, difference);
            total += difference;
        }
        // What the spread of a white pixel can change of the output, in codes of 16 bits.
        EXPECT_LE(total * 65535, 1) << qPrintable(c.settings.shapeName) << " largest " << largest * 65535;
    }
}
