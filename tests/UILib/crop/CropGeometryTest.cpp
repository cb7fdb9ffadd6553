#include "UILib/crop/CropSteps.h"
#include "UILib/crop/geometry/CropDrag.h"
#include "ovlib/geometry/Line2.h"

#include <QStringList>
#include <QtMath>
#include <gtest/gtest.h>

#include <cfloat>
#include <random>

namespace {

using enum CropHandle;

constexpr QSize kImage{1200, 800};
constexpr CropFrame kFrame{{500, 300}, {600, 400}, 0};

void ExpectFrame(const CropFrame& frame, QPointF centre, QSizeF size, double tolerance = 1e-3)
{
    EXPECT_NEAR(frame.centre.x(), centre.x(), tolerance);
    EXPECT_NEAR(frame.centre.y(), centre.y(), tolerance);
    EXPECT_NEAR(frame.size.width(), size.width(), tolerance);
    EXPECT_NEAR(frame.size.height(), size.height(), tolerance);
}

QPointF PositionOf(CropHandle handle, const CropFrame& frame)
{
    return CropFrame{{}, frame.size}.PointAt(SidesOf(handle));
}

bool IsCorner(CropHandle handle)
{
    return SidesOf(handle).manhattanLength() == 2;
}

CropDrag Press(const CropFrame& frame, CropHandle handle, bool keepsRatio)
{
    return CropDrag({frame, kImage, handle, PositionOf(handle, frame), keepsRatio});
}

QPointF OnCircle(double clockwiseDegrees)
{
    return QLineF::fromPolar(500, -clockwiseDegrees).p2();
}

std::string Exact(const CropAndRotationParameters& crop)
{
    char text[160];
    std::snprintf(text, sizeof text, "{%.9g,%.9g,%.9g,%.9g,%.9g}", crop.angle, crop.left, crop.top, crop.right,
                  crop.bottom);
    return text;
}

/// Judged as the renderer and the sidecar will read it: from its text.
testing::AssertionResult IsStoredInsideImage(const CropFrame& frame, QSize image = kImage)
{
    const QString text = frame.ToCrop(image).toString(true);
    const auto edges = CropAndRotationParameters::fromString(text, false)
                           .getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    bool inside = !text.isEmpty() && std::abs(edges.top.end - frame.size.width()) < 0.01;
    for (const auto corner :
         {edges.top.FirstCorner(), edges.top.SecondCorner(), edges.bottom.FirstCorner(), edges.bottom.SecondCorner()})
        inside &= QRectF({}, image).adjusted(-0.01, -0.01, 0.01, 0.01).contains(corner.x, -corner.y);
    return testing::AssertionResult(inside) << frame.ToCrop(image).toString(false).toStdString();
}

} // namespace

TEST(CropGeometry, ARatioTakesTheOrientationOfTheFrame)
{
    ExpectFrame(FittedToRatio(kFrame, 1), {500, 300}, {400, 400});
    ExpectFrame(FittedToRatio(kFrame, 8.0 / 10), {500, 300}, {500, 400});
    ExpectFrame(FittedToRatio({{500, 300}, {400, 400}, 20}, 4.0 / 3), {500, 300}, {300, 400});

    const QSize odd(4001, 2999);
    EXPECT_FALSE(FittedToRatio(CropFrame::Of({}, odd), 4001.0 / 2999).ToCrop(odd).isModified());

    // The orientation and the fit compare exactly: a frame a hair wider than high is landscape, and one a hair off
    // the ratio is fitted to it.
    const struct {
        QSizeF frame;
        double ratio;
        QSizeF fitted;
    } cases[] = {{{400.02, 400}, 2.0 / 3, {400.02, 266.68}},
                 {{600.03, 400}, 3.0 / 2, {600, 400}},
                 {{599.97, 400}, 3.0 / 2, {599.97, 399.98}}};
    for (const auto& [size, ratio, fitted] : cases)
        ExpectFrame(FittedToRatio({{500, 300}, size, 0}, ratio), {500, 300}, fitted, 1e-4);
}

