/*
 * Checks how focus regions are read from text, hit, dragged and drawn into a map of focus from 0
 * to 1, and how a selection mask becomes such a map. Regions are written as text, so they pass
 * through the parser before they are hit, dragged or drawn. Hits and drags take offsets from the
 * middle of a square image, while the map tests take pixel positions.
 */
#include "look/lensblur/FocusMap.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

constexpr IntRect kImage(0, 0, 1000, 1000);
// Radii are fractions of this, so 0.2 is about 283 pixels.
constexpr double kDiagonal = 1000 * std::numbers::sqrt2;
constexpr QPointF kMiddle(500, 500);

// First the count and the zero-based current index, then for a region its kind, centre x and y,
// radiusX, radiusY, angle and feather. Edges lie at the radius times 1 - feather and 1 + feather:
// here 0.12 and 0.28 of the diagonal, 170 and 396 pixels.
const QString kRadial = "1 0 1 0 0 0.2 0.2 0 0.4";
// A feather of 1 puts the inner edge on the centre line and the outer edge 283 pixels from it.
const QString kPlanar = "1 0 2 0 0 50 0.1 0 1";
// Fades only towards smaller y; the other side stays in focus.
const QString kHalfPlanar = "1 0 3 0 0 50 0.1 0 1";

FocusRegionList Parse(const QString& text)
{
    FocusRegionList list;
    list.FromString(text);
    return list;
}

/// The points are measured from the middle of the image.
RegionGeometry AfterDrag(const QString& text, RegionPart part, QPointF from, QPointF to, bool snap = false)
{
    const auto region = Parse(text).Current();
    region->Drag({part, region->geometry, kMiddle + from, kMiddle + to, snap}, kImage);
    return region->geometry;
}

float FocusAt(const QString& text, int x, int y, const IntRect& image = kImage)
{
    // The plane keeps the pixel's image coordinates; the whole image goes along because radii
    // scale with its diagonal.
    FloatPlane pixel({x, y, x + 1, y + 1});
    pixel.Fill(0);
    RasteriseFocusRegions(Parse(text), pixel, image);
    return pixel(x, y);
}

} // namespace

TEST(FocusRegionText, KeepsWhatIsSoundAndRepairsTheRest)
{
    const QString two = "2 1 1 0.125 -0.25 0.3 1e-05 -1.5 0 3 0 0 50 0.1 0.5 1";
    // A current index out of range empties the list, while an unknown kind drops only its own
    // region. A bad number falls back to its default, but a bad x or y resets both. An empty field
    // still holds its place, and a planar radiusX becomes 50.
    const std::pair<QString, QString> cases[] = {{kRadial, kRadial},
                                                 {two, two},
                                                 {"3" + two.mid(1), two},
                                                 {"", "0"},
                                                 {"1", "0"},
                                                 {"x 0 1", "0"},
                                                 {"1 1 1 0 0 0.2 0.2 0 0.4", "0"},
                                                 {"1 -1 1 0 0 0.2 0.2 0 0.4", "0"},
                                                 {"2 0 1 0 0 0.2 0.2 0 0.4 7 0 0 1 1 0 0", kRadial},
                                                 {"1 0 1 0.3", kRadial},
                                                 {"1 0 1 nan 0.3 nan nan nan nan", kRadial},
                                                 {"1 0 1 0.1 -inf 0.3 inf 1e999 -inf", "1 0 1 0 0 0.3 0.2 0 0.4"},
                                                 {"1 0 2 0.1 0.2 7 inf nan 1", "1 0 2 0.1 0.2 50 0.2 0 1"},
                                                 {"1 0 2 0  7 0.1 x 1", kPlanar}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Parse(text).ToString().toStdString(), expected.toStdString()) << text.toStdString();
}

