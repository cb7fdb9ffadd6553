/*
 * Drives the look's controls with synthetic mouse events and pushed values, and checks what they
 * draw and what they report. Reports listens to a control and keeps its value changes in order,
 * along with the number of undo steps it closed. Two rules recur: a value pushed with
 * SetValueWithKey updates the control but is not reported, and a whole drag closes one undo step
 * however many values it reports. Child widgets are found by type and picked by their order, so
 * the indexes depend on the order in which a control creates them.
 */
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "look/curves/ToneCurveText.h"
#include "look/filter/LookKeys.h"
#include "look/ui/CurveInputs.h"
#include "look/ui/controls/ColorBar.h"
#include "look/ui/controls/ColorConverterControl.h"
#include "look/ui/controls/DynamicColorControl.h"
#include "look/ui/controls/HueSlider.h"
#include "look/ui/controls/ToolButtonControl.h"
#include "look/ui/splittoning/InkHandle.h"
#include "look/ui/splittoning/SplitToning.h"
#include "look/ui/tonecurve/CanvasBar.h"
#include "look/ui/tonecurve/ChannelItemDelegate.h"
#include "look/ui/tonecurve/CurveCanvas.h"
#include "look/ui/tonecurve/ToneCurveControl.h"
#include "support/Gestures.h"
#include "support/MediaLibraryTest.h"
#include "support/Printers.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QToolButton>
#include <QToolTip>

namespace {

/// What a control reported, and how many undo steps it closed.
class Reports {
public:
    explicit Reports(ParameterControl& control)
    {
        QObject::connect(&control, &ParameterControl::ValueChanged, &m_listener,
                         [this](FourCC key, const QVariant& value) { values.emplace_back(key, value); });
        QObject::connect(&control, &ParameterControl::AddUndoStep, &m_listener, [this] { ++undoSteps; });
    }

    // Searches from the newest report back. A key that was not reported gives an invalid QVariant,
    // which tests use to show that a control stayed quiet about it.
    QVariant Last(FourCC key) const
    {
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            if (it->first == key)
                return it->second;
        }
        return {};
    }

    std::vector<std::pair<FourCC, QVariant>> values;
    int undoSteps = 0;

private:
    QObject m_listener; ///< Goes first, and takes the connections with it.
};

using LookControls = MediaLibraryTest;

TEST_F(LookControls, TheCanvasAddsDragsOutAndRefusesPoints)
{
    ToneCurveControl curve(false);
    curve.setToDefault();
    ASSERT_TRUE(ShowActive(curve));
    auto* canvas = curve.findChild<CurveCanvas*>();
    const auto boxes = curve.findChildren<QDoubleSpinBox*>();
    Reports reports(curve);

    // A quarter across and half-way down the 184-pixel canvas: the new point is 0.25, 0.5, and the
    // boxes show it in percent.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, {46, 92});
    EXPECT_EQ(CurveInputs(reports.Last(Key::CurveRgb)), (std::vector<float>{0, 0.25, 1}));
    EXPECT_EQ(reports.undoSteps, 1);
    EXPECT_EQ(boxes[0]->value(), 25);
    EXPECT_EQ(boxes[1]->value(), 50);
    EXPECT_TRUE(boxes[0]->isEnabled());

    // Typed onto another point's input, the point takes the next free one.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, {92, 92});
    boxes[0]->setValue(25);
    EXPECT_EQ(CurveInputs(reports.Last(Key::CurveRgb)), (std::vector<float>{0, 0.25, 0.26F, 1}));
    // The box is written back with the input that the point really took. The tolerance allows for
    // 0.26 being held as a float.
    EXPECT_NEAR(boxes[0]->value(), 26, 1e-4);

    // Out of the square and back, then out for good: one step for the whole drag.
    const int steps = reports.undoSteps;
    // Picks up the point at 0.25 again. The point at 0.26 is left alone, so it must remain in all
    // the lists below.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {46, 92});
    DragTo(canvas, {-30, 92});
    EXPECT_EQ(CurveInputs(reports.Last(Key::CurveRgb)), (std::vector<float>{0, 0.26F, 1}));
    DragTo(canvas, {60, 92});
    // Four points again: the dragged one returns as soon as the pointer is back inside, because
    // the button is still down.
    EXPECT_EQ(CurveInputs(reports.Last(Key::CurveRgb)).size(), 4u);
    DragTo(canvas, {60, 250});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {60, 250});
    EXPECT_EQ(CurveInputs(reports.Last(Key::CurveRgb)), (std::vector<float>{0, 0.26F, 1}));
    EXPECT_EQ(reports.undoSteps, steps + 1);

    // The end points stay, clamped to the square.
    QTest::mousePress(canvas, Qt::LeftButton, {}, {183, 2});
    // An inner point would be removed out here; the last point keeps its input of 1.
    DragTo(canvas, {300, -50});
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, {300, -50});
    EXPECT_EQ(CurveInputs(reports.Last(Key::CurveRgb)).back(), 1);

    // Two rows, so that no click lands on the point before it.
    for (int i = 0; i < 30 && CurveInputs(reports.Last(Key::CurveRgb)).size() < 25; ++i)
        QTest::mouseClick(canvas, Qt::LeftButton, {}, {8 + 7 * i, i % 2 == 0 ? 150 : 40});
    // The loop stops at 25 points, 22 more than the 3 it starts with. Its bound of 30 leaves room
    // for clicks that add nothing and keeps it from running forever.
    ASSERT_EQ(CurveInputs(reports.Last(Key::CurveRgb)).size(), 25u);
    const std::size_t reported = reports.values.size();
    // With 25 points the curve is full: a click on a free place must report nothing at all, not
    // even the unchanged curve.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, {178, 20});
    EXPECT_EQ(reports.values.size(), reported);
}