TEST(CropGeometry, TheRenderReadsACropAsTheToolDoes)
{
    const CropAndRotationParameters cases[] = {
        {0, 0.9F, 0.9F, 0.1F, 0.1F, true},                                      // Both corners swapped.
        {0, 0.8F, 0.1F, 0.2F, 0.7F, true},                                      // Only left and right.
        {12, 0.7F, 0.6F, 0.2F, 0.1F, true},                                     // Turned.
        {-30, 0.3F, 0.2F, 0.6F, 0.9F, true}, {0, 0.5F, 0.1F, 0.5F, 0.9F, true}, // No width.
        {5, 0.2F, 0.4F, 0.2F, 0.4F, true},                                      // No area at all.
    };
    for (const auto& crop : cases) {
        const QString text = crop.toString(false);
        const CropFrame frame = CropFrame::Of(crop, kImage);
        const CropAndRotationParameters read = crop.inOrder(kImage.width(), kImage.height());
        if (frame.size.isEmpty()) {
            EXPECT_FALSE(read.valid) << text.toStdString();
            EXPECT_FALSE(read.isModified()) << text.toStdString();
            continue;
        }
        const CropAndRotationParameters drawn = frame.ToCrop(kImage);
        for (const auto& [actual, expected] : {std::pair(read.angle, drawn.angle),
                                               {read.left, drawn.left},
                                               {read.top, drawn.top},
                                               {read.right, drawn.right},
                                               {read.bottom, drawn.bottom}})
            EXPECT_NEAR(actual, expected, 1e-5) << text.toStdString();
        // What the render then cuts out is the frame that the tool shows.
        const IntRect picture = read.getFinalRect({0, 0, kImage.width(), kImage.height()});
        EXPECT_NEAR(picture.Width(), frame.size.width(), 1) << text.toStdString();
        EXPECT_NEAR(picture.Height(), frame.size.height(), 1) << text.toStdString();
        EXPECT_EQ(read.inOrder(kImage.width(), kImage.height()), read) << text.toStdString();
    }
}

TEST(CropGeometry, RotatingShrinksTheFrameIntoTheImage)
{
    const QSize image(600, 400);
    const CropFrame whole = CropFrame::Of({}, image);
    // 400 / (600 sin 10 + 400 cos 10) = 0.80303
    ExpectFrame(RotatedInside(whole, 10, image), {300, 200}, {481.82, 321.21}, 0.02);
    EXPECT_EQ(RotatedInside(whole, 50, image).angle, 45);
    EXPECT_EQ(RotatedInside(whole, -60, image).angle, -45);

    ExpectFrame(RotatedInside({{300, 200}, {90, 60}}, 30, image), {300, 200}, {90, 60});
    // No size would bring these inside: a border that the centre lies on or next to does not count.
    ExpectFrame(RotatedInside({{0, 200}, {90, 60}}, 30, image), {0, 200}, {90, 60});
    ExpectFrame(RotatedInside({{0.2, 200}, {90, 60}}, 30, image), {0.2, 200}, {90, 60});
}

TEST(CropGeometry, ATurnAskedForAtOnceMeasuresTheFrameBetweenWholePixels)
{
    const QSize image(600, 400);
    const CropFrame frame{{300.7, 200.4}, {100.6, 60.8}, 0};
    ExpectFrame(TurnedInside(frame, 0, image), frame.centre, frame.size);
    // The corners (250.4, 170) and (351, 230.8) become (250, 170) and (351, 230).
    const CropFrame turned = TurnedInside(frame, 5, image);
    ExpectFrame(turned, frame.centre, {101, 60});
    EXPECT_EQ(turned.angle, 5);
    EXPECT_EQ(TurnedInside(CropFrame::Of({}, image), 50, image).angle, 45);
}

