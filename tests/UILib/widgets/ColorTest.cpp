/*
 * Drives a ColorControl as a user would, through its menu, its dialog and the eyedropper, and
 * checks the colour it reports. Pick sets a starting colour, works in the dialog and returns the
 * log of values and undo steps; Choose clicks a menu entry and leaves the log for the test to
 * read. Reading the log empties it, so an expectation covers only what happened since the last
 * read. Several tests also look into the preferences, where the history and the chosen component
 * are kept.
 */
#include "ControlTest.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/Preferences.h"
#include "UILib/widgets/color/ColorControl.h"
#include "UILib/widgets/color/ColorControlSwatch.h"
#include "UILib/widgets/color/ColorHistory.h"
#include "UILib/widgets/color/Eyedropper.h"
#include "UILib/widgets/color/OVColorLuminancePicker.h"
#include "UILib/widgets/color/OVColorPicker.h"
#include "UILib/widgets/color/OVColorShowLabel.h"
#include "look/filter/VelumineFilter.h"
#include "support/FakeHostAdapter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

// The base class is built first, so its window exists when the control is added to it. The facade
// stands before the control because members are initialised in order: the filter factory is set
// and the filter made before the ColorControl's constructor runs.
class ColorTest : public ControlTest {
protected:
    // Positions in the dialog's list of spin boxes, in the order findChildren gives them. Red and
    // Brightness also index the radio buttons. The four inks have boxes only while the host is a
    // plug-in; without one the list ends after Blue.
    enum Field { Hue, Saturation, Brightness, Red, Green, Blue, Cyan, Magenta, Yellow, Black };

    /// What the control reports after `user` has worked in its dialog and left it with `key`.
    QString Pick(const std::function<void(QWidget&)>& user, Qt::Key key = Qt::Key_Return)
    {
        // Each pick starts from 10 20 30, so a channel the user leaves alone keeps its old number
        // in the result.
        control->SetValueWithKey(kKey, "RGB: 10 20 30 ");
        // Queued before the click, since the log is read right after it: by then the dialog must
        // have been opened, used and closed.
        InNextDialog([&](QWidget& dialog) {
            user(dialog);
            QTest::keyClick(&dialog, key);
        });
        QTest::mouseClick(control->findChild<ColorControlSwatch*>(), Qt::LeftButton);
        return Reports();
    }

