/*
 * Checks the smaller widgets one by one: switches, lists, the seed field, dials, the spin box, the
 * search field, the about box and the image selector. Most tests put a control into the shared
 * window, act on it with synthetic events and compare the log of reports. A value pushed with
 * SetValueWithKey stands for a change from the program and leaves no entry, while the user's input
 * adds the value and, when the gesture ends, "undo". Reading the log empties it, so the order of
 * actions and reads matters.
 */
#include "ControlTest.h"
#include "UILib/widgets/controls/BaseImageSelector.h"
#include "UILib/widgets/controls/CheckboxControl.h"
#include "UILib/widgets/controls/ListBoxControl.h"
#include "UILib/widgets/controls/RandomSeedControl.h"
#include "UILib/widgets/controls/RotationControl.h"
#include "UILib/widgets/dialogs/AboutBox.h"
#include "UILib/widgets/inputs/LineEditWithButton.h"
#include "UILib/widgets/inputs/SliderEditBox.h"
#include "UILib/widgets/inputs/SpinBoxes.h"
#include "ovlib/image/OVImageBuffer.h"
#include "support/FakeWindowSession.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>

TEST_F(ControlTest, ACheckBoxClosesAStepOnAClickButNotOnAReset)
{
    RegisterDefault(kKey, false);
    auto* control = Show(new CheckboxControl(kKey, "Grain", "Enable grain"));
    control->SetEnableDisableToolTip(true);
    // The point lies on the box itself. A check box ignores clicks on the blank space beside its
    // label, where the centre of a stretched one may fall.
    QTest::mouseClick(control->findChild<QCheckBox*>(), Qt::LeftButton, {}, {8, 8});
    EXPECT_EQ(Reports(), "true,undo");
    EXPECT_EQ(control->toolTip(), "Disable grain");
    // The reset takes the default registered above. It reports the value without "undo", so
    // whoever resets has to close the step.
    control->setToDefault();
    EXPECT_EQ(Reports(), "false");
    EXPECT_EQ(control->toolTip(), "Enable grain");
}

TEST_F(ControlTest, AnIconSwitchTakesItsSizeFromTheStyleSheetAsAnyButtonOfItsName)
{
    // A picture of unusual shape: if the icon size were taken from it, the button would not match
    // the plain one below.
    QPixmap wide(40, 10);
    wide.fill(Qt::white);
    auto* control = Show(new CheckboxControl(kKey, QIcon(wide), "Enable grain"));
    auto* button = control->findChild<QToolButton*>("ToolButtonCheckbox");
    QToolButton plain;
    plain.setObjectName("ToolButtonCheckbox");
    // The plain button is never shown, and a style sheet takes effect only when a widget is
    // polished, so this is asked for here.
    plain.ensurePolished();
    EXPECT_EQ(button->iconSize(), plain.iconSize());
    EXPECT_EQ(button->contentsMargins(), QMargins());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Reports(), "true,undo");
}

TEST_F(ControlTest, AListBoxReportsValuesNotPositions)
{
    auto* control = new ListBoxControl(kKey, "Format", "The film's size");
    control->AddItem(135, "135");
    control->AddItem(120, "120");
    auto* combo = Show(control)->findChild<QComboBox*>();
    // The help is the label's and the list's, and the list takes the focus as any list does.
    EXPECT_EQ(control->findChild<QLabel*>()->toolTip(), "The film's size");
    EXPECT_EQ(combo->toolTip(), "The film's size");
    EXPECT_EQ(control->toolTip(), "");
    EXPECT_EQ(combo->focusPolicy(), QComboBox().focusPolicy());

    // Left to itself, a combo box uses a typed character to jump to an entry that starts with it.
    // Here the digit has to reach the window, which writes it down, while the Down key stays with
    // the list.
    QTest::keyClick(combo, '1');
    EXPECT_FALSE(TurnWheel(combo, -120));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(Reports(), "120,undo");
    EXPECT_EQ(window.keys, QList<int>{Qt::Key_1});

    // A value that is not in the list selects the first entry, here moving from position 1 back to
    // 0, and is not reported.
    control->SetValueWithKey(kKey, 999);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(Reports(), "");
}