TEST(CropGeometry, ATurnIsWorkedOutInSinglePrecision)
{
    // Texts have six digits: the rounding of a double turn shows in about one number in twelve.
    const QSize images[] = {{600, 400},   {1200, 800}, {4000, 3000}, {3000, 4000},
                            {6000, 4000}, {1024, 683}, {4928, 3264}};
    const float angles[] = {0.1F, 0.7F, 2.5F, 7, 13.3F, 30, 44.9F, 50, -0.3F, -3.7F, -20, -45};
    const CropAndRotationParameters crops[] = {{0, 0, 0, 1, 1, true}, {4, 0.1F, 0.2F, 0.7F, 0.9F, true}};
    for (const QSize image : images) {
        for (const auto& crop : crops) {
            for (const float angle : angles) {
                const QString turned =
                    TurnedInside(CropFrame::Of(crop, image), angle, image).ToCrop(image).toString(false);
                EXPECT_EQ(turned, single::Stored(single::Turned(crop, angle, image)))
                    << image.width() << 'x' << image.height() << " from " << crop.toString(false).toStdString()
                    << " to " << angle;
            }
        }
    }
}

TEST(CropDrag, ATurnByDraggingOutsideIsWorkedOutInSinglePrecision)
{
    const QSize images[] = {{600, 400}, {4000, 3000}, {3000, 4000}, {1024, 683}};
    const std::pair<QPointF, QPointF> drags[] = {
        {{500, 0}, {500, -7}},      {{500, 0}, {490, 80}},       {{-300, 200}, {-320, 150}}, {{0, -400}, {33, -395}},
        {{250, 250}, {260, 231.5}}, {{-10, -500}, {-140, -480}}, {{700, 20}, {690, 300}}};
    for (const QSize image : images) {
        for (const auto& [press, pointer] : drags) {
            CropDrag drag({CropFrame::Of({}, image), image, Outside, press});
            EXPECT_EQ(drag.DragTo(pointer).ToCrop(image).toString(false),
                      single::Stored(single::DraggedOutside(press, pointer, image)))
                << image.width() << 'x' << image.height() << " to " << pointer.x() << ',' << pointer.y();
        }
    }
}

TEST(CropDrag, ATurnOutsideKeepsTheFrameOfThePressThroughTheStop)
{
    const QSize images[] = {{600, 400}, {1024, 683}, {4928, 3264}, {3000, 4000}};
    const CropAndRotationParameters crops[] = {
        {0, 0, 0, 1, 1, true}, {6.5F, 0.37F, 0.12F, 0.89F, 0.65F, true}, {-26.4F, 0.4F, 0.13F, 0.91F, 0.85F, true}};
    // Out along the radius, which turns nothing; past either stop and back; round through the pointer's half turn.
    const std::vector<QPointF> drags[] = {{{450, 300}, {600, 400}, {590, 420}},
                                          {{300, -10}, {260, 200}, {0, 360}, {-100, 300}, {200, 250}, {300, 30}},
                                          {{-200, -300}, {-400, 100}, {-350, -50}, {-300, -300}},
                                          {{-500, 20}, {-500, -20}, {-480, 60}, {-300, 400}, {-500, 10}}};
    for (const QSize image : images) {
        for (CropAndRotationParameters crop : crops) {
            crop = TurnedInside(CropFrame::Of({0, crop.left, crop.top, crop.right, crop.bottom, true}, image),
                                crop.angle, image)
                       .ToCrop(image);
            for (const std::vector<QPointF>& drag : drags) {
                const QPointF press = drag.front() * 0.75;
                CropDrag turn({CropFrame::Of(crop, image), image, Outside, press});
                const auto expected = single::DraggedOutside(crop, image, press, drag);
                for (std::size_t i = 0; i < drag.size(); ++i)
                    EXPECT_EQ(turn.DragTo(drag[i]).ToCrop(image).toString(false), single::Stored(expected[i]))
                        << image.width() << 'x' << image.height() << " from " << Exact(crop) << ", pointer " << i;
            }
        }
    }
}

