/*
 * Checks the main window's navigator: its zoom menu, the stored zoom level, the views between
 * which Z goes and the widths of its parts. The navigator cases call Start() before they look
 * anything up, because the lookups go through the window, and then compare the preview's scale
 * with the buttons' actions and the preference. The wheel test at the end builds a pane of its own
 * and needs no window.
 */
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/TabWidget.h"
#include "UILib/window/panes/NavigatorPanel.h"
#include "WindowTest.h"
#include "support/ProgramServices.h"

#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

namespace {

class NavigatorTest : public WindowTest {
protected:
    // Looked up anew at each call, so that it follows the present window when a test calls Start()
    // more than once.
    NavigatorPanel& Navigator() const { return *window->findChild<NavigatorPanel*>(); }

    /// The navigator's button that shows this action.
    QToolButton* ButtonOf(const QString& text) const
    {
        for (QToolButton* button : Navigator().findChildren<QToolButton*>("NavigatorZoomButton")) {
            // A hidden button does not count, even if its action has the right text; the caller
            // then gets null.
            if (button->defaultAction() && button->defaultAction()->text() == text && button->isVisible())
                return button;
        }
        return nullptr;
    }

    double Zoom() const { return Scene().Preview() ? Scene().Preview()->scale() : 0; }

    /// Five average characters of the normal font.
    static int FiveCharacters() { return 5 * QFontMetrics(UIFont(FontRole::Normal)).averageCharWidth(); }
};

} // namespace

TEST_F(NavigatorTest, TheZoomMenuHasItsTenLevelsAndTheButtonTheStoredOne)
{
    // An empty QVariant and 1.0, which is no level of the menu, both come out as 1:2, while 0.0625
    // + 1e-8 is near enough to 1/16 to be shown as 1:16.
    const struct {
        QVariant stored;
        const char* shown;
    } cases[] = {{{}, "1:2"}, {3.0, "3:1"}, {1.0, "1:2"}, {0.0625 + 1e-8, "1:16"}};
    for (const auto& [stored, shown] : cases) {
        OpenPreferences().setValue("FilterDialog/zoom_choice", stored);
        Start();
        QStringList texts;
        QList<double> levels;
        for (const QAction* entry : Navigator().ZoomMenu().actions()) {
            texts << entry->text();
            levels << entry->data().toDouble();
            EXPECT_TRUE(entry->isCheckable());
        }
        EXPECT_EQ(texts, QString("1:16 1:8 1:4 1:2 2:1 3:1 4:1 8:1 11:1 16:1").split(' '));
        // Exact comparison of doubles holds here, as the fractions are powers of two. 1:1 is not
        // among the levels, since it has a button of its own.
        EXPECT_EQ(levels, (QList<double>{0.0625, 0.125, 0.25, 0.5, 2, 3, 4, 8, 11, 16}));
        EXPECT_EQ(Navigator().ZoomMenu().title(), "Zoom");

        const QToolButton& button = Navigator().ZoomMenuButton();
        EXPECT_EQ(button.defaultAction()->text(), shown) << stored.toDouble();
        // With an average character 7 pixels wide, this is 5 * 7 + 3 = 38.
        EXPECT_EQ(button.width(), FiveCharacters() + 3);
        EXPECT_FALSE(button.isVisible());
        const auto* dropdown = Navigator().findChild<QToolButton*>("NavigatorZoomDropdown");
        ASSERT_NE(dropdown, nullptr);
        EXPECT_EQ(dropdown->menu(), &Navigator().ZoomMenu());
        EXPECT_EQ(dropdown->popupMode(), QToolButton::InstantPopup);
        EXPECT_EQ(dropdown->width(), 9);
        EXPECT_FALSE(dropdown->isVisible());
    }
}

