/*
 * Tests a titled panel that can collapse, be switched off and reset the controls inside it. The
 * fixture builds one panel with all of this under kKey, and further panels are made where a test
 * needs a second one or other options. A collapse goes through the title button into the
 * preferences and the usage counters, from which a later panel of the same name takes its state.
 * Pushed values change the look without a report, while clicks on the switch are logged by the
 * base class.
 */
#include "UILib/widgets/controls/OVRollUpControl.h"

#include "ControlTest.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/controls/SliderControl.h"

#include <QBoxLayout>
#include <QToolButton>

class OVRollUpControlTest : public ControlTest {
protected:
    // Gives a new panel on each call, always with the same name and key, so a second one finds
    // what the first has stored.
    static OVRollUpControl* MakePanel()
    {
        return new OVRollUpControl("Basic", "Basic", nullptr,
                                   {.hasResetButton = true, .hasOnOffSwitch = true, .switchKey = kKey});
    }
    // Searches this fixture's panel only, not others shown beside it. Several buttons may share a
    // name; the first one found is returned.
    QToolButton* Button(const char* name) { return panel->findChild<QToolButton*>(name); }

    OVRollUpControl* panel = Show(MakePanel());
};

TEST_F(OVRollUpControlTest, RemembersThatItWasCollapsed)
{
    QTest::mouseClick(Button("RollUpButton"), Qt::LeftButton);
    EXPECT_FALSE(panel->GetContentWidget()->isVisible());
    EXPECT_EQ(OpenPreferences().value("FilterDialog/Velumine::Basic::visible").toString(), "false");
    // Exactly 1, because the base class clears the counters before each test.
    EXPECT_EQ(UsageCounters().value("Basic RollUp hidden"), 1);

    // Nobody clicks on this second panel: it starts collapsed only because the preference written
    // by the first says so.
    EXPECT_FALSE(Show(MakePanel())->GetContentWidget()->isVisible());
    EXPECT_EQ(UsageStates().value("Basic RollUp state"), "Off");
}

TEST_F(OVRollUpControlTest, TheContentFollowsTheSwitchFromTheFirstPush)
{
    // The title consists of more than one button with this name, so their sheets are joined and
    // compared as a whole.
    const auto titleSheets = [this] {
        QString sheets;
        for (const auto* button : panel->findChildren<QToolButton*>("RollUpButton"))
            sheets += button->styleSheet();
        return sheets;
    };
    const QString normal = titleSheets();
    const QString size = QString::number(UIFont(FontRole::Heading).pointSizeF());
    EXPECT_TRUE(normal.contains("* { font-size:" + size + "pt; border:none; background:transparent;}"))
        << qPrintable(normal);

    panel->SetValueWithKey(kKey, false);
    // Pushing the same value again must not switch the panel back on.
    panel->SetValueWithKey(kKey, false);
    EXPECT_FALSE(panel->GetContentWidget()->isEnabled());
    EXPECT_FALSE(Button("filterResetButton")->isEnabled());
    EXPECT_TRUE(titleSheets().contains("QToolButton { font-size:" + size +
                                       "pt;  color: gray; border:none; background: transparent }"
                                       "QToolButton QWidget { color: black;}"))
        << qPrintable(titleSheets());
    EXPECT_EQ(Reports(), "");

    // The switch has to work while the rest of the panel is disabled. Turning it on brings back
    // the very sheets from the start.
    QTest::mouseClick(Button("ToolButtonCheckbox"), Qt::LeftButton);
    EXPECT_EQ(Reports(), "true,undo");
    EXPECT_TRUE(panel->GetContentWidget()->isEnabled());
    EXPECT_EQ(titleSheets(), normal);
}

TEST_F(OVRollUpControlTest, ResetSparesTheSwitchAndExcludedControlsAndClosesNoStep)
{
    RegisterDefault(kKey, false);
    RegisterDefault(kOtherKey, 12);
    // The switch is set to the opposite of its default, so a reset that included it would add
    // "false" to the log.
    panel->SetValueWithKey(kKey, true);
    // Both sliders share a key and are connected to the log by Show before they move into the
    // panel. A reset of both would therefore give "12" twice.
    auto* included = Show(new IntSliderControl(kOtherKey, "A", {}, 0, 100, 20));
    auto* excluded = Show(new IntSliderControl(kOtherKey, "B", {}, 0, 100, 20));
    panel->AddWidget(included);
    panel->AddWidget(excluded);
    panel->ExcludeFromReset(excluded);
    // Empties the log, so that only what the reset itself reports is compared.
    Reports();

    QTest::mouseClick(Button("filterResetButton"), Qt::LeftButton);
    EXPECT_EQ(Reports(), "12");
    EXPECT_EQ(included->Value(), 12);
    EXPECT_EQ(UsageCounters().value("Basic reset"), 1);
}

