/*
 * Tests the slider controls from their number scale up to the whole widget with its slider and
 * number box. SliderScale turns values into slider positions and back, and the controls are then
 * driven by pushes, the mouse, keys and typed text. The fixture makes no control by itself: a test
 * first calls Use, UseInt or UseReal, which sets the three pointers and empties the log. Typed
 * text is committed only when the box loses the focus, so tests clear the focus before they read
 * the log.
 */
#include "UILib/widgets/controls/SliderControl.h"

#include "ControlTest.h"
#include "UILib/widgets/inputs/CustomSlider.h"
#include "UILib/widgets/inputs/SliderEditBox.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QShortcut>

TEST(SliderScaleTest, MapsBothWaysThroughTheMidPoint)
{
    // A scale holds the value range, the position range, the share of the track where the mid
    // value sits, that value, and whether it works in whole numbers. With 0.7 and 50, the value 25
    // lies halfway to position 70, at 35, and 75 halfway between 70 and 100, at 85. A share of 0
    // means one straight segment. The last row is an empty range, which must not divide by zero.
    const struct {
        SliderScale scale;
        double value;
        int position;
    } cases[] = {
        {{0, 100, 0, 100, 0.7, 50, true}, 25, 35},
        {{0, 100, 0, 100, 0.7, 50, true}, 75, 85},
        {{1, 1.5, 0, 1000, 0.8, 1.1}, 1.1, 800},
        {{1, 1.5, 0, 1000, 0.8, 1.1}, 1.3, 900},
        // Shares of the segment that come out whole: scaling first would give 719 and 844.
        {{1, 1.5, 0, 1000, 0.8, 1.1}, 1.09, 720},
        {{1, 1.5, 0, 1000, 0.8, 1.1}, 1.19, 845},
        {{0, 100, 0, 100, 0, 0, true}, 29, 29},
        {{0, 100, 0, 100, 0, 0, true}, 57, 57},
        // The mid position is 28.999... on the way there and 28 on the way back.
        {{0, 100, 0, 100, 0.29, 50, true}, 50, 28},
        {{0, 100, 0, 100, 0.29, 50, true}, 0, 0},
        {{-100, 100, -100, 100, 0, 0, true}, -43, -43},
        {{-100, 100, -100, 100, 0, 0, true}, -45, -45},
        {{-3, 3, 0, 1000}, 0.498, 583},
        {{5, 5, 5, 5, 0, 0, true}, 5, 5},
    };
    for (const auto& [scale, value, position] : cases) {
        EXPECT_EQ(scale.ValueToPosition(value), position) << value;
        EXPECT_NEAR(scale.PositionToValue(position), value, 1e-9);
    }
    const SliderScale real{-3, 3, 0, 1000};
    // Kept out of the table because it does not survive the way back: 583.33 is cut to 583, which
    // stands for 0.498. Values beyond the range stop at its end, and one that is not a number goes
    // to the middle.
    EXPECT_EQ(real.ValueToPosition(0.5), 583);
    EXPECT_EQ(real.ValueToPosition(99), 1000);
    EXPECT_EQ(real.ValueToPosition(qQNaN()), 500);
}

class SliderControlTest : public ControlTest {
protected:
    // May be called several times in one test; the pointers then lead to the newest control, while
    // the older ones stay in the window.
    void Use(SliderControl* newControl)
    {
        window.resize(600, 50);
        control = Show(newControl);
        slider = control->findChild<CustomSlider*>();
        box = control->findChild<SliderEditBox*>();
        // The focus goes first, so that anything the box commits on losing it is thrown away with
        // the rest of the log.
        box->clearFocus();
        Reports();
    }
    void UseInt() { Use(new IntSliderControl(kKey, "Amount", {}, -100, 100, 60)); }
    void UseReal() { Use(new DoubleSliderControl(kKey, "Exposure", {}, 60, -3, 3, 0.1)); }