TEST(CropDrag, HandlesAndMovesAreWorkedOutInSinglePrecision)
{
    const QSize images[] = {{1200, 800}, {4000, 3000}, {1024, 683}, {3000, 4000}};
    // Turned crops that keep clear of the borders, and an upright one on two of them.
    std::vector<CropAndRotationParameters> crops{{0, 0, 0, 0.6F, 1, true}};
    for (const float angle : {0.0F, 7.0F, -13.0F, 30.0F})
        crops.push_back({angle, 0.2F, 0.25F, 0.7F, 0.75F, true});
    const QPointF ways[] = {{13, -7}, {-40, 25}, {900, 700}, {-900, -700}, {2000, -3000}, {-0.5, 0.25}};
    for (const QSize image : images) {
        for (CropAndRotationParameters crop : crops) {
            crop = TurnedInside(CropFrame::Of({0, crop.left, crop.top, crop.right, crop.bottom, true}, image),
                                crop.angle, image)
                       .ToCrop(image);
            const CropFrame frame = CropFrame::Of(crop, image);
            for (const float scale : {1.0F, 0.37F}) {
                for (int region = 3; region <= 11; ++region) {
                    const auto handle = CropHandle(region - 2);
                    const QPointF press = PositionOf(handle, frame) * scale;
                    for (const bool locked : {false, true}) {
                        std::vector<QPointF> pointers;
                        for (const QPointF way : ways)
                            pointers.push_back(press + way);
                        // A kept shape changes its orientation when the pointer leaves the corner's diagonal.
                        if (locked && IsCorner(handle))
                            pointers = {press * 0.6, press * 1.05, press * 3};
                        for (const QPointF pointer : pointers) {
                            CropDrag drag({frame, image, handle, press, locked, scale});
                            EXPECT_EQ(
                                drag.DragTo(pointer).ToCrop(image).toString(false),
                                single::Stored(single::Dragged(crop, image, region, press, pointer, locked, scale)))
                                << image.width() << 'x' << image.height() << " from " << Exact(crop) << ", region "
                                << region << (locked ? ", kept" : "") << ", scale " << scale << " to " << pointer.x()
                                << ',' << pointer.y();
                        }
                    }
                }
            }
        }
    }
}

TEST(CropGeometry, AMovePassedOnIsWorkedOutInSinglePrecision)
{
    const CropAndRotationParameters crops[] = {{0, 0.25F, 0.25F, 0.75F, 0.75F, true},
                                               {12, 0.3F, 0.2F, 0.7F, 0.75F, true},
                                               {-30, 0.1F, 0.3F, 0.4F, 0.8F, true}};
    // Centres that keep the crop inside, and ones that push it past one border or two.
    const std::pair<float, float> centres[] = {{0.5F, 0.5F}, {0.1F, 0.5F}, {0.93F, 0.07F}, {0.37F, 0.99F}};
    for (const QSize image : {QSize(1600, 1200), QSize(1200, 1600), QSize(1024, 683)}) {
        for (const auto& crop : crops) {
            for (const auto& [x, y] : centres) {
                const CropFrame moved = MovedInside(CropFrame::Of(crop, image), {x, y}, image);
                EXPECT_EQ(moved.ToCrop(image).toString(false), single::Stored(single::CentredOn(crop, x, y, image)))
                    << Exact(crop) << " to " << x << ',' << y << " on " << image.width() << 'x' << image.height();
            }
        }
    }
}