TEST_F(LookControls, TheCanvasDrawsItsGridFrameAndCurvesInTheirOwnColours)
{
    ToneCurveControl curve(false);
    curve.setToDefault();
    ToneCurveData red;
    // After the label come the number of points, the values of the four sliders, and then the
    // points as pairs: (0, 0), (0.5, 0.6) and (1, 1).
    ToneCurveChannelFromText(red, 1, "RedCurve: 3 0.5 0 0 0 0 0 0.5 0.6 1 1");
    curve.SetValueWithKey(Key::CurveRed, ToneCurveChannelToText(red, 1));
    // grab() paints the widget into a pixmap, so the control need not be shown.
    const QImage canvas = curve.findChild<CurveCanvas*>()->grab().toImage();
    ASSERT_EQ(canvas.size(), QSize(184, 184));

    const QRgb black = qRgb(0, 0, 0), grid = qRgb(72, 72, 72), ground = qRgb(57, 57, 57);
    // Two black outlines, a grid frame inside them, and double grid lines after each quarter.
    for (const auto& [x, y, colour] : {std::tuple{0, 90, black},
                                       {1, 90, black},
                                       {182, 90, black},
                                       {181, 90, black},
                                       {183, 90, ground},
                                       {2, 90, grid},
                                       {180, 90, grid},
                                       {46, 20, grid},
                                       {47, 120, grid},
                                       {48, 120, ground},
                                       {45, 20, ground},
                                       {20, 46, grid}})
        EXPECT_EQ(canvas.pixel(x, y), colour) << x << ", " << y;

    // The modified red curve in pure red, a hairline behind the master curve.
    int pureRed = 0;
    // Only exact red is counted. Pixels blended with the ground or covered by the master curve do
    // not count, so the limit is well below what a line across the canvas could reach.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x)
            pureRed += canvas.pixel(x, y) == qRgb(255, 0, 0);
    }
    EXPECT_GT(pureRed, 100);
}

/// A row of a layout as words: its margins, then each spacing as its width and each widget as its kind or its text.
QString DescribeRow(const QLayout* row)
{
    const QMargins margins = row->contentsMargins();
    QStringList words{
        QString("(%1 %2 %3 %4)").arg(margins.left()).arg(margins.top()).arg(margins.right()).arg(margins.bottom())};
    // An item that is itself a layout has neither a spacer nor a widget and adds no word. Labels
    // are tested before other widgets, so that they appear by their text instead of their class
    // name.
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->spacerItem())
            words << QString::number(item->spacerItem()->sizeHint().width());
        else if (const auto* label = qobject_cast<QLabel*>(item->widget()))
            words << label->text();
        else if (item->widget())
            words << item->widget()->metaObject()->className();
    }
    return words.join(' ');
}

