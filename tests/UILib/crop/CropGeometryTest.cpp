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

CropDrag Press(const CropFrame& frame, CropHandle handle, bool keepsRatio)
{
    return CropDrag({frame, kImage, handle, PositionOf(handle, frame), keepsRatio});
}

QPointF OnCircle(double clockwiseDegrees)
{
    return QLineF::fromPolar(500, -clockwiseDegrees).p2();
}

/// Judged as the renderer and the sidecar will read it: from its text.
testing::AssertionResult IsStoredInsideImage(const CropFrame& frame)
{
    const QString text = frame.ToCrop(kImage).toString(true);
    const auto edges = CropAndRotationParameters::fromString(text, false)
                           .getCroppedAndRotatedEdges({0, 0, kImage.width(), kImage.height()});
    bool inside = !text.isEmpty() && std::abs(edges.top.end - frame.size.width()) < 0.01;
    for (const auto corner :
         {edges.top.FirstCorner(), edges.top.SecondCorner(), edges.bottom.FirstCorner(), edges.bottom.SecondCorner()})
        inside &= QRectF({}, kImage).adjusted(-0.01, -0.01, 0.01, 0.01).contains(corner.x, -corner.y);
    return testing::AssertionResult(inside) << frame.ToCrop(kImage).toString(false).toStdString();
}

/// The turn of a crop worked out step by step in single precision, as the crop tool is meant to: a reference
/// transcription to hold the tool's arithmetic against.
namespace single {

using Point = Vector2<float>;

float Radians(float degrees)
{
    return degrees >= 45 ? 0.7853982F : degrees <= -45 ? -0.7853982F : degrees * 0.017453292F;
}

CropAndRotationParameters Inside(CropAndRotationParameters crop, QSize image)
{
    const float width = float(image.width());
    const float height = float(image.height());
    const auto edges = crop.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point tl = edges.top.FirstCorner();
    const Point br = edges.bottom.SecondCorner();
    const Point c((tl.x + br.x) / 2, (tl.y + br.y) / 2);
    std::vector<std::pair<Line2<float>, float>> rays;
    for (const Point corner : {tl, edges.bottom.FirstCorner(), edges.top.SecondCorner(), br}) {
        if (!(corner.x >= 0 && corner.x < width && -corner.y >= 0 && -corner.y < height))
            rays.emplace_back(Line2<float>(c, corner), (corner - c).Length());
    }
    if (rays.empty())
        return crop;
    const Line2<float> borders[] = {
        {{0, 0}, {0, -height}}, {{0, 0}, {width, 0}}, {{width, 0}, {width, -height}}, {{0, -height}, {width, -height}}};
    float k = FLT_MAX;
    for (const auto& [ray, length] : rays) {
        for (const auto& border : borders) {
            Point at;
            const float fraction =
                border.Intersection(ray, at) != 0 ? FLT_MAX : ray.ProjectedDistanceFromOrigin(at) / length;
            if (k > fraction && double(fraction) > 0.01)
                k = fraction;
        }
    }
    const Point tl2 = (tl - c) * k + c;
    const Point br2 = (br - c) * k + c;
    return {crop.angle, tl2.x / width, -tl2.y / height, br2.x / width, -br2.y / height, true};
}

/// The bottom-left corner as the meeting of `l1` and `l2`; then the crop of that size laid about `centre`.
CropAndRotationParameters Laid(CropAndRotationParameters crop, float value, QLineF l1, QLineF l2, Point centre,
                               QSize image)
{
    crop.angle = std::clamp(value, -45.0F, 45.0F);
    QPointF x;
    if (l1.intersects(l2, &x) == QLineF::NoIntersection)
        return crop;
    const float w = float(QLineF(x, l2.p1()).length());
    const float h = float(QLineF(x, l1.p1()).length());
    const float c = std::cos(Radians(crop.angle));
    const float s = std::sin(Radians(crop.angle));
    const float width = float(image.width());
    const float height = float(image.height());
    return Inside({crop.angle, (centre.x + (-w / 2 * c - h / 2 * s)) / width,
                   (centre.y + (w / 2 * s - h / 2 * c)) / height, (centre.x + (w / 2 * c + h / 2 * s)) / width,
                   (centre.y + (-w / 2 * s + h / 2 * c)) / height, true},
                  image);
}

/// A turn asked for at once.
CropAndRotationParameters Turned(CropAndRotationParameters crop, float value, QSize image)
{
    if (value == crop.angle)
        return crop;
    const float width = float(image.width());
    const float height = float(image.height());
    const QPointF tl(std::trunc(crop.left * width), std::trunc(crop.top * height));
    const QPointF br(std::trunc(crop.right * width), std::trunc(crop.bottom * height));
    const Point centre((crop.left + crop.right) / 2 * width, (crop.top + crop.bottom) / 2 * height);
    return Laid(crop, value, QLineF::fromPolar(1, crop.angle + 270).translated(tl),
                QLineF::fromPolar(1, crop.angle).translated(br), centre, image);
}

/// The whole image turned by a drag outside it from `press` to `pointer`, both from its centre with y down.
CropAndRotationParameters DraggedOutside(QPointF press, QPointF pointer, QSize image)
{
    const float a0 = std::atan2(-float(press.y()), float(press.x()));
    const float a1 = std::atan2(-float(pointer.y()), float(pointer.x()));
    float value = (a0 - a1) * 57.29577951F + 0;
    value = value - 360 * std::trunc(value / 360);

    const auto edges =
        CropAndRotationParameters{0, 0, 0, 1, 1, true}.getCroppedAndRotatedEdges({0, 0, image.width(), image.height()});
    const Point mid = (edges.top.FirstCorner() + edges.bottom.SecondCorner()) / 2.0F;
    const Point centre(mid.x, -mid.y);
    const float w = edges.top.end - edges.top.start;
    const float h = edges.left.end - edges.left.start;
    const float a = Radians(std::clamp(value, -45.0F, 45.0F));
    const auto corner = [&](float x, float y) {
        return QPointF(centre.x + (x * std::cos(a) + y * std::sin(a)), centre.y + (-x * std::sin(a) + y * std::cos(a)));
    };
    const QPointF bl = corner(-w / 2, h / 2);
    return Laid({0, 0, 0, 1, 1, true}, value, {corner(-w / 2, -h / 2), bl}, {corner(w / 2, h / 2), bl}, centre, image);
}

/// The text that is stored: a corner left within a millionth of a side of a border lies on it.
QString Stored(CropAndRotationParameters crop)
{
    for (float* field : {&crop.left, &crop.top, &crop.right, &crop.bottom}) {
        if (std::abs(*field) < 1e-6F)
            *field = 0;
        if (std::abs(*field - 1) < 1e-6F)
            *field = 1;
    }
    return crop.withoutRoundingOvershoot().toString(false);
}

} // namespace single

} // namespace