TEST(CropGeometry, ShrinkingIntoTheImageTracesItsFactor)
{
    static QStringList traced;
    traced.clear();
    const QtMessageHandler usual =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg)
                traced << text;
        });
    const QSize image(600, 400);
    // Inside: so is a corner on the left or the top border.
    (void)RotatedInside({{300, 200}, {90, 60}}, 30, image);
    (void)RotatedInside({{45, 30}, {90, 60}}, 0, image);
    const QStringList whileInside = traced;
    // On the right or the bottom border a corner is outside, and stops at once.
    const CropFrame touching = RotatedInside({{555, 370}, {90, 60}}, 0, image);
    (void)RotatedInside(CropFrame::Of({}, image), 10, image);
    qInstallMessageHandler(usual);

    EXPECT_TRUE(whileInside.isEmpty()) << whileInside.join(' ').toStdString();
    ExpectFrame(touching, {555, 370}, {90, 60});
    ASSERT_EQ(traced.size(), 2);
    EXPECT_EQ(traced[0].toDouble(), 1);
    EXPECT_NEAR(traced[1].toDouble(),
                400 / (600 * std::sin(qDegreesToRadians(10.0)) + 400 * std::cos(qDegreesToRadians(10.0))), 1e-4);
}

TEST(CropGeometry, AStraightenLineBecomesLevelOrUpright)
{
    for (const auto [angle, line, expected] : {std::array{0, 10, 10},
                                               {0, 100, 10},
                                               {0, 170, -10},
                                               {0, 350, -10},
                                               {0, 265, -5},
                                               {20, 355, 15},
                                               {-20, 5, -15}})
        EXPECT_NEAR(StraightenedAngle(angle, QLineF::fromPolar(100, line)), expected, 1e-6) << line;
}

TEST(CropGeometry, HandlesReachFifteenViewPixels)
{
    const std::pair<QPointF, CropHandle> cases[] = {
        {{0, 0}, Inside},        {{0, -186}, Top},          {{0, -184}, Inside},       {{0, 214}, Bottom},
        {{0, 216}, Outside},     {{-310, 50}, Left},        {{290, 50}, Right},        {{-310, -210}, TopLeft},
        {{295, -195}, TopRight}, {{-300, 200}, BottomLeft}, {{305, 205}, BottomRight}, {{312, 212}, Outside}};
    for (const auto& [point, handle] : cases)
        EXPECT_EQ(HandleAtPoint(point, kFrame.size, 1), handle) << point.x() << ',' << point.y();

    EXPECT_EQ(HandleAtPoint({0, 255}, kFrame.size, 0.25), Bottom);
    EXPECT_EQ(HandleAtPoint({12, 0}, {25, 400}, 1), Inside);
    EXPECT_EQ(HandleAtPoint({14, 0}, {25, 400}, 1), Right);
}

TEST(CropGeometry, TheRotateCursorTurnsWithTheSideOfTheFrame)
{
    // Quarter turns: 0 below, 1 right, 2 above, 3 left; on a diagonal only the upper right one is not left.
    const std::pair<QPointF, int> cases[] = {{{0, 100}, 0},  {{100, 0}, 1},  {{0, -100}, 2},  {{-100, 0}, 3},
                                             {{0, 0}, 1},    {{41, 30}, 1},  {{39, 30}, 0},   {{40, 30}, 3},
                                             {{40, -30}, 2}, {{-40, 30}, 3}, {{-40, -30}, 3}, {{-39, -30}, 2}};
    for (const auto& [point, quarter] : cases)
        EXPECT_EQ(RotateCursorQuarter(point, {400, 300}), quarter) << point.x() << ',' << point.y();
}

TEST(CropDrag, AFreeSideFollowsThePointerToTheBorderAndTheSmallestSize)
{
    CropDrag left = Press(kFrame, Left, false);
    ExpectFrame(left.DragTo({-250, 77}), {550, 300}, {500, 400});
    ExpectFrame(left.DragTo({-900, 0}), {400, 300}, {800, 400});
    ExpectFrame(left.DragTo({900, 0}), {785, 300}, {30, 400});

    // Stopped in one direction, a corner still follows in the other.
    ExpectFrame(Press(kFrame, TopRight, false).DragTo({350, -900}), {550, 250}, {700, 500});
    ExpectFrame(Press(kFrame, Inside, false).DragTo({-50, 900}), {550, 200}, {600, 400});
}