TEST_F(LookControls, TheCurveRowsHoldTheirSpacingsAndTheShortcutHintIsPlain)
{
    ToneCurveControl curve(false);
    const QLayout* column = curve.layout();
    // The combo box and the buttons appear under the class names of their meta-objects, so
    // renaming such a class changes this text.
    EXPECT_EQ(DescribeRow(column->itemAt(0)->layout()),
              "(0 0 0 0) 3 Channel: 3 ComboBox 20 ColorPickButton ColorPickButton ColorPickButton 3");
    EXPECT_EQ(DescribeRow(column->itemAt(2)->layout()), "(0 3 0 0) Input: QDoubleSpinBox 20 Output: QDoubleSpinBox");
    EXPECT_EQ(curve.findChild<QLabel*>()->alignment(), Qt::AlignRight | Qt::AlignVCenter);

    // The hint is drawn in the text's own colour.
    QStandardItemModel items;
    items.appendRow(new QStandardItem("RGB"));
    ChannelItemDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 160, 24);
    option.palette.setColor(QPalette::Text, Qt::black);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        delegate.paint(&painter, option, items.index(0, 0));
    }
    // The hint stands in the right half. Antialiased edges are lighter than the text's colour, so
    // the darkest pixel decides: a hint in a paler colour would stay above the limit.
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = image.width() / 2; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    }
    EXPECT_LT(darkest, 60);
}

TEST_F(LookControls, ATurnedCanvasReadsOutAndHintsAtTheWidgetsOwnPosition)
{
    ToneCurveControl curve(false);
    curve.setToDefault();
    // The same text form with all sliders at 0 and one inner point at (0.25, 0.5).
    curve.SetValueWithKey(Key::CurveRgb, "RGBCurve: 3 0 0 0 0 0 0 0.25 0.5 1 1");
    ASSERT_TRUE(ShowActive(curve));
    auto* canvas = curve.findChild<CurveCanvas*>();
    const auto boxes = curve.findChildren<QDoubleSpinBox*>();
    QTest::mouseClick(curve.findChild<CanvasBar*>(), Qt::LeftButton);
    ASSERT_TRUE(CanvasBar::IsFlipped());

    const QPoint hover(40, 100);
    // A move without a button, sent straight to the canvas, so the test does not depend on where
    // the real pointer is.
    QMouseEvent move(QEvent::MouseMove, hover, canvas->mapToGlobal(hover), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(canvas, &move);
    // The square is 180 pixels long and starts 2 pixels in: x = 40 reads (40 - 2) / 180 = 21.11 %,
    // and y = 100, counted up from 182, reads 82 / 180 = 45.56 %. The tolerance covers the
    // rounding to two decimals.
    EXPECT_NEAR(boxes[0]->value(), 100.0 * 38 / 180, 0.006);
    EXPECT_NEAR(boxes[1]->value(), 100.0 * 82 / 180, 0.006);
    // While hovering, the boxes only read out a position; there is no selected point for them to
    // edit.
    EXPECT_FALSE(boxes[0]->isEnabled());

    // The point (0.25, 0.5) is drawn mirrored, and the hint finds it where it would stand unturned.
    const std::pair<QPoint, QString> hints[] = {
        {{46, 92}, "Drag this point to reposition it or to remove it from the curve"},
        {{137, 91}, "Add or remove control points to shape the custom curve"},
    };
    // The second place is the first one mirrored, (183 - 46, 183 - 92). The point is drawn there,
    // yet only the general hint appears.
    for (const auto& [at, hint] : hints) {
        QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
        QApplication::sendEvent(canvas, &help);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QToolTip::isVisible(); }));
        EXPECT_EQ(QToolTip::text(), hint) << at.x() << "," << at.y();
        QToolTip::hideText();
    }
}