    static void Type(QWidget& dialog, Field field, const QString& text)
    {
        QSpinBox* box = dialog.findChildren<QSpinBox*>().at(field);
        // With the old number selected, the typed text replaces it instead of being inserted into
        // it.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    /// Opens the menu by a press on its button, as the user does, and clicks the entry.
    void Choose(const QString& entry)
    {
        // The press may not return while the menu is open, so the click on the entry is arranged
        // beforehand. The timer looks every 10 ms until a menu is the active popup.
        auto* look = new QTimer;
        QObject::connect(look, &QTimer::timeout, [look, entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the click, so that events handled during it cannot start a second
            // round. Deletion is left to the event loop because the timer is still emitting its
            // signal here.
            look->stop();
            look->deleteLater();
            for (QAction* action : menu->actions()) {
                if (action->text() == entry)
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            }
        });
        look->start(10);
        QTest::mousePress(control->findChild<QToolButton*>("colorControlButton"), Qt::LeftButton);
    }

    OwnedGeneralFilter facade = [] {
        SetFilterFactory(CreateFilter);
        return MakeGeneralFilter();
    }();
    ColorControl* control = Show(new ColorControl(kKey, "Dye", {}, true));
};

TEST_F(ColorTest, OnlyPickedColoursEnterTheHistory)
{
    EXPECT_EQ(
        control->findChild<QToolButton*>("colorControlButton")->styleSheet(),
        "QToolButton#colorControlButton {padding-left:9px;padding-right:11px;padding-top:3px;padding-bottom:3px;}");
    Choose("History 5");
    EXPECT_EQ(Reports(), "RGB: 192 192 192 ,undo");
    EXPECT_EQ(Pick([](QWidget& dialog) { Type(dialog, Red, "200"); }), "RGB: 200 20 30 ,undo");
    Pick([](QWidget& dialog) { Type(dialog, Green, "99"); });
    // After the two picks the history has 10 99 30 at 0 and 200 20 30 at 1. Had Black entered it,
    // History 1 would give 10 99 30.
    Choose("Black");
    Choose("History 1");
    EXPECT_EQ(Reports(), "RGB: 0 0 0 ,undo,RGB: 200 20 30 ,undo");
    // The newest pick is still in front, so choosing an old entry does not move that entry forward
    // either.
    EXPECT_EQ(OpenPreferences().value("ColorHistory/0").toString(), "RGB: 10 99 30 ");
}

TEST_F(ColorTest, TheFieldAndTheStripShareOneColourAndOkKeepsTheComponent)
{
    const auto pickYellow = [](QWidget& dialog) {
        dialog.findChildren<QRadioButton*>().at(Red)->click();
        // The drag ends far outside the 302-pixel field, so the position has to be held at the
        // field's edge. Together with the click near the top of the strip this gives full red and
        // green and no blue.
        Drag(dialog.findChild<OVColorPicker*>(), {100, 100}, {900, 900});
        QTest::mouseClick(dialog.findChild<OVColorLuminancePicker*>(), Qt::LeftButton, {}, {5, 1});
    };
    // Escape is tried first, while no component has been stored yet; after an accepted pick the
    // check for an absent entry would prove nothing.
    EXPECT_EQ(Pick(pickYellow, Qt::Key_Escape), "");
    EXPECT_EQ(control->GetColor(), OVColor(10, 20, 30));
    EXPECT_FALSE(OpenPreferences().contains("Color Picker Component Id"));

    EXPECT_EQ(Pick(pickYellow), "RGB: 255 255 0 ,undo");
    EXPECT_EQ(OpenPreferences().value("Color Picker Component Id").toInt(), 3);
}

TEST_F(ColorTest, HexTextIsTakenAsTyped)
{
    // Short text is read as one number: 12 is hexadecimal 18 and lands in blue. In the second text
    // the z does not count, which leaves ff, 80 and A0, or 255, 128 and 160; upper and lower case
    // are equal.
    for (const auto& [typed, color] : {std::pair{"12", "RGB: 0 0 18 ,undo"}, {"ff80zA0", "RGB: 255 128 160 ,undo"}}) {
        const auto type = [text = typed](QWidget& dialog) {
            auto* hex = dialog.findChild<QLineEdit*>("hexField");
            // The field already holds its full eight characters, so without the selection there
            // would be no room for the typed ones.
            hex->selectAll();
            QTest::keyClicks(hex, text);
        };
        EXPECT_EQ(Pick(type), color);
    }
}

TEST_F(ColorTest, ADroppedColourIsTheResult)
{
    const auto drop = [](QWidget& dialog) {
        // The events keep only a pointer to the data, so it has to live until both have been sent.
        QMimeData data;
        data.setColorData(QColor(1, 2, 3));
        QDragEnterEvent enter({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QDropEvent dropped({5, 5}, Qt::CopyAction, &data, Qt::LeftButton, {});
        // Qt hands a drop to the widget that accepted the last drag enter; without this event the
        // drop would reach nobody.
        QApplication::sendEvent(dialog.findChild<OVColorShowLabel*>(), &enter);
        QApplication::sendEvent(dialog.findChild<OVColorShowLabel*>(), &dropped);
    };
    EXPECT_EQ(Pick(drop), "RGB: 1 2 3 ,undo");
}

TEST_F(ColorTest, InksAreOfferedToThePlugInOnly)
{
    Pick([](QWidget& dialog) { EXPECT_EQ(dialog.findChildren<QSpinBox*>().size(), 6); }, Qt::Key_Escape);

    const FakeHostAdapter host(HostKind::PlugIn);
    const auto halfCyan = [](QWidget& dialog) {
        // The other inks are cleared first, so that half cyan alone decides the colour: red falls
        // to about half of 255, while rounding may shift it by one.
        for (const Field ink : {Magenta, Yellow, Black})
            Type(dialog, ink, "0");
        Type(dialog, Cyan, "50");
        EXPECT_NEAR(dialog.findChildren<QSpinBox*>().at(Red)->value(), 128, 1);
    };
    // Inks are reported inverted, with 255 for no ink: 50 percent cyan gives 128 and the three
    // empty inks give 255. The form is CMYK because an ink was the last entry.
    EXPECT_EQ(Pick(halfCyan), "CMYK: 128 255 255 255 ,undo");

    const auto revert = [&](QWidget& dialog) {
        halfCyan(dialog);
        // A click at this place in the label brings back the starting colour, and with it the RGB
        // form.
        QTest::mouseClick(dialog.findChild<OVColorShowLabel*>(), Qt::LeftButton, {}, {30, 50});
    };
    EXPECT_EQ(Pick(revert), "RGB: 10 20 30 ,undo");
}

TEST_F(ColorTest, TheEyedropperPicksThePixelUnderTheRelease)
{
    QWidget target;
    target.setStyleSheet("background: #336699");
    target.setGeometry(500, 300, 50, 50);
    ASSERT_TRUE(ShowActive(target));
    // The window system paints in its own time, so the test waits until the colour is really on
    // the screen. The point (520, 320) is (20, 20) inside the target.
    ASSERT_TRUE(QTest::qWaitFor([] { return SampleScreenColor({520, 320}) == QColor(0x336699); }));
    EXPECT_EQ(SampleScreenColor({99999, 320}), Qt::black);

    Choose("Eyedropper");
    // Moving over the target already changes the control's colour, but nothing is reported before
    // the button is released.
    DragTo(&target, {20, 20});
    EXPECT_EQ(control->GetColor(), OVColor(0x33, 0x66, 0x99));
    EXPECT_EQ(Reports(), "");
    QTest::mouseClick(&target, Qt::LeftButton);
    // The second click has to find the eyedropper finished; a colour reported twice would show in
    // the log below.
    QTest::mouseClick(&target, Qt::LeftButton);
    EXPECT_EQ(Reports(), "RGB: 51 102 153 ,undo");
    EXPECT_EQ(ColorHistory::GetColor(0), control->GetColor());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ColorTest, TheDialogIsAFixedSizeFrameAroundASquareFieldAndTheNumberFields)
{
    Pick(
        [](QWidget& dialog) {
            EXPECT_TRUE(dialog.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
            EXPECT_EQ(dialog.windowTitle(), "Select Color");
            QLayout* top = dialog.layout();
            EXPECT_EQ(top->contentsMargins(), QMargins(10, 5, 10, 10));
            EXPECT_EQ(top->sizeConstraint(), QLayout::SetFixedSize);
            const QRect field = dialog.findChild<OVColorPicker*>()->geometry();
            const QRect strip = dialog.findChild<OVColorLuminancePicker*>()->geometry();
            EXPECT_EQ(field.x(), 10 + top->spacing() / 2);
            EXPECT_EQ(field.size(), QSize(302, 302));
            EXPECT_EQ(strip.size(), QSize(30, 300));
            EXPECT_NEAR(strip.center().y(), field.center().y(), 1);

            auto* grid = dialog.findChild<QGridLayout*>();
            // A failed assertion leaves only this lambda. Pick still sends its key afterwards, so
            // the dialog closes and the test does not hang.
            ASSERT_TRUE(grid);
            const int spacing = grid->spacing();
            EXPECT_EQ(grid->contentsMargins(), QMargins(spacing, spacing, spacing, spacing));
            EXPECT_EQ(grid->columnMinimumWidth(4), 30);
            const auto cell = [grid](int row, int column) { return grid->itemAtPosition(row, column); };
            // Row 4 is left out, as it separates the two groups. "B:" stands for brightness in row
            // 3 and for blue in row 7.
            const std::pair<int, const char*> names[] = {{1, "H:"}, {2, "S:"}, {3, "B:"},
                                                         {5, "R:"}, {6, "G:"}, {7, "B:"}};
            for (const auto& [row, name] : names) {
                EXPECT_EQ(qobject_cast<QLabel*>(cell(row, 1)->widget())->text(), name);
                EXPECT_EQ(cell(row, 1)->alignment(), Qt::AlignLeft | Qt::AlignVCenter) << name;
                EXPECT_TRUE(qobject_cast<QRadioButton*>(cell(row, 0)->widget())) << name;
            }
            EXPECT_EQ(cell(1, 0)->alignment(), Qt::AlignRight);
            EXPECT_EQ(qobject_cast<QLabel*>(cell(1, 3)->widget())->text(), QString(QChar(0xB0)));
            EXPECT_EQ(qobject_cast<QLabel*>(cell(8, 0)->widget())->text(), "#");
            EXPECT_EQ(cell(8, 0)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            EXPECT_TRUE(dialog.findChildren<QRadioButton*>().at(Brightness)->isChecked());

            auto* hex = dialog.findChild<QLineEdit*>("hexField");
            EXPECT_EQ(cell(8, 1)->widget(), hex);
            EXPECT_EQ(hex->maximumWidth(), 78);
            EXPECT_EQ(hex->width(), 78);
            EXPECT_EQ(hex->maxLength(), 8);
            EXPECT_EQ(hex->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
            // The starting colour 10 20 30 in hexadecimal. Three pairs and two spaces make exactly
            // the eight characters allowed.
            EXPECT_EQ(hex->text(), "0a 14 1e");
        },
        Qt::Key_Escape);
}

TEST_F(ColorTest, AHexTextThatDoesNotReadLeavesTheFieldsAsTheyAre)
{
    const FakeHostAdapter host(HostKind::PlugIn);
    const auto clearHex = [](QWidget& dialog) {
        for (const Field ink : {Cyan, Magenta, Yellow, Black})
            Type(dialog, ink, "50");
        const int red = dialog.findChildren<QSpinBox*>().at(Red)->value();
        auto* hex = dialog.findChild<QLineEdit*>("hexField");
        hex->selectAll();
        // An empty text is no colour. Were it read as black, the inks and red would change.
        QTest::keyClick(hex, Qt::Key_Delete);
        for (const Field ink : {Cyan, Magenta, Yellow, Black})
            EXPECT_EQ(dialog.findChildren<QSpinBox*>().at(ink)->value(), 50) << ink;
        EXPECT_EQ(dialog.findChildren<QSpinBox*>().at(Red)->value(), red);
    };
    // The inks are no longer the last entry, so the result is the colour they gave, as RGB.
    const QString result = Pick(clearHex);
    EXPECT_TRUE(result.startsWith("RGB: ")) << result.toStdString();
}

TEST_F(ColorTest, AStoredComponentOfNoKindChecksNoButtonPaintsBlackAndIsStoredAgain)
{
    OpenPreferences().setValue("Color Picker Component Id", 9);
    const auto look = [](QWidget& dialog) {
        for (const QRadioButton* radio : dialog.findChildren<QRadioButton*>())
            EXPECT_FALSE(radio->isChecked());
        const QImage field = dialog.findChild<OVColorPicker*>()->grab().toImage();
        const QImage strip = dialog.findChild<OVColorLuminancePicker*>()->grab().toImage();
        EXPECT_EQ(field.pixelColor(150, 150), QColor(Qt::black));
        EXPECT_EQ(strip.pixelColor(10, 150), QColor(Qt::black));
        // The marker sits at the top left.
        int lightest = 0;
        // The marker's exact column is left open: one light pixel among these five is enough,
        // since the black field has a lightness of 0.
        for (int x = 5; x <= 9; ++x)
            lightest = std::max(lightest, field.pixelColor(x, 1).lightness());
        EXPECT_GT(lightest, 150);
    };
    // Accepting the untouched dialog still reports the starting colour and closes an undo step.
    EXPECT_EQ(Pick(look), "RGB: 10 20 30 ,undo");
    EXPECT_EQ(OpenPreferences().value("Color Picker Component Id").toInt(), 9);
}