TEST(CropDrag, AFrameSmallerThanTheLeastSizeGrowsToItAsFarAsTheBorderLetsIt)
{
    const CropFrame narrow{{500, 300}, {20, 400}, 0};
    // Dragged inward by a little, the side moves out until the frame is 30 wide.
    ExpectFrame(Press(narrow, Right, false).DragTo(PositionOf(Right, narrow) - QPointF(5, 0)), {505, 300}, {30, 400});
    const CropFrame atBorder{{1190, 300}, {20, 400}, 0};
    ExpectFrame(Press(atBorder, Left, false).DragTo(PositionOf(Left, atBorder) + QPointF(5, 0)), {1185, 300},
                {30, 400});
    // The border holds the side that lies on it.
    ExpectFrame(Press(atBorder, Right, false).DragTo(PositionOf(Right, atBorder) - QPointF(5, 0)), atBorder.centre,
                atBorder.size);

    // Dragged outward by less than it lacks, the side still goes all the way to the least size.
    ExpectFrame(Press(narrow, Right, false).DragTo(PositionOf(Right, narrow) + QPointF(2, 0)), {505, 300}, {30, 400});

    const CropFrame small{{500, 300}, {20, 20}, 0};
    ExpectFrame(Press(small, BottomRight, true).DragTo(PositionOf(BottomRight, small) - QPointF(5, 5)), {505, 305},
                {30, 30});
    // Against the border that it would have to grow across, the border wins: the crop stays in the image.
    const CropFrame onTop{{500, 10}, {20, 20}, 0};
    for (const bool keepsRatio : {false, true}) {
        const CropFrame dragged = Press(onTop, Top, keepsRatio).DragTo(PositionOf(Top, onTop) + QPointF(0, 3));
        EXPECT_TRUE(IsStoredInsideImage(dragged)) << keepsRatio;
        ExpectFrame(dragged, onTop.centre, onTop.size);
    }
    // The same for a turned crop whose top-right corner lies on the top border.
    const CropFrame turned = CropFrame::Of({10, 0.4F, 0.01F, 0.42F, 0.04F, true}, kImage);
    const CropFrame level = MovedInside(turned, {0.41F, 0.0F}, kImage);
    const CropFrame dragged = Press(level, Top, false).DragTo(PositionOf(Top, level) + QPointF(0, 3));
    EXPECT_TRUE(IsStoredInsideImage(dragged));
    EXPECT_LT(dragged.size.height(), CropDrag::kSmallestSide);
}

TEST(CropDrag, ATurnedFrameGrowsUntilItTouchesTheBorder)
{
    const CropFrame turned{{600, 400}, {300, 200}, 30};
    const CropFrame grown = Press(turned, Right, false).DragTo({5000, 0});
    EXPECT_NEAR(grown.PointAt({1, -1}).y(), 0, 1e-3);
    EXPECT_LT(QLineF(grown.PointAt({-1, 1}), turned.PointAt({-1, 1})).length(), 1e-3);
}