TEST_F(ControlTest, ASeedIsReportedWhenItDiffersFromTheParameter)
{
    FakeWindowSession session(sessions);
    session.parameters.SetValue(kKey, 42);
    auto* control = Show(new RandomSeedControl(sessions, kKey));
    auto* edit = control->findChild<QLineEdit*>();
    EXPECT_EQ(edit->contentsMargins(), QMargins(0, 3, 0, 0));
    // The field keeps the text as typed.
    const struct {
        const char* typed;
        const char* reported;
    } cases[] = {{"42", ""}, {"077", "77,undo"}, {"", "0,undo"}};
    // The parameter stays at 42, as nothing here writes the reports back. So 42 is no change, 077
    // is read as decimal 77 despite its leading zero, and an empty field counts as 0.
    for (const auto& [typed, reported] : cases) {
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, typed);
        // Leaving the field is what commits the text; typing alone reports nothing.
        edit->clearFocus();
        EXPECT_EQ(Reports(), reported) << typed;
        EXPECT_EQ(edit->text(), typed);
    }
    QTest::mouseClick(control->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_GT(edit->text().toInt(), 0);
    EXPECT_EQ(Reports(), edit->text() + ",undo");
}

TEST_F(ControlTest, TheDialFollowsThePointer)
{
    auto* control = Show(new RotationControl(kKey, "Angle", {}));
    auto* dial = control->findChild<RotationCanvas*>();
    // Angles run anticlockwise from the right, around a centre near (27, 27): the top is 90, the
    // left 180. The bottom and the right come out as 269 and 359, one short of the full quarter.
    // Only the direction counts, so a point outside the dial, such as x = -80, is as good as one
    // inside.
    QTest::mousePress(dial, Qt::LeftButton, {}, {27, 5});
    DragTo(dial, {-80, 27});
    DragTo(dial, {27, 50});
    QTest::mouseRelease(dial, Qt::LeftButton, {}, {50, 27});
    EXPECT_EQ(Reports(), "90,180,269,359,undo");

    // A pushed angle is wrapped into one turn: 400 becomes 40, and one step up makes it 41.
    control->SetValueWithKey(kKey, 400);
    QTest::keyClick(control->findChild<SliderEditBox*>(), Qt::Key_Up);
    EXPECT_EQ(Reports(), "41,undo");
}

TEST_F(ControlTest, TheDialIsDrawnLightAndGreyWhenItsControlIsDisabled)
{
    auto* control = Show(new RotationControl(kKey, "Angle", {}));
    EXPECT_EQ(control->minimumSize(), QSize(100, 60));
    // At 90 the knob sits at the top and leaves the circle's leftmost point free to be sampled.
    control->SetValueWithKey(kKey, 90);
    auto* dial = control->findChild<RotationCanvas*>();
    // The circle's leftmost point, under the middle of the pen; the knob's middle.
    const auto at = [&](QPoint point) { return dial->grab().toImage().pixelColor(point); };
    EXPECT_EQ(at({10, 27}), QColor("#e0e0e0"));
    EXPECT_EQ(at({27, 10}), QColor(Qt::black));
    control->setEnabled(false);
    EXPECT_EQ(at({10, 27}), QColor("#999999"));
}

TEST_F(ControlTest, TheQuarterDialRestsAtItsNearerEnd)
{
    auto* control = Show(new RotationControl(kKey, "Angle", {}, DialShape::Quarter));
    // Values outside the quarter go to the end that is nearer around the circle. From 300 it is 60
    // to 0 and 150 to 90, so it rests at 0; 225 is 135 away from both and goes to 90. A value
    // inside, such as 45, stays.
    for (const auto& [pushed, shown] : {std::pair{100, 90}, {225, 90}, {300, 0}, {45, 45}}) {
        control->SetValueWithKey(kKey, pushed);
        EXPECT_EQ(control->findChild<SliderEditBox*>()->IntValue(), shown);
    }
    EXPECT_EQ(Reports(), "");
}