TEST_F(LookControls, TheSlidersBendTheirChannelAndPushedCurvesReportNothing)
{
    ToneCurveControl curve(false);
    curve.setToDefault();
    Reports reports(curve);
    auto* channel = curve.findChild<QComboBox*>();

    ToneCurveData red;
    ToneCurveChannelFromText(red, 1, "RedCurve: 3 0.5 0 0 0 0 0 0.5 0.6 1 1");
    curve.SetValueWithKey(Key::CurveRed, ToneCurveChannelToText(red, 1));
    EXPECT_TRUE(reports.values.empty());
    const auto sliders = curve.findChildren<SliderControl*>();
    ASSERT_EQ(sliders.size(), 4);
    EXPECT_EQ(sliders[2]->Value(), 0); // The RGB channel's midtones, not the red one's.

    channel->setCurrentIndex(2);
    // Unlike a pushed value, this acts as a user's change, so it reports the selected channel and
    // no other.
    sliders[1]->SetValueAndNotify(50);
    ASSERT_EQ(reports.values.size(), 1u);
    EXPECT_EQ(reports.values[0].first, Key::CurveGreen);
    // Split at blanks, the label is word 0 and the number of points word 1, so word 4 is the third
    // slider value. The second slider of the control writes it, as 50 / 100: the text's order is
    // not the order of the sliders.
    EXPECT_EQ(reports.values[0].second.toString().split(' ').at(4), "0.5");

    channel->setCurrentIndex(1);
    // Choosing a channel loads its sliders. The red text's first value, 0.5, shows as 50 on the
    // third slider, and the 50 just given to green must not stay on the second.
    EXPECT_EQ(sliders[2]->Value(), 50);
    EXPECT_EQ(sliders[1]->Value(), 0);

    // A reset reports every channel in order as a straight line, and closes one step.
    reports.values.clear();
    const int steps = reports.undoSteps;
    curve.Reset();
    ASSERT_EQ(reports.values.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(reports.values[i].first,
                  (std::array{Key::CurveRgb, Key::CurveRed, Key::CurveGreen, Key::CurveBlue}[i]));
        EXPECT_EQ(CurveInputs(reports.values[i].second), (std::vector<float>{0, 1}));
    }
    // The red channel was showing during the reset, so going back to green proves that the hidden
    // channels were straightened too.
    channel->setCurrentIndex(2);
    EXPECT_EQ(sliders[1]->Value(), 0);
    EXPECT_EQ(reports.undoSteps, steps + 1);

    ToneCurveControl mono(true);
    // The black-and-white form offers a single channel.
    EXPECT_EQ(mono.findChild<QComboBox*>()->count(), 1);
    EXPECT_FALSE(mono.findChildren<QToolButton*>().at(1)->isEnabled());
}

TEST_F(LookControls, TheMixerReadsOnlySixNumbersAndReportsThemAll)
{
    ColorConverterControl mixer(Key::ColorConverter);
    Reports reports(mixer);
    const auto sliders = mixer.findChildren<SliderControl*>();
    const auto shown = [&] {
        QStringList values;
        for (const SliderControl* slider : sliders)
            values << QString::number(slider->Value());
        return values.join(' ');
    };

    mixer.SetValueWithKey(Key::ColorConverter, "0 40 -10 0 -40 10");
    // Split at each blank, these have seven fields (the double blank leaves an empty one), five,
    // and one empty field. None has six, so the sliders keep what they showed.
    for (const char* ignored : {"0  40 -10 0 -40 10", "0 40 -10 0 -40", ""}) {
        mixer.SetValueWithKey(Key::ColorConverter, ignored);
        EXPECT_EQ(shown(), "0 40 -10 0 -40 10") << ignored;
    }
    // With six fields the text is taken, and a field that is no number counts as 0.
    mixer.SetValueWithKey(Key::ColorConverter, "5 x -10 0 -40 10");
    EXPECT_EQ(shown(), "5 0 -10 0 -40 10");
    // A text of the right form under another control's key is passed over.
    mixer.SetValueWithKey(Key::Contrast, "1 1 1 1 1 1");
    EXPECT_EQ(shown(), "5 0 -10 0 -40 10");
    EXPECT_TRUE(reports.values.empty());

    sliders[2]->SetValueAndNotify(25);
    EXPECT_EQ(reports.Last(Key::ColorConverter).toString(), "5 0 25 0 -40 10");
    mixer.setToDefault();
    // One report from the slider and one from the return to the defaults, which speaks once for
    // all six sliders.
    EXPECT_EQ(reports.values.size(), 2u);
    EXPECT_EQ(reports.Last(Key::ColorConverter).toString(), "0 40 -10 0 -40 10");
    EXPECT_EQ(shown(), "0 40 -10 0 -40 10");
}