TEST(CropGeometry, ARatioTakesTheOrientationOfTheFrame)
{
    ExpectFrame(FittedToRatio(kFrame, 1), {500, 300}, {400, 400});
    ExpectFrame(FittedToRatio(kFrame, 8.0 / 10), {500, 300}, {500, 400});
    ExpectFrame(FittedToRatio({{500, 300}, {400, 400}, 20}, 4.0 / 3), {500, 300}, {300, 400});

    const QSize odd(4001, 2999);
    EXPECT_FALSE(FittedToRatio(CropFrame::Of({}, odd), 4001.0 / 2999).ToCrop(odd).isModified());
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

    const CropFrame small{{500, 300}, {20, 20}, 0};
    ExpectFrame(Press(small, BottomRight, true).DragTo(PositionOf(BottomRight, small) - QPointF(5, 5)), {505, 305},
                {30, 30});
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

    // A turn can leave the side a sliver beyond the border it lies on; scaling about that side still grows the frame.
    const CropFrame onTop{{576.079, 14.99905}, {70.854, 30}, 0.01};
    EXPECT_GT(Press(onTop, Bottom, true).DragTo(PositionOf(Bottom, onTop) + QPointF(0, 50)).size.height(), 100);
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
            for (const double reach : {1e6, 20.0, 2000.0, 300.0}) {
                frame = drag.DragTo(PositionOf(handle, start) + QPointF(upTo(reach), upTo(reach)));
                ASSERT_TRUE(IsStoredInsideImage(frame)) << "handle " << int(handle) << ", ratio kept " << keepsRatio;
                ASSERT_GT(std::min(frame.size.width(), frame.size.height()), CropDrag::kSmallestSide - 0.01);
                ASSERT_TRUE(!keepsRatio || qFuzzyCompare(frame.Ratio(), start.Ratio()) ||
                            qFuzzyCompare(frame.Ratio(), 1 / start.Ratio()));
            }
        }
    }
}

TEST(CropDrag, APointerThatIsNowhereChangesNothing)
{
    const CropFrame turned{{600, 400}, {300, 200}, 30};
    ExpectFrame(Press(turned, TopLeft, false).DragTo({qQNaN(), qInf()}), turned.centre, turned.size);
}