TEST_F(ControlTest, ASpinBoxStepsByTenWithShiftAndPassesUndoOn)
{
    // Made as a child of the window, so that keys the box does not use travel on to the window's
    // list.
    auto* box = new DoubleSpinBox(&window);
    ASSERT_TRUE(ShowActive(window));
    const QSignalSpy finished(box, &QAbstractSpinBox::editingFinished);
    QTest::keyClick(box, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_FALSE(TurnWheel(box, 120));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->value(), 10);
    // Qt emits this signal by itself on Return or when the focus leaves; neither happens here, so
    // the key step has to raise it.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(window.keys.contains(Qt::Key_Z));
}

TEST_F(ControlTest, TheSearchFieldOffersToClearItsText)
{
    LineEditWithButton field;
    auto* button = field.findChild<QToolButton*>();
    EXPECT_EQ(button->focusPolicy(), QToolButton().focusPolicy()) << "Tab reaches it";
    QTest::keyClicks(&field, "sepia");
    EXPECT_FALSE(button->icon().isNull());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(field.text(), "");
    EXPECT_TRUE(button->icon().isNull());

    // At the right end, as its size hint measures it, one pixel above the middle.
    field.resize(200, 30);
    field.show();
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QSize hint = button->sizeHint();
    // The button and the padding take up the same strip, so text cannot run under the button. With
    // a frame of 1 and a hint of 20 by 20, for example, the button stands at x = 178 and the
    // padding is 22, the rest of the 200 pixels.
    EXPECT_EQ(button->pos(), QPoint(200 - 1 - frame - hint.width(), (30 - hint.height()) / 2 - 1));
    EXPECT_EQ(field.styleSheet(), QString("QLineEdit { padding-right: %1px; } ").arg(frame + hint.width() + 1));
}