TEST(FocusRegions, HitTestsFindEveryPart)
{
    // Handles sit near the inner edge, and at scale 0.1 the edge wins at the same point. In the
    // last case the marker of region 0 wins over the current region's handle.
    const struct {
        QString text;
        QPointF point;
        float scale;
        RegionPart part;
    } cases[] = {{kRadial, {0, 0}, 1, RegionPart::Body},
                 {kRadial, {175, 0}, 1, RegionPart::RightHandle},
                 {kRadial, {0, -175}, 1, RegionPart::TopHandle},
                 {kRadial, {120, 120}, 1, RegionPart::InnerEdge},
                 {kRadial, {396, 0}, 1, RegionPart::OuterEdge},
                 {kRadial, {450, 0}, 1, RegionPart::None},
                 {kRadial, {175, 0}, 0.1F, RegionPart::InnerEdge},
                 {kPlanar, {3, 3}, 1, RegionPart::RightHandle},
                 {kPlanar, {300, 3}, 1, RegionPart::InnerEdge},
                 {kPlanar, {300, 283}, 1, RegionPart::OuterEdge},
                 {kPlanar, {300, 100}, 1, RegionPart::Body},
                 {kHalfPlanar, {300, 283}, 1, RegionPart::None},
                 {kHalfPlanar, {300, -100}, 1, RegionPart::Body},
                 {"1 0 3 0 0 50 0.1 1.5708 1", {283, 0}, 1, RegionPart::OuterEdge},
                 {"2 1 1 0 0 0.2 0.2 0 0.4 2 0 0 50 0.1 0 1", {3, 3}, 1, RegionPart::Marker}};
    for (const auto& [text, point, scale, part] : cases) {
        const RegionHit expected{part == RegionPart::None ? -1 : 0, part};
        EXPECT_EQ(Parse(text).HitTest(scale, kMiddle + point, kImage), expected) << point.x() << ", " << point.y();
    }
}

TEST(FocusRegions, DraggingOneEdgeLeavesTheOtherInPlace)
{
    // Only the distance from the centre counts, not the direction. Edges at 0.06 and 0.28 give a
    // radius of 0.17 and a feather of 0.22 / 0.34.
    const RegionGeometry inner =
        AfterDrag(kRadial, RegionPart::InnerEdge, {0, 0.12 * kDiagonal}, {0.06 * kDiagonal, 0});
    EXPECT_NEAR(inner.radiusX * inner.InnerFactor(), 0.06, 1e-6);
    EXPECT_NEAR(inner.radiusY * inner.OuterFactor(), 0.28, 1e-6);

    const RegionGeometry outer = AfterDrag(kRadial, RegionPart::OuterEdge, {0.28 * kDiagonal, 0}, {0.3 * kDiagonal, 0});
    EXPECT_NEAR(outer.radiusX * outer.InnerFactor(), 0.12, 1e-6);
    EXPECT_NEAR(outer.radiusX * outer.OuterFactor(), 0.3, 1e-6);

    // Pulled past the outer edge at 0.28, the inner edge takes it along and the feather stops at
    // 0.
    const RegionGeometry past = AfterDrag(kRadial, RegionPart::InnerEdge, {0.12 * kDiagonal, 0}, {0.33 * kDiagonal, 0});
    EXPECT_EQ(past.feather, 0);
    EXPECT_NEAR(past.radiusX, 0.33, 1e-6);
}