TEST_F(OVRollUpControlTest, APanelThatCannotCollapseShowsItsContentAgainWithEachAddition)
{
    auto* fixed = Show(new OVRollUpControl("Fixed", "Fixed", nullptr, {.collapsible = false}));
    // Hidden by hand, as such a panel offers no way to collapse it; the next addition has to bring
    // the content back.
    fixed->GetContentWidget()->hide();
    fixed->AddWidget(new QWidget);
    EXPECT_TRUE(fixed->GetContentWidget()->isVisible());
    EXPECT_TRUE(fixed->IsExpanded());
}

TEST_F(OVRollUpControlTest, TheTitleRowAndTheContentKeepTheirOwnMarginsSheetsAndPlaces)
{
    EXPECT_EQ(panel->GetContentLayout()->contentsMargins(), QMargins());
    // Item 0 of the panel's layout is the title row and item 1 the content.
    EXPECT_EQ(panel->GetContentLayout()->spacing(), 2);
    // The content takes no more of the panel's height than the others.
    EXPECT_EQ(static_cast<QBoxLayout*>(panel->layout())->stretch(1), 0);

    const QString plain = "QToolButton#RollUpButton { border:none; background:transparent; }";
    for (const bool mirrored : {false, true}) {
        auto* turned = Show(new OVRollUpControl("Grain", "Grain", nullptr, {.mirrored = mirrored}));
        const QLayout* row = turned->layout()->itemAt(0)->layout();
        EXPECT_EQ(row->alignment(), mirrored ? Qt::AlignRight : Qt::Alignment());
        // Asserted before the items are used, since a layout returns null for a position past its
        // end.
        ASSERT_EQ(row->count(), 5);
        // The alignment belongs to the layout item and not to the widget, so the two are fetched
        // together.
        const auto placed = [&](int i) { return std::pair(row->itemAt(i)->widget(), row->itemAt(i)->alignment()); };

        const auto [arrow, arrowAlignment] = placed(0);
        EXPECT_EQ(arrowAlignment, Qt::AlignLeft);
        EXPECT_EQ(arrow->contentsMargins(), QMargins(0, 3, 0, 0));
        EXPECT_EQ(arrow->styleSheet(), plain);
        // The arrow's pictures are smaller than a button's icon; it keeps the button's own icon size.
        EXPECT_EQ(static_cast<QToolButton*>(arrow)->iconSize(), QToolButton().iconSize());

        // Of the parts checked here, only this one changes its side when the row is mirrored; the
        // arrow stays left and the tool bar right.
        EXPECT_EQ(placed(1).second, mirrored ? Qt::AlignRight : Qt::AlignLeft);

        const auto [filler, fillerAlignment] = placed(3);
        EXPECT_EQ(filler->sizePolicy(), QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred));
        EXPECT_EQ(filler->minimumWidth(), 1);
        EXPECT_EQ(filler->styleSheet(), plain);

        // Only the arrow is raised under the pointer; each button keeps a button's own focus.
        for (const int i : {0, 1, 3}) {
            // The cast is unchecked and relies on places 0, 1 and 3 holding tool buttons.
            const auto* button = static_cast<const QToolButton*>(placed(i).first);
            EXPECT_EQ(button->autoRaise(), i == 0) << i;
            EXPECT_EQ(button->focusPolicy(), QToolButton().focusPolicy()) << i;
        }

        const auto [toolBar, toolBarAlignment] = placed(4);
        EXPECT_EQ(toolBarAlignment, Qt::AlignRight);
        EXPECT_EQ(toolBar->contentsMargins(), QMargins());
        EXPECT_EQ(toolBar->styleSheet(), "QToolBar {spacing: 1px; border: 0px }");
        EXPECT_NE(toolBar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
}