TEST_F(LookControls, TheHueStripTurnsTheHueAloneAndEndsItsDragWithOneStep)
{
    DynamicColorControl color(Key::FilterColor, "Color", {}, 40);
    color.resize(260, 30);
    ASSERT_TRUE(ShowActive(color));
    Reports reports(color);
    auto* strip = color.findChild<HueSlider*>();

    color.SetValueWithKey(Key::FilterColor, "RGB: 255 132 0 ");
    // The hue of 255, 132, 0 is 60 x 132 / 255 = 31.
    EXPECT_EQ(strip->value(), 31);
    EXPECT_EQ(strip->Color().hsvSaturation(), 255);
    EXPECT_TRUE(reports.values.empty());

    // From a tenth to two thirds of the strip, which ends near hue 240; the check below only asks
    // for more than 180, leaving room for the strip's margins.
    Drag(strip, {strip->width() / 10, strip->height() / 2}, {strip->width() * 2 / 3, strip->height() / 2});
    ASSERT_GE(reports.values.size(), 2u);
    const QString last = reports.values.back().second.toString();
    EXPECT_TRUE(last.startsWith("RGB: ") && last.endsWith(' ')) << qPrintable(last);
    EXPECT_GT(ColorFromText(last).hsvHue(), 180);
    // The brightness is still full: the drag changed the hue and left the rest of the colour.
    EXPECT_EQ(ColorFromText(last).value(), 255);
    EXPECT_EQ(reports.undoSteps, 1);

    color.SetValueWithKey(Key::FilterColor, "RGB: 90 90 90 ");
    // A grey has no hue, so the strip goes to 0. Turning it to 200 afterwards still reports the
    // same grey, because the saturation stays 0.
    EXPECT_EQ(strip->value(), 0);
    strip->setValue(200);
    EXPECT_EQ(reports.values.back().second.toString(), "RGB: 90 90 90 ");
    color.SetValueWithKey(Key::FilterColor, "no colour");
    // A text that cannot be read as a colour stands for a light grey.
    EXPECT_EQ(ColorFromText("no colour"), QColor(192, 192, 192));
}

TEST_F(LookControls, TheHueStripIsItsColoursStretchedIntoTheSecondFifthAlsoWhenDisabled)
{
    HueSlider strip;
    // At 360 pixels wide each column is one degree, so x can be read as the hue.
    strip.resize(360, 30);
    strip.SetColor(QColor::fromHsv(10, 128, 200));
    for (const bool enabled : {true, false}) {
        strip.setEnabled(enabled);
        const QImage image = strip.grab().toImage();
        // int(0.2 x 30) = 6 and 30 + int(-0.6 x 30) - 6 = 6 rows: 6 to 11.
        for (const int hue : {120, 200, 300}) {
            // The first and the last row of the band; row 5, just above it, must already be
            // something else.
            for (const int y : {6, 11})
                EXPECT_EQ(image.pixel(hue, y), QColor::fromHsv(hue, 128, 200).rgb()) << hue << " " << y;
            EXPECT_NE(image.pixel(hue, 5), QColor::fromHsv(hue, 128, 200).rgb()) << hue;
        }
    }
}

TEST_F(LookControls, TheColourDialogOpensWithoutAParentOnAnyReleaseOfAPressOnTheSwatch)
{
    DynamicColorControl color(Key::FilterColor, "Color", {}, 40);
    ASSERT_TRUE(ShowActive(color));
    // Starts as a real widget, so that the null found at the end can only have come from the
    // dialog.
    const QWidget* parent = &color;
    bool seen = false;
    // Has to be set up before the release, which opens the dialog and does not return until it is
    // closed. Rejecting it lets the test go on.
    InNextDialog([&](QWidget& dialog) {
        seen = qobject_cast<QColorDialog*>(&dialog) != nullptr;
        parent = dialog.parentWidget();
        static_cast<QDialog&>(dialog).reject();
    });
    // The release of a press on the swatch opens it wherever it happens.
    auto* swatch = color.findChild<ColorBar*>();
    QTest::mousePress(swatch, Qt::LeftButton, {}, {5, 5});
    QTest::mouseRelease(swatch, Qt::LeftButton, {}, {-30, 5});
    EXPECT_TRUE(seen);
    EXPECT_EQ(parent, nullptr);
}

