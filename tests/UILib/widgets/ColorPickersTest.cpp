/*
 * Checks the two parts of a colour picker: a strip that sets one dominant component and a square
 * field that sets the other two. The fixture gives both a fixed geometry, so the expected colours
 * and positions can be worked out with the same integer arithmetic as a pixel's place. Tests push
 * values in through setters, grab the widget as an image or press the mouse, and compare pixels or
 * the signals collected in one shared record. That record has to be cleared after setup, since
 * choosing a component itself asks for the current colour.
 */
#include "UILib/widgets/color/OVColorLuminancePicker.h"
#include "UILib/widgets/color/OVColorPicker.h"
#include "support/Gestures.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

/// The lightest of the 3 x 3 pixels around (x, y): a ring drawn with antialiasing lights some of them.
int LightestNear(const QImage& image, int x, int y)
{
    int lightest = 0;
    for (int v = y - 1; v <= y + 1; ++v) {
        for (int u = x - 1; u <= x + 1; ++u) {
            // Pixels outside the image are skipped, so a point on the edge can be probed too.
            if (image.valid(u, v))
                lightest = std::max(lightest, image.pixelColor(u, v).lightness());
        }
    }
    return lightest;
}

constexpr int kStripWidth = 30;
constexpr int kStripHeight = 300;

/// The strip's value at a height of a 300 pixels high strip: 255 at 6 and above, 0 at 293.
int StripValue(int y)
{
    // The 287 steps from 6 to 293 cover 255 values, and 1530 is 6 * 255. For y = 150 this gives
    // 255 - 36720 / 287 = 255 - 127 = 128. Only the upper end is held: below 293 the result can
    // turn negative, so tests write 0 there themselves.
    return std::min(255 - (y * 255 - 1530) / 287, 255);
}

struct Values {
    std::vector<int> dominant;
    std::vector<QColor> colors;
    std::vector<std::pair<OVColorComponentValue, OVColorComponentValue>> nonDominant;
    int needs = 0;
};

class ColorPickersTest : public testing::Test {
protected:
    ColorPickersTest()
    {
        strip.setFixedSize(kStripWidth, kStripHeight);
        field.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        field.resize(field.sizeHint());
        QObject::connect(&strip, &OVColorLuminancePicker::newDominantValue,
                         [this](int value) { heard.dominant.push_back(value); });
        QObject::connect(&strip, &OVColorLuminancePicker::newColor,
                         [this](const QColor& color) { heard.colors.push_back(color); });
        QObject::connect(&strip, &OVColorLuminancePicker::needCurrentColor, [this] { ++heard.needs; });
        QObject::connect(&field, &OVColorPicker::needCurrentColor, [this] { ++heard.needs; });
        QObject::connect(&field, &OVColorPicker::newNonDominantValues,
                         [this](OVColorComponentValue first, OVColorComponentValue second) {
                             heard.nonDominant.emplace_back(first, second);
                         });
    }

    /// The strip with a component, the field's two values and a dominant value.
    void SetStrip(DominantComponentId id, float first, float second, int value)
    {
        strip.setDominantColorComponent(id);
        strip.setNonDominantComponentValues({0, first}, {0, second});
        strip.setDominantValue(value);
        // Cleared last, so that a test sees only what its own actions cause and not the request
        // made by choosing a component.
        heard = {};
    }

    OVColorLuminancePicker strip;
    OVColorPicker field;
    Values heard;
};

TEST_F(ColorPickersTest, TheStripPaintsEachRowByItsOwnIndexBelowItsMargin)
{
    SetStrip(DominantComponentId::Red, 40, 90, 255);
    const QImage red = strip.grab().toImage();
    // A row's colour follows its index in the pixmap, while the pixmap starts 6 pixels down. At y
    // = 100 lies row 94 with StripValue(94) = 177, not StripValue(100) = 172.
    for (const int row : {0, 1, 94, 200, 288}) {
        const QColor expected(StripValue(row), 40, 90);
        EXPECT_EQ(red.pixelColor(1, 6 + row), expected) << row;
        EXPECT_EQ(red.pixelColor(19, 6 + row), expected) << row;
    }
    // The pixmap is 19 pixels wide, within the panel's edges.
    EXPECT_NE(red.pixelColor(20, 100), QColor(StripValue(94), 40, 90));

    // Hue shows every hue at full saturation and brightness, whatever the field holds.
    SetStrip(DominantComponentId::Hue, 10, 20, 100);
    const QImage hues = strip.grab().toImage();
    EXPECT_EQ(hues.pixelColor(10, 6), QColor(255, 0, 0));
    // The value 177 becomes 249.9 degrees, which rounds to 250.
    const int hue = int(std::floor(StripValue(94) * 360 / 255.0 + 0.5));
    EXPECT_EQ(hues.pixel(10, 6 + 94), QColor::fromHsv(hue, 255, 255).rgb());
    EXPECT_EQ(hues.pixelColor(10, 6 + 288).saturation(), 255);

    // An id outside the known components paints black instead of failing.
    SetStrip(DominantComponentId(9), 10, 20, 100);
    EXPECT_EQ(strip.grab().toImage().pixelColor(10, 100), QColor(Qt::black));
}