TEST(CropDrag, AKeptRatioScalesAboutTheOppositeSideAndFlipsAcrossTheDiagonal)
{
    ExpectFrame(Press(kFrame, Bottom, true).DragTo({0, 100}), {500, 200}, {300, 200});

    CropDrag corner = Press(kFrame, BottomRight, true);
    ExpectFrame(corner.DragTo({150, 200}), {350, 200}, {300, 200});
    ExpectFrame(corner.DragTo({100, 200}), {300, 250}, {200, 300});
    ExpectFrame(corner.DragTo({150, 200}), {333.333, 300}, {266.667, 400});
    ExpectFrame(corner.DragTo({300, 150}), {425, 250}, {450, 300});

    // An anchor a sliver beyond the border it lies on: the rays to the corners inside cross that border on their way
    // in, which would stop them at once; scaling about that side still grows the frame.
    const CropFrame onTop{{576.079, 14.99905}, {70.854, 30}, 0.01F};
    EXPECT_GT(Press(onTop, Bottom, true).DragTo(PositionOf(Bottom, onTop) + QPointF(0, 50)).size.height(), 100);

    // Exchanged, this crop on the right border would stick out by twice its width; it keeps its orientation rather
    // than shrink below the least size.
    const CropFrame tall = CropFrame::Of({0, 0.975F, 0.227354F, 1, 0.342184F, true}, kImage);
    CropDrag keeping = Press(tall, TopRight, true);
    const CropFrame kept = keeping.DragTo({611.5, 772.3});
    EXPECT_GE(std::min(kept.size.width(), kept.size.height()), CropDrag::kSmallestSide - 1e-3);
    EXPECT_TRUE(IsStoredInsideImage(kept));
}

TEST(CropDrag, ASquareKeepsItsOrientationAcrossTheDiagonal)
{
    // The sides of these squares differ in their last bits.
    const std::pair<QSize, float> squares[] = {{{1600, 1200}, 0}, {{1600, 1200}, 12.25F}, {{3000, 4000}, 30}};
    for (const auto& [image, angle] : squares) {
        const CropFrame square = FittedToRatio(RotatedInside(CropFrame::Of({}, image), angle, image), 1);
        const CropAndRotationParameters crop = square.ToCrop(image);
        for (const CropHandle corner : {TopLeft, BottomRight, TopRight, BottomLeft}) {
            const QPointF press = PositionOf(corner, square);
            // Along one side, across the diagonal, and on past the centre.
            for (const QPointF pointer : {press + QPointF(0, 60), press * 0.2 + QPointF(-40, 40), press * -0.3}) {
                CropDrag drag({square, image, corner, press, true, 1, 1});
                EXPECT_EQ(drag.DragTo(pointer).ToCrop(image).toString(false),
                          single::Stored(single::Dragged(crop, image, int(corner) + 2, press, pointer, true, 1, 1)))
                    << image.width() << 'x' << image.height() << " at " << angle << ", corner " << int(corner) << " to "
                    << pointer.x() << ',' << pointer.y();
            }
        }
    }
}

TEST(CropDrag, AFreeCornerOfATurnedCropKeepsTheLeastSizeWhereProjectionsStall)
{
    // At the least height against the top border, turned by a hundredth of a degree: the least height and the top
    // border meet at that angle, and projecting by turns onto them stalls in single precision 0.07 pixels short.
    const CropAndRotationParameters crop{0.01F, 0.046478603F, 0.000149123181F, 0.137192339F, 0.0376253761F, true};
    const CropFrame frame = CropFrame::Of(crop, kImage);
    const QPointF press = PositionOf(TopRight, frame);
    const QPointF pointer = press + QPointF(5000, -2500);
    EXPECT_LT(CropFrame::Of(single::Dragged(crop, kImage, 10, press, pointer, false, 1), kImage).size.height(), 29.95);

    const CropFrame dragged = Press(frame, TopRight, false).DragTo(pointer);
    EXPECT_GT(dragged.size.height(), CropDrag::kSmallestSide - 1e-3);
    EXPECT_TRUE(IsStoredInsideImage(dragged));
}