TEST_F(LookControls, TheSwatchIsAnOutlineAroundItsColourAndGreyWhenDisabled)
{
    DynamicColorControl color(Key::FilterColor, "Color", {}, 40);
    color.SetValueWithKey(Key::FilterColor, "RGB: 255 132 0 ");
    auto* swatch = color.findChild<ColorBar*>();
    const QRgb orange = qRgb(255, 132, 0);
    // Grabs the swatch afresh on each call, so the same lambda serves before and after the control
    // is disabled.
    const auto pixels = [&](std::initializer_list<QPoint> points) {
        const QImage image = swatch->grab().toImage();
        std::vector<QRgb> found;
        for (const QPoint point : points)
            found.push_back(image.pixel(point));
        return found;
    };
    const int w = swatch->width(), h = swatch->height();
    const QRgb black = qRgb(0, 0, 0);
    // The outline runs from (0, 0) to (w - 2, h - 2), and the colour fills from (2, 2) to (w - 3,
    // h - 3).
    EXPECT_EQ(pixels({{0, 0}, {w - 2, h - 2}, {w / 2, h - 2}, {2, 2}, {w - 3, h - 3}}),
              (std::vector{black, black, black, orange, orange}));
    // A one-pixel gap lies between the outline and the colour, and the last column stays outside
    // the outline.
    EXPECT_NE(pixels({{1, 1}})[0], orange);
    EXPECT_NE(pixels({{w - 1, h / 2}})[0], black);

    color.setEnabled(false);
    const QRgb grey = qRgb(0x99, 0x99, 0x99);
    EXPECT_EQ(pixels({{0, 0}, {w - 2, 3}}), (std::vector{grey, grey}));
    EXPECT_NE(pixels({{w / 2, h / 2}})[0], orange);
}

TEST_F(LookControls, SplitToningHandlesStopAtTheEndsAndPushedValuesStayQuiet)
{
    // Declared before the control that is given it, and so destroyed after it.
    const WindowSessionLink noWindow;
    SplitToning toning(noWindow, OVThreadPool::Instance());
    toning.resize(240, 120);
    ASSERT_TRUE(ShowActive(toning));
    Reports reports(toning);
    const auto handles = toning.findChildren<InkHandle*>();
    ASSERT_EQ(handles.size(), 2);

    toning.SetValueWithKey(Key::Ink2Position, 30);
    toning.SetValueWithKey(Key::Ink2Color, "RGB: 0 0 255 ");
    toning.SetValueWithKey(Key::Contrast, 5);
    EXPECT_TRUE(reports.values.empty());
    const int middle = handles[1]->x() + handles[1]->width() / 2;
    // The positions 0 to 100 are spread over the width less 10 pixels at each end. At a width of
    // 240, position 30 puts the handle's middle at 10 + 30 x 220 / 100 = 76.
    EXPECT_EQ(middle, 10 + 30 * (toning.width() - 20) / 100);

    // Only the pressed ink's colour and strength show.
    const auto strengths = toning.findChildren<SliderControl*>();
    QTest::mouseClick(handles[1], Qt::LeftButton);
    EXPECT_TRUE(strengths[1]->isVisible());
    EXPECT_FALSE(strengths[0]->isVisible());
    EXPECT_TRUE(reports.values.empty());
    // A plain click on a handle closes a step although no value was reported, so the drag below
    // brings the count to 2.
    EXPECT_EQ(reports.undoSteps, 1);

    // The handle moves at once, and the position follows from a timer, after the move.
    const QPoint grip = handles[0]->rect().center();
    QTest::mousePress(handles[0], Qt::LeftButton, {}, grip);
    // Far past the left end: the handle stops with its middle at 10, which is position 0.
    DragTo(handles[0], grip - QPoint(500, 0));
    EXPECT_EQ(handles[0]->x() + handles[0]->width() / 2, 10);
    // Must be checked before events are processed again, as the timer would then report the
    // position.
    EXPECT_FALSE(reports.Last(Key::Ink1Position).isValid());
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports.Last(Key::Ink1Position) == 0; }));
    // A release before the timer has run reports the last position before it closes the step.
    DragTo(handles[0], grip + QPoint(500, 0));
    QVariant positionAtTheStep;
    // Reads the last reported position at the moment the step is closed. A position reported only
    // after the step would leave the old 0 here.
    QObject::connect(&toning, &ParameterControl::AddUndoStep, &toning,
                     [&] { positionAtTheStep = reports.Last(Key::Ink1Position); });
    QTest::mouseRelease(handles[0], Qt::LeftButton, {}, grip + QPoint(500, 0));
    EXPECT_EQ(positionAtTheStep, 100);
    EXPECT_EQ(reports.undoSteps, 2);
    // The drag of one handle says nothing about the other ink.
    EXPECT_FALSE(reports.Last(Key::Ink2Position).isValid());
}