TEST(FocusRegions, DragsMoveStretchAndTurn)
{
    EXPECT_EQ(AfterDrag(kRadial, RegionPart::Body, {}, {10, 3}, true).CentreInImage(kImage), QPointF(510, 500));
    // A diagonal snap takes the shorter offset, 8, for both axes.
    EXPECT_EQ(AfterDrag(kPlanar, RegionPart::Body, {}, {10, 8}, true).CentreInImage(kImage), QPointF(508, 508));

    // The handle lies at 0.6 of the radius, so 0.3 / 0.6 gives 0.5.
    const RegionGeometry stretched = AfterDrag(kRadial, RegionPart::RightHandle, {170, 0}, {0, -0.3 * kDiagonal});
    EXPECT_NEAR(stretched.radiusX, 0.5, 1e-6);
    EXPECT_NEAR(stretched.angle, -std::numbers::pi / 2, 1e-6);

    EXPECT_NEAR(AfterDrag(kPlanar, RegionPart::InnerEdge, {100, 0}, {100, -90}, true).angle, -std::numbers::pi / 4,
                1e-3);
    // The distance across the line grows from 100 to 300, which triples radiusY; the 50 along it
    // does not count.
    EXPECT_NEAR(AfterDrag(kPlanar, RegionPart::OuterEdge, {0, 100}, {50, 300}).radiusY, 0.3, 1e-6);
}

TEST(FocusRegions, ADragWithoutAFiniteOutcomeChangesNothing)
{
    // Both drags start at distance 0 from the line or centre, where a ratio of distances has no
    // finite value.
    EXPECT_EQ(AfterDrag(kPlanar, RegionPart::OuterEdge, {40, 0}, {40, 30}).radiusY, 0.1F);
    EXPECT_EQ(AfterDrag("1 0 1 0 0 0.2 0.2 0 1", RegionPart::InnerEdge, {}, {}).feather, 1);
}

TEST(FocusMap, FollowsTheRegions)
{
    constexpr IntRect kWide(0, 0, 3000, 2000);
    // The diagonal is about 3606 pixels here, so the edges lie at 432.7 and 1009.6, with the
    // halfway point at 721.
    EXPECT_EQ(FocusAt(kRadial, 1500 + 432, 1000, kWide), 1);
    EXPECT_NEAR(FocusAt(kRadial, 1500, 1000 + 721, kWide), 0.5, 0.001);
    EXPECT_EQ(FocusAt(kRadial, 1500 - 1010, 1000, kWide), 0);
    // Two overlapping halves give 1 - 0.5 * 0.5.
    EXPECT_NEAR(FocusAt("2 0 1 0 0 0.2 0.2 0 0.4 1 0 0 0.2 0.2 0 0.4", 1500, 1721, kWide), 0.75, 0.001);

    EXPECT_NEAR(FocusAt(kPlanar, 0, 500), 1, 0.0001);
    EXPECT_EQ(FocusAt(kPlanar, 500, 784), 0);
    EXPECT_EQ(FocusAt(kHalfPlanar, 500, 999), 1);
    EXPECT_NEAR(FocusAt(kHalfPlanar, 500, 359), 0.5, 0.005);
    EXPECT_EQ(FocusAt(kHalfPlanar, 500, 216), 0);

    for (const char* degenerate : {"1 0 1 0 0 0 0.2 0 0.4", "1 0 1 3e38 0 0.2 0.2 0 0.4", "1 0 3 0 0 50 -1 0 1"})
        EXPECT_EQ(FocusAt(degenerate, 500, 500), 0) << degenerate;
}

TEST(FocusMap, HardensAndInvertsASelection)
{
    // One column narrower than the plane: the pixel beyond the mask counts as unselected, so
    // inverting makes it 1.
    SingleChannelImage<std::uint8_t> mask({0, 0, 2, 1});
    mask(0, 0) = 127;
    mask(1, 0) = 128;
    const auto focus = [&](float edge, bool invert) {
        FloatPlane plane({0, 0, 3, 1});
        SelectionMaskToFocus(edge, plane, mask, invert);
        return std::array{plane(0, 0), plane(1, 0), plane(2, 0)};
    };
    EXPECT_EQ(focus(0, false), (std::array{127 / 255.F, 128 / 255.F, 0.F}));
    // Full hardness cuts between 127 and 128, on either side of one half.
    EXPECT_EQ(focus(1, false), (std::array{0.F, 1.F, 0.F}));
    EXPECT_EQ(focus(1, true), (std::array{1.F, 0.F, 1.F}));
}