TEST(CropDrag, AKeptRatioDragOfAnImageTurnedByAHairKeepsItsSize)
{
    // A straightening line of nearly the crop's own slope leaves an angle of a float's step near 360 degrees. The
    // whole image turned by it has corners a sliver beyond the borders, and a corner a sliver from the anchor's
    // border: the border crossings, taken as they come, let the next drag of a kept-ratio corner shrink the crop from
    // 3000 pixels to 36.
    const QSize image(3000, 4000);
    const CropAndRotationParameters crop = TurnedInside(CropFrame::Of({}, image), -7.43244964e-05, image).ToCrop(image);
    const CropFrame frame = CropFrame::Of(crop, image);
    const QPointF press = PositionOf(TopRight, frame);
    const QPointF pointer = press + QPointF(0.5, -0.5);
    const CropFrame asTheyCome = CropFrame::Of(single::Dragged(crop, image, 10, press, pointer, true, 1), image);
    EXPECT_LT(asTheyCome.size.width(), 40);

    for (int region = 4; region <= 11; ++region) {
        const auto handle = CropHandle(region - 2);
        const QPointF at = PositionOf(handle, frame);
        const CropFrame dragged =
            CropDrag({frame, image, handle, at, true}).DragTo(at + QPointF(SidesOf(handle)) * 0.5);
        EXPECT_GT(dragged.size.width(), frame.size.width() * 0.999) << region;
        EXPECT_TRUE(IsStoredInsideImage(dragged, image)) << region;
    }
}

TEST(CropDrag, RotatingStopsAtTheLimitAndTurnsBackAtOnce)
{
    // It starts on the left, where the pointer's own angle jumps by a full turn.
    CropDrag drag({kFrame, kImage, Outside, OnCircle(175)});
    EXPECT_NEAR(drag.DragTo(OnCircle(185)).angle, 10, 1e-4);
    EXPECT_EQ(drag.DragTo(OnCircle(245)).angle, 45);
    EXPECT_NEAR(drag.DragTo(OnCircle(240)).angle, 40, 1e-4);
    ExpectFrame(drag.DragTo(OnCircle(200)), kFrame.centre, kFrame.size);
}

TEST(CropDrag, NoSeriesOfDragsLeavesTheImage)
{
    std::mt19937 random(1);
    const auto upTo = [&](double reach) { return std::uniform_real_distribution(-reach, reach)(random); };
    for (const double angle : {0.0, 0.01, -0.5, 20.0, -20.0, 45.0, -45.0}) {
        CropFrame frame = RotatedInside(CropFrame::Of({}, kImage), angle, kImage);
        for (int press = 0; press < 1500; ++press) {
            const auto handle = CropHandle(1 + random() % 9);
            const bool keepsRatio = random() % 2;
            const CropFrame start = frame;
            CropDrag drag = Press(start, handle, keepsRatio);
            std::string what = "handle " + std::to_string(int(handle)) + ", ratio kept " + std::to_string(keepsRatio) +
                               " from " + Exact(start.ToCrop(kImage)) + " to";
            for (const double reach : {1e6, 20.0, 2000.0, 300.0}) {
                const QPointF pointer = PositionOf(handle, start) + QPointF(upTo(reach), upTo(reach));
                frame = drag.DragTo(pointer);
                what += ' ' + std::to_string(pointer.x()) + ',' + std::to_string(pointer.y());
                ASSERT_TRUE(IsStoredInsideImage(frame)) << what;
                ASSERT_GT(std::min(frame.size.width(), frame.size.height()), CropDrag::kSmallestSide - 0.01) << what;
                // Single precision keeps the ratio to a ten-thousandth, as the ratio box tells ratios apart.
                const auto isNear = [](double ratio, double kept) { return std::abs(ratio / kept - 1) < 1e-4; };
                ASSERT_TRUE(!keepsRatio || isNear(frame.Ratio(), start.Ratio()) ||
                            isNear(frame.Ratio(), 1 / start.Ratio()))
                    << frame.Ratio() << ", " << what;
            }
        }
    }
}

TEST(CropDrag, APointerThatIsNowhereChangesNothing)
{
    const CropFrame turned{{600, 400}, {300, 200}, 30};
    ExpectFrame(Press(turned, TopLeft, false).DragTo({qQNaN(), qInf()}), turned.centre, turned.size);
}