TEST_F(LookControls, SplitToningHandlesAreCutToTheirOutlineAndStayPutWhenTheWidthChanges)
{
    const WindowSessionLink noWindow;
    SplitToning toning(noWindow, OVThreadPool::Instance());
    toning.resize(240, 120);
    toning.SetValueWithKey(Key::Ink1Position, 50);
    toning.SetValueWithKey(Key::Ink2Position, 90);
    toning.SetValueWithKey(Key::Ink1Color, "RGB: 255 0 0 ");
    ASSERT_TRUE(ShowActive(toning));
    auto* handle = toning.findChildren<InkHandle*>()[0];
    auto* bar = handle->parentWidget();
    const QPoint placed = handle->pos();
    EXPECT_EQ(placed.x() + handle->width() / 2, 10 + 50 * (bar->width() - 20) / 100);

    // A press beside the outline, inside the handle's rectangle, is the bar's.
    EXPECT_EQ(bar->childAt(handle->geometry().center()), handle);
    // The handle's top left corner lies in its rectangle but outside its mask, and childAt
    // respects the mask.
    EXPECT_NE(bar->childAt(placed), handle);
    EXPECT_EQ(handle->grab().toImage().pixel(handle->rect().center()), qRgb(255, 0, 0));

    toning.resize(400, 120);
    // The layout passes the new width on through events, so the bar has to be waited for before
    // the handle's place means anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->width() > 300; }));
    QApplication::processEvents();
    EXPECT_EQ(handle->pos(), placed);
    // The same position pushed again places the handle anew for the present width: 10 + 50 x 220 /
    // 100 = 120 on a bar 240 wide, 200 on one 400 wide.
    toning.SetValueWithKey(Key::Ink1Position, 50);
    EXPECT_EQ(handle->x() + handle->width() / 2, 10 + 50 * (bar->width() - 20) / 100);
}

TEST_F(LookControls, ToolButtonsCheckTheValueThatTheyStandFor)
{
    ToolButtonControl mode(Key::FilterMode);
    mode.AddButton(1, "One", {});
    mode.AddButton(2, "Two", {});
    Reports reports(mode);
    const auto buttons = mode.findChildren<QToolButton*>();

    mode.SetValueWithKey(Key::FilterMode, 2);
    EXPECT_TRUE(buttons[1]->isChecked());
    // No button stands for 7, so the one checked before must be released as well; leaving it
    // checked would show a value that is not set.
    mode.SetValueWithKey(Key::FilterMode, 7);
    EXPECT_FALSE(buttons[0]->isChecked() || buttons[1]->isChecked());
    EXPECT_TRUE(reports.values.empty());

    for (int press = 1; press <= 2; ++press) {
        // The second click meets a button that is already checked. It must not switch it off, and
        // it reports and closes a step just as the first did.
        buttons[0]->click();
        EXPECT_TRUE(buttons[0]->isChecked());
        EXPECT_EQ(reports.values.size(), std::size_t(press));
        EXPECT_EQ(reports.undoSteps, press);
    }
    EXPECT_EQ(reports.Last(Key::FilterMode), 1);
}

} // namespace