TEST_F(ColorPickersTest, TheStripArrowIsDrawnWithoutBlending)
{
    const QRgb dark = strip.palette().color(QPalette::Active, QPalette::Dark).rgb();
    // The tip lies at 6 + (255 - value) * 287 / 255: value 255 is at the top, 0 at 293, and 128 at
    // 6 + 142 = 148.
    for (const auto& [value, tip] : {std::pair{255, 6}, {0, 293}, {128, 6 + 127 * 287 / 255}}) {
        SetStrip(DominantComponentId::Green, 0, 0, value);
        const QImage image = strip.grab().toImage();
        EXPECT_EQ(image.pixel(21, tip), dark) << value;
        EXPECT_EQ(image.pixel(26, tip), QColor(Qt::white).rgb()) << value;
        const QRgb background = image.pixel(29, tip);
        std::set<QRgb> colours;
        // Smoothing would mix in shades between the outline, the white inside and the background,
        // so exactly three colours may occur around the arrow. The rows are clipped because a tip
        // at 6 or 293 reaches past the strip's ends.
        for (int y = std::max(tip - 8, 0); y <= std::min(tip + 8, kStripHeight - 1); ++y) {
            for (int x = 21; x < kStripWidth; ++x)
                colours.insert(image.pixel(x, y));
        }
        EXPECT_EQ(colours, (std::set<QRgb>{dark, QColor(Qt::white).rgb(), background})) << value;
    }
}

TEST_F(ColorPickersTest, TheStripTakesItsValueFromTheHeightOfAClick)
{
    SetStrip(DominantComponentId::Blue, 30, 60, 100);
    // Presses beyond either end are held to 255 and 0. With blue dominant, the two other values
    // are red 30 and green 60.
    for (const auto& [y, value] : {std::pair{1, 255}, {-40, 255}, {150, StripValue(150)}, {299, 0}, {900, 0}}) {
        QTest::mousePress(&strip, Qt::LeftButton, {}, {5, y});
        EXPECT_EQ(heard.dominant, std::vector{value}) << y;
        EXPECT_EQ(heard.colors, std::vector{QColor(30, 60, value)}) << y;
        // Cleared before the release, so a value reported by the release would be left over and
        // break the next round's comparison.
        heard = {};
        QTest::mouseRelease(&strip, Qt::LeftButton, {}, {5, y});
    }

    // A hue goes out in degrees; the strip keeps it scaled to 0..255.
    SetStrip(DominantComponentId::Hue, 255, 255, 0);
    QTest::mousePress(&strip, Qt::LeftButton, {}, {5, 150});
    // The strip's 128 goes out as 180.7 degrees, rounded to 181.
    EXPECT_EQ(heard.dominant, std::vector{int(std::floor(StripValue(150) * 360 / 255.0 + 0.5))});
    QTest::mouseRelease(&strip, Qt::LeftButton, {}, {5, 150});

    // Values pushed in are held to the range and not reported.
    heard = {};
    strip.setDominantValue(400);
    strip.setCurrentColor(QColor(5, 6, 7));
    EXPECT_EQ(heard.dominant, std::vector<int>{});
    EXPECT_EQ(heard.colors, std::vector<QColor>{});
}

TEST_F(ColorPickersTest, AGreyHasNoHueInTheFieldAndHueZeroInTheStrip)
{
    for (const DominantComponentId id : {DominantComponentId::Hue, DominantComponentId::Saturation}) {
        strip.setDominantColorComponent(id);
        field.setDominantColorComponent(id);
    }
    // Each choice of a component asks for the current colour once: two components on two pickers
    // make four.
    EXPECT_EQ(heard.needs, 4);
    strip.setDominantColorComponent(DominantComponentId::Hue);
    strip.setCurrentColor(QColor(90, 90, 90));
    // A dark tip at 293 means value 0, so the strip takes the missing hue of a grey as 0.
    EXPECT_EQ(strip.grab().toImage().pixel(21, 293), strip.palette().color(QPalette::Active, QPalette::Dark).rgb());

    // With saturation dominant the hue of -1 puts the marker at the left edge of the field, level with brightness 90.
    field.setCurrentColor(QColor(90, 90, 90));
    const QImage image = field.grab().toImage();
    // Past the 1 pixel frame, brightness 90 lies 299 * 165 / 255 = 193 rows down, so at 194. The
    // marker's ring is probed 6 pixels right of its centre; on these rows the field's own
    // lightness stays near 90 at most, so above 150 must be the ring.
    const int markerY = 1 + 299 * (255 - 90) / 255;
    EXPECT_GT(LightestNear(image, 1 + 6, markerY), 150);
    EXPECT_LT(LightestNear(image, 1 + 6 + 20, markerY), 100);
}