TEST_F(ControlTest, OnlyALeftClickClosesTheAboutBox)
{
    AboutBox box(&window);
    EXPECT_EQ(box.windowFlags(), Qt::Window | Qt::FramelessWindowHint);
    EXPECT_EQ(box.styleSheet(), "QLabel { padding: 0 0 0 0; } QWidget { font-size:11pt; }");
    ASSERT_TRUE(ShowActive(box));
    // Sent to the native window and not to the box, so the click goes to whatever child lies under
    // the pointer, as a real one does.
    QTest::mouseClick(box.windowHandle(), Qt::RightButton);
    EXPECT_TRUE(box.isVisible());
    QTest::mouseClick(box.windowHandle(), Qt::LeftButton);
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

namespace {

// A selector whose images can be told apart by one number: each is a single pixel holding its own
// name as a float. The names -1 and 2 lie outside the range from 0 to 1 and show how such values
// are clamped.
struct GreySelector : BaseImageSelector {
    explicit GreySelector(const WindowSessionLink& session)
        : BaseImageSelector(session, kKey, {}, {}, {60, 60}, nullptr)
    {}
    QStringList GetImageNames() const override { return {"-1", "0.5", "2"}; }
    QString GetDisplayName(const QString& name) const override { return name; }
    QString GetShortName(const QString& name) const override { return name; }
    bool GetBoolOption() const override { return false; }
    std::shared_ptr<OVImageBuffer> GetSharedResource() const override { return nullptr; }
    QString GetCollectionName() const override { return {}; }
    std::shared_ptr<OVImageBuffer> GetImage(const QString& name) const override
    {
        // The bounds start at (3, 3) and not at the origin, while the test reads the icon at (0,
        // 0); the conversion has to take the offset into account.
        auto image = std::make_shared<OVImageBuffer>(PixelOrganization::Data(), IntRect(3, 3, 4, 4), 4);
        *image->At<float>(3, 3) = name.toFloat();
        return image;
    }
};

/// One that lists its names in the other way a subclass may.
struct ListingSelector : GreySelector {
    using GreySelector::GreySelector;
    QStringList GetImageNames() const override { return {}; }
    QStringList GetImageList() const override { return {"1", "0"}; }
};

} // namespace

TEST_F(ControlTest, TheImageSelectorStepsWithoutWrapping)
{
    FakeWindowSession session(sessions);
    auto* selector = Show(new GreySelector(sessions));
    auto* next = selector->findChildren<QToolButton*>().last();
    // The alphas belong to -1, 0.5 and 2: below 0 is held at 0, half of 255 is cut to 127, and
    // above 1 is held at 255. The fourth click finds the button disabled at the last image and
    // changes nothing.
    for (const int alpha : {0, 127, 255, 255}) {
        QTest::mouseClick(next, Qt::LeftButton);
        const QIcon icon = selector->findChild<QPushButton*>()->icon();
        EXPECT_EQ(icon.pixmap(1).toImage().pixelColor(0, 0).alpha(), alpha);
    }
    // The first step, onto -1, is not in the log. The two later ones are only reported; the
    // parameter keeps the first name.
    EXPECT_EQ(Reports(), "0.5,undo,2,undo");
    EXPECT_EQ(GetParamText(session.parameters, kKey), "-1");
    EXPECT_FALSE(next->isEnabled());

    // A name that is not in the list leaves the current image as it is.
    selector->SetValueWithKey(kKey, "unlisted");
    EXPECT_EQ(selector->GetCurrentImage(), "2");
}

TEST_F(ControlTest, TheImageSelectorShowsAPlaceholderAndTakesNamesFromItsListOrItsSignal)
{
    auto* selector = Show(new ListingSelector(sessions));
    const QIcon placeholder = selector->findChild<QPushButton*>()->icon();
    ASSERT_FALSE(placeholder.isNull());
    EXPECT_EQ(placeholder.availableSizes(), QList<QSize>{QSize(60, 60)});
    EXPECT_EQ(placeholder.pixmap(60).toImage().pixelColor(30, 30).alpha(), 0);

    // The column's spacing is the layout's own, and the arrows are only kept low; none carries a name for the sheet.
    const QLayout* column = selector->layout()->itemAt(0)->layout();
    EXPECT_EQ(column->spacing(), selector->layout()->spacing());
    for (const QToolButton* arrow : selector->findChildren<QToolButton*>()) {
        EXPECT_EQ(arrow->maximumHeight(), 15);
        EXPECT_EQ(arrow->minimumWidth(), 0);
        EXPECT_EQ(arrow->maximumWidth(), QWIDGETSIZE_MAX);
        EXPECT_EQ(arrow->objectName(), "");
    }
    EXPECT_EQ(selector->findChild<QPushButton*>()->objectName(), "");

    // The step onto the first image is not reported, so the log below holds only the name sent by
    // the signal. The name 0.5 is not in this list and is ignored.
    selector->MoveToNext();
    EXPECT_EQ(selector->GetCurrentImage(), "1");
    emit selector->ImageSelected("0");
    emit selector->ImageSelected("0.5");
    EXPECT_EQ(selector->GetCurrentImage(), "0");
    EXPECT_EQ(Reports(), "0,undo");

    selector->SelectionChangedOnList(nullptr);
    EXPECT_EQ(Reports(), "");
}

TEST_F(ControlTest, PickingAnotherImageInTheGridClosesIt)
{
    auto* selector = Show(new GreySelector(sessions));
    selector->SetValueWithKey(kKey, "0.5");
    Reports();
    InNextDialog([](QWidget& dialog) {
        auto* list = dialog.findChild<QListWidget*>();
        EXPECT_EQ(list->minimumSize(), QSize(267, 368));
        EXPECT_EQ(list->movement(), QListView::Snap);
        for (int row = 0; row < list->count(); ++row)
            EXPECT_EQ(list->item(row)->toolTip(), "") << row;
        // Row 1 is the current image, and clicking it leaves the dialog open, as the visibility
        // check on the second pass shows. Row 2 is another image; it is reported and closes the
        // dialog.
        for (const int row : {1, 2}) {
            EXPECT_TRUE(dialog.isVisible());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        }
    });
    QTest::mouseClick(selector->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_EQ(Reports(), "2,undo");
}