    void Type(const QString& text)
    {
        box->setFocus();
        // Delete has to clear the whole old text, which works because the box selects it on
        // receiving the focus. The new text stays uncommitted until the caller takes the focus
        // away.
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    SliderControl* control = nullptr;
    CustomSlider* slider = nullptr;
    SliderEditBox* box = nullptr;
};

TEST_F(SliderControlTest, PushesAndTheWheelReportNothing)
{
    UseReal();
    control->SetValueWithKey(kKey, 0.5);
    // Meant for another key, so the control has to ignore it and still show 0.50.
    control->SetValueWithKey(kOtherKey, 2.0);
    EXPECT_FALSE(TurnWheel(slider, 120));
    EXPECT_EQ(box->text(), "0.50");
    EXPECT_EQ(slider->value(), 583);
    const std::pair<double, const char*> shown[] = {{-0.004, "-0.00"}, {0.004, "0.00"}, {-0.006, "-0.01"}};
    for (const auto& [value, text] : shown) {
        control->SetValueWithKey(kKey, value);
        EXPECT_EQ(box->text(), text) << value;
    }
    EXPECT_EQ(Reports(), "");
}

TEST_F(SliderControlTest, APushedValueSitsOnThePositionOfItsForm)
{
    // The real slider has its mid value 1.1 at 0.8 of 1000 positions: 1.3 is halfway from 1.1 to
    // 1.5 and so sits halfway from 800 to 1000.
    const struct {
        bool isInteger;
        double value;
        int position;
    } cases[] = {{true, 29, 29}, {true, 57, 57}, {false, 1.09, 720}, {false, 1.19, 845}, {false, 1.3, 900}};
    for (const auto& [isInteger, value, position] : cases) {
        Use(isInteger ? static_cast<SliderControl*>(new IntSliderControl(kKey, "Amount", {}, 0, 100, 60))
                      : new DoubleSliderControl(kKey, "Zoom", {}, 60, 1, 1.5, 0.8, 1.1, 0.1));
        control->SetValueWithKey(kKey, value);
        EXPECT_EQ(slider->value(), position) << value;
    }
}

TEST_F(SliderControlTest, APressJumpsAndADragReportsEveryPosition)
{
    UseInt();
    // Pressing the track away from the handle moves the handle there at once, here to the left
    // end. The drag then goes 50 pixels past the right end and is held at 100.
    QTest::mousePress(slider, Qt::LeftButton, {}, {2, 3});
    EXPECT_EQ(Reports(), "-100");
    DragTo(slider, {slider->width() + 50, 3});
    QTest::mouseRelease(slider, Qt::LeftButton);
    EXPECT_EQ(Reports(), "100,undo");
    EXPECT_EQ(box->text(), "100");
}

TEST_F(SliderControlTest, TheNumberBoxIsAtMostAsWideAsItsLargestNumber)
{
    // Measured as a line of text, which at some sizes (the large group's) is a pixel wider than the advance.
    for (const int group : {2, 1, 0}) {
        // Set before the control is made, so that each new box is measured with the font of its
        // group.
        SetUIFontSizeGroup(group);
        UseReal();
        EXPECT_EQ(box->maximumWidth(),
                  QFontMetrics(UIFont(FontRole::Normal)).size(Qt::TextSingleLine, " 999.99").width())
            << group;
        EXPECT_EQ(box->minimumWidth(), 0);
    }
}

TEST_F(SliderControlTest, ASymmetricSliderMarksItsCentreInBlack)
{
    UseInt();
    // Pushed to the end, so that the handle does not cover the centre where the pixels are read.
    control->SetValueWithKey(kKey, 100);
    const QImage symmetric = slider->grab().toImage();
    EXPECT_EQ(symmetric.pixel(slider->width() / 2, 3), qRgb(0, 0, 0));
    EXPECT_EQ(symmetric.pixel(slider->width() / 2, slider->height() / 2 - 5), qRgb(0, 0, 0));

    UseReal();
    control->SetValueWithKey(kKey, 3.0);
    // The real slider carries no black mark, although its values also run evenly from -3 to 3.
    EXPECT_NE(slider->grab().toImage().pixel(slider->width() / 2, 3), qRgb(0, 0, 0));
}

TEST_F(SliderControlTest, APushedValueMovesTheHandleAlsoDuringADrag)
{
    UseInt();
    QTest::mousePress(slider, Qt::LeftButton, {}, {2, 3});
    ASSERT_TRUE(slider->isSliderDown());
    control->SetValueWithKey(kKey, 40);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(box->text(), "40");
    QTest::mouseRelease(slider, Qt::LeftButton, {}, {2, 3});
}

TEST_F(SliderControlTest, OnlyAMoveOfMoreThanAFiftiethClosesAnUndoStep)
{
    UseReal();
    const auto closesStep = [this](int positions) {
        control->SetValueWithKey(kKey, 0.0);
        QTest::mousePress(slider, Qt::LeftButton);
        // The value 0 sits at position 500 of 1000. A fiftieth is 20 positions, so a move of 20
        // closes no step and one of 21 does.
        slider->setSliderPosition(500 + positions);
        QTest::mouseRelease(slider, Qt::LeftButton);
        return Reports().endsWith("undo");
    };
    EXPECT_FALSE(closesStep(20));
    EXPECT_TRUE(closesStep(21));
    control->SetAlwaysEndGesture(true);
    EXPECT_TRUE(closesStep(1));
}

TEST_F(SliderControlTest, ADoubleClickResets)
{
    // To the control's own default while its key has none registered (a key that no test registers)...
    Use(new IntSliderControl(FourCC{"Unrg"}, "Amount", {}, -100, 100, 60));
    control->SetDefaultValue(7);
    DoubleClick(control, {5, 5});
    EXPECT_EQ(Reports(), "7");

    // ...and to the registered one once it has.
    UseInt();
    // Registered after the control was made: the default is looked up at the time of the reset.
    RegisterDefault(kKey, 40);
    DoubleClick(slider, {2, 3});
    // On the slider the first click of the pair is an ordinary one, which jumps to the left end
    // and closes its own step before the second resets.
    EXPECT_EQ(Reports(), "-100,undo,40,undo");
}

TEST_F(SliderControlTest, ArrowKeysStepAndTheirReleaseClosesTheStep)
{
    UseInt();
    control->SetValueWithKey(kKey, 95);
    // Pressed without a release, so no step is closed between the two keys. With Shift a step is
    // ten: 94 goes to 104 and is held at 100.
    QTest::keyPress(control, Qt::Key_Left);
    QTest::keyClick(control, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Reports(), "94,100,undo");
    QTest::keyClick(box, Qt::Key_PageDown);
    EXPECT_EQ(Reports(), "90");
}

TEST_F(SliderControlTest, TypedTextIsCommittedOnLeaving)
{
    UseReal();
    const struct {
        // Text that is no number falls back to the old value, yet that value is reported. Nothing
        // is read in part: x7 does not give 7, and the comma is no decimal point. A number out of
        // range, such as -9, stops at the nearest end.
        const char *typed, *shown, *reported;
    } cases[] = {{"0.29", "0.29", "0.29"}, {"0.28", "0.28", ""},   {"", "0.28", "0.28"},   {"-", "0.28", "0.28"},
                 {"-9", "-3.00", "-3"},    {"x7", "0.28", "0.28"}, {"1,5", "0.28", "0.28"}};
    for (const auto& [typed, shown, reported] : cases) {
        control->SetValueWithKey(kKey, 0.28);
        Type(typed);
        // Return alone must not commit; the report comes with the loss of focus.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(Reports(), "") << typed;
        box->clearFocus();
        EXPECT_EQ(Reports(), reported) << typed;
        EXPECT_EQ(box->text(), shown);
    }
}

TEST_F(SliderControlTest, ARealValueWithinAHundredthOfTheLastIsTakenButNotReported)
{
    UseReal();
    control->SetValueWithKey(kKey, 0.504);
    EXPECT_EQ(box->text(), "0.50");
    // From 0.504 to 0.51 is only 0.006, so the box takes the new value but stays silent.
    Type("0.51");
    box->clearFocus();
    EXPECT_EQ(Reports(), "");
    EXPECT_EQ(box->text(), "0.51");
    EXPECT_DOUBLE_EQ(box->DoubleValue(), 0.51);
    Type("0.52");
    box->clearFocus();
    EXPECT_EQ(Reports(), "0.52");
}

TEST_F(SliderControlTest, TypingTheOldValueAfterAStepIsReported)
{
    UseInt();
    control->SetValueWithKey(kKey, 5);
    QTest::keyClick(box, Qt::Key_Up);
    // Compared with the stepped value 6 and not with the pushed 5; otherwise this entry would look
    // like no change.
    Type("5");
    box->clearFocus();
    EXPECT_EQ(Reports(), "6,5");
}

TEST_F(SliderControlTest, TheWindowKeepsItsKeys)
{
    UseInt();
    int undos = 0;
    QObject::connect(new QShortcut(QKeySequence("Ctrl+Z"), &window), &QShortcut::activated, [&] { ++undos; });
    Type("12");
    QTest::keyClicks(box, "z ");
    QTest::keyClick(control, '[');
    EXPECT_EQ(window.keys, (QList<int>{Qt::Key_Z, Qt::Key_Space, Qt::Key_BracketLeft}));
    // A line edit normally claims Ctrl+Z for its own text. Here the window's shortcut has to fire
    // and the typed text has to stay.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(box->text(), "12");
}

TEST_F(SliderControlTest, AnIntegerSliderTakesANewRange)
{
    RegisterDefault(kKey, 0);
    UseInt();
    // The new range makes the control report its registered default, 0.
    control->SetRange(false, -150, 150);
    EXPECT_EQ(Reports(), "0");
    // Outside the old range of -100 to 100, so it would have been held at 100 before.
    Type("149");
    box->clearFocus();
    EXPECT_EQ(Reports(), "149");
    EXPECT_DOUBLE_EQ(control->Value(), 149);
}