TEST_F(ColorPickersTest, TheFieldHoldsAPointInsideAndReportsItsValues)
{
    // The field is 300 pixels square with a frame of 1 pixel on each side.
    EXPECT_EQ(field.sizeHint(), QSize(302, 302));
    EXPECT_EQ(field.sizePolicy(), QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred));
    EXPECT_EQ(field.sizePolicy().controlType(), QSizePolicy::DefaultType);
    EXPECT_TRUE(field.testAttribute(Qt::WA_NoSystemBackground));

    using enum DominantComponentId;
    // Points lose 1 for the frame and are held to 0..299. At (151, 151) the inner 150 gives 150 *
    // 255 / 299 = 127 across and 255 - 127 = 128 upwards. A hue across runs to 360 rather than
    // 255, as the case with brightness dominant shows.
    const std::tuple<DominantComponentId, QPoint, int, int> cases[] = {
        {Red, {-50, -50}, 0, 255},        {Red, {900, 900}, 255, 0},           {Red, {151, 151}, 150 * 255 / 299, 128},
        {Brightness, {900, 1}, 360, 255}, {Hue, {31, 300}, 30 * 255 / 299, 0},
    };
    for (const auto& [id, point, first, second] : cases) {
        field.setDominantColorComponent(id);
        heard = {};
        QTest::mousePress(&field, Qt::LeftButton, {}, point);
        ASSERT_EQ(heard.nonDominant.size(), 1u);
        const auto [reportedFirst, reportedSecond] = heard.nonDominant.front();
        EXPECT_EQ(reportedFirst.value, float(first)) << point.x();
        EXPECT_EQ(reportedSecond.value, float(second)) << point.x();
        // The ids are compared as well, so swapping the two values would fail even where the
        // numbers happen to agree.
        EXPECT_EQ(reportedFirst.component, int(NonDominantComponentsOf(id)->first));
        EXPECT_EQ(reportedSecond.component, int(NonDominantComponentsOf(id)->second));
        QTest::mouseRelease(&field, Qt::LeftButton, {}, point);
    }
}

TEST_F(ColorPickersTest, TheFieldPaintsItsTwoComponentsForTheDominantValue)
{
    field.setDominantColorComponent(DominantComponentId::Red);
    field.setCurrentColor(QColor(200, 255, 255));
    QImage image = field.grab().toImage();
    // Green grows to the right and blue upwards: (100, 150) gives QColor(200, 85, 128). The
    // current colour puts the marker at the top right corner, away from these points.
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 150}, {299, 299}, {150, 20}})
        EXPECT_EQ(image.pixelColor(1 + x, 1 + y), QColor(200, x * 255 / 299, 255 - y * 255 / 299)) << x << ", " << y;

    // Hue runs to 360 at the right edge, which is red again.
    field.setDominantColorComponent(DominantComponentId::Saturation);
    field.setCurrentColor(QColor(255, 0, 0));
    // Set after the colour, so that the field is painted at full saturation.
    field.setDominantValue(255);
    image = field.grab().toImage();
    EXPECT_EQ(image.pixelColor(1 + 299, 1 + 150), image.pixelColor(1 + 0, 1 + 150));
    EXPECT_EQ(image.pixelColor(1 + 299, 1 + 150).hsvHue(), 0);
    EXPECT_GT(image.pixelColor(1 + 299, 1 + 150).value(), 100);

    // No component: black, with the marker at the top left.
    field.setDominantColorComponent(DominantComponentId(7));
    field.setCurrentColor(QColor(10, 200, 30));
    image = field.grab().toImage();
    EXPECT_EQ(image.pixelColor(150, 150), QColor(Qt::black));
    EXPECT_GT(LightestNear(image, 1 + 6, 1), 150);
    // The far end of the field stays black, so the light found near the top left comes from the
    // marker.
    EXPECT_EQ(LightestNear(image, 1 + 6, 299), 0);
}

} // namespace