TEST_F(NavigatorTest, AChosenLevelZoomsAndIsWhereZGoesFromTheFittedView)
{
    // Larger than the preview, so that the fitted view is not one to one.
    photos = Importer(ProgramLibrary()).ImportFiles({WritePhotograph("photos/large.jpg", {3000, 2000})}).added;
    Start();
    Scene().ZoomToFit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Scene().State() == SceneState::SinglePreview; }));
    const double fitted = Zoom();
    // Keeps the fitted view apart from one to one, which is 0.5 at a device pixel ratio of 2, and
    // from the level of 4 chosen below.
    ASSERT_LT(fitted, 0.5);

    QAction* fourToOne = Navigator().ZoomMenu().actions().at(6);
    // Emitting the menu's own signal runs what is connected to it without opening the popup. Entry
    // 6, counted from zero, is 4:1.
    Navigator().ZoomMenu().triggered(fourToOne);
    EXPECT_DOUBLE_EQ(Zoom(), 4);
    EXPECT_EQ(Navigator().ZoomMenuButton().defaultAction()->text(), "4:1");
    EXPECT_TRUE(Navigator().ZoomMenuButton().defaultAction()->isChecked());
    EXPECT_EQ(OpenPreferences().value("FilterDialog/zoom_choice").toDouble(), 4.0);

    // A zoom step checks the button that shows the level reached, if one does.
    QAction* level = Navigator().ZoomMenuButton().defaultAction();
    QAction* oneToOne = ButtonOf("1:1")->defaultAction();
    const struct {
        double zoom;
        bool levelChecked, oneToOneChecked;
    } steps[] = {{2.5, false, false}, {4.0, true, false}, {1.0, false, true}, {4.0 + 1e-6, false, false}};
    for (const auto& [zoom, levelChecked, oneToOneChecked] : steps) {
        emit Scene().StepZoom(zoom);
        EXPECT_EQ(level->isChecked(), levelChecked) << zoom;
        EXPECT_EQ(oneToOne->isChecked(), oneToOneChecked) << zoom;
        EXPECT_FALSE(ButtonOf("Fit")->defaultAction()->isChecked());
    }

    // The first Z applies the level again, and then each goes to the other view.
    for (const double expected : {4.0, fitted, 4.0, fitted}) {
        Press(Qt::Key_Z);
        EXPECT_DOUBLE_EQ(Zoom(), expected);
    }
    // Once the view has been at one to one, Z from the fitted view goes there in place of the level.
    ButtonOf("1:1")->click();
    Press(Qt::Key_Z);
    // The zoom after the first of these two presses is not checked; the second has to end at the
    // fitted view, from which the third goes to one to one.
    Press(Qt::Key_Z);
    EXPECT_DOUBLE_EQ(Zoom(), fitted);
    Press(Qt::Key_Z);
    EXPECT_DOUBLE_EQ(Zoom(), 1 / window->devicePixelRatioF());
}

TEST_F(NavigatorTest, TheNavigatorIsWiderThanThePaneAndItsButtonsAreSizedByTheirText)
{
    Start();
    EXPECT_EQ(Navigator().width(), window->GetControlPaneWidth() + 15);
    ASSERT_NE(ButtonOf("Grid"), nullptr);
    EXPECT_EQ(ButtonOf("Grid")->width(), GetMaxTextWidth({"Grid"}));
    // "Fit" and "1:1" get the fixed width of five average characters, whereas "Grid" is as wide as
    // its own text.
    EXPECT_EQ(ButtonOf("Fit")->width(), FiveCharacters());
    EXPECT_EQ(ButtonOf("1:1")->width(), FiveCharacters());
}

TEST(TabWidgetTest, WithoutItsWheelFlagTheFinestStepIsLeftToTheParent)
{
    TabWidget pane;
    pane.resize(200, 100);
    auto* content = new QWidget;
    // At least 900 of the 1000 pixels lie outside the pane, so a bar at 500 has room to move
    // either way.
    content->setFixedSize(180, 1000);
    pane.setWidget(content);
    pane.show();
    QScrollBar& bar = *pane.verticalScrollBar();
    for (const bool flag : {true, false}) {
        pane.SetWheelEnabled(flag);
        bar.setValue(500);
        // A step of 1 is accepted only with the flag set; Qt offers a wheel event that a widget
        // ignores to its parent. A whole notch of 120 is taken in both cases and scrolls down.
        EXPECT_EQ(TurnWheel(pane.viewport(), 1), flag);
        EXPECT_TRUE(TurnWheel(pane.viewport(), -120));
        EXPECT_GT(bar.value(), 500);
    }
}
