/*
 * Checks where the window puts its tool bar, panes, menus and notification bar, and how they react
 * to scrolling, tab changes and closing. Most tests start a window and read the geometry, text or
 * visibility of widgets found by type or object name. Small window subclasses replace the control
 * pane's kind or its panels, so that tabs and scrolling can be tested with known content. Changes
 * that arrive through the event loop are waited for with qWaitFor; reading them at once would
 * catch the old layout.
 */
#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/window/ButtonTabWidget.h"
#include "UILib/window/panes/NavigatorPanel.h"
#include "UILib/window/panes/NotificationPanel.h"
#include "UILib/window/panes/ThumbnailSizeSlider.h"
#include "WindowTest.h"

#include <QBoxLayout>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using LayoutTest = WindowTest;

QWidget& Named(const QWidget& window, const char* name)
{
    auto* widget = window.findChild<QWidget*>(name);
    EXPECT_TRUE(widget) << name;
    return *widget;
}

/// The entries of a menu, a separator as "-".
QStringList EntriesOf(const QMenu& menu)
{
    QStringList entries;
    for (const QAction* action : menu.actions())
        entries << (action->isSeparator() ? "-" : action->text());
    return entries;
}

/// Counts the keys that reach it.
class KeyWitness : public QObject {
public:
    // Qt runs the filter installed last first, so the witness sees a key ahead of the filters the
    // watched object already had. A key missing from the list was therefore taken before it got to
    // the object.
    explicit KeyWitness(QObject& watched) { watched.installEventFilter(this); }
    QList<QKeySequence> keys;

private:
    // Returns false on every path, so the watched object still gets its events. The press of
    // Control itself is left out; otherwise Ctrl+D would leave an entry for the modifier alone.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() != Qt::Key_Control)
            keys << QKeySequence(press->modifiers() | press->key());
        return false;
    }
};

/// The columns of the picture that differ from the other's, each run of neighbours as one.
int RunsOfChangedColumns(const QImage& picture, const QImage& other)
{
    int runs = 0;
    bool inRun = false;
    for (int x = 0; x < picture.width(); ++x) {
        bool changed = false;
        for (int y = 0; y < picture.height(); ++y)
            changed |= picture.pixel(x, y) != other.pixel(x, y);
        runs += changed && !inRun;
        inRun = changed;
    }
    return runs;
}

/// The lowest row in which the pictures differ; -1 when they are the same.
int LowestChangedRow(const QImage& picture, const QImage& other)
{
    for (int y = picture.height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != other.pixel(x, y))
                return y;
        }
    }
    return -1;
}

TEST_F(LayoutTest, TheToolBarHoldsItsItemsBetweenSpacersAndTheThumbnailSliderShowsItsTicks)
{
    Start();
    auto* bar = Named(*window, "mainToolBar").findChild<QToolBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->windowTitle(), "ToolBar");
    EXPECT_EQ(bar->sizePolicy(), QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed));
    EXPECT_EQ(bar->minimumHeight(), bar->maximumHeight());

    QList<QWidget*> items;
    for (QAction* action : bar->actions())
        items << bar->widgetForAction(action);
    // Stops the test on a different count, since the fixed indices below would otherwise reach
    // past the end or name the wrong items.
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(qobject_cast<QToolButton*>(items[0]) && static_cast<QToolButton*>(items[0])->menu());
    EXPECT_EQ(items[1]->minimumWidth(), 8);
    EXPECT_EQ(items[2]->objectName(), "OriginalButton");
    EXPECT_EQ(items[3]->minimumWidth(), 5);
    // The expanding spacer takes up the free width and so pushes the slider to the far end of the
    // bar.
    EXPECT_EQ(items[4]->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed));
    EXPECT_TRUE(qobject_cast<ThumbnailSizeSlider*>(items[5]));
    // The grid shows: the thumbnails' size, not the preview's buttons, and the bar keeps its height.
    const int height = bar->height();
    // The buttons and the slider swap their visibility in a later turn of the event loop, hence
    // the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return items[5]->isVisible() && !items[2]->isVisible(); }));
    EXPECT_FALSE(items[0]->isVisible());
    EXPECT_EQ(bar->height(), height);

    // Ticks at 0 and 60, above the groove, under the application's style sheet.
    auto* slider = items[5]->findChild<QSlider*>("GridSlider");
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->tickPosition(), QSlider::TicksAbove);
    EXPECT_EQ(slider->tickInterval(), 60);
    const QImage ticked = slider->grab().toImage();
    // The same slider is grabbed with the ticks' interval changed and nothing else, so the pixels
    // that differ belong to the ticks.
    slider->setTickInterval(0);
    const QImage bare = slider->grab().toImage();
    EXPECT_EQ(RunsOfChangedColumns(ticked, bare), 2);
    // Even the lowest tick pixel has to lie above the middle: in a slider 24 pixels high, above
    // row 11.
    EXPECT_LT(LowestChangedRow(ticked, bare), slider->height() / 2 - 1);
}

TEST_F(LayoutTest, ThePaneIsAColumnUnderTheNavigatorAndTheButtonsFillTheirRow)
{
    Start(HostKind::ExternalEditor);
    auto& pane = *window->findChild<ControlLayoutWidget*>();
    ASSERT_FALSE(pane.IsTabbed());
    const QVBoxLayout& column = *pane.GetLayout();
    EXPECT_EQ(column.contentsMargins(), QMargins());
    EXPECT_EQ(column.spacing(), 0);
    // With this constraint the pane's size follows the size hint of its content, so the pane grows
    // and shrinks as panels unfold and fold.
    EXPECT_EQ(column.sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_TRUE(qobject_cast<NavigatorPanel*>(column.itemAt(0)->widget()));
    EXPECT_GE(pane.minimumWidth(), window->GetControlPaneWidth());

    const QWidget& row = Named(*window, "bottomRightWidget");
    EXPECT_EQ(row.sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum));
    QStringList texts;
    for (const QPushButton* button : row.findChildren<QPushButton*>()) {
        texts << button->text();
        EXPECT_EQ(button->sizePolicy(), QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
    }
    EXPECT_EQ(texts, (QStringList{"Revert", "Quit", "Save"}));
}

TEST(ControlColumnTest, AWidgetInsertedAboveTheWiderPanelsStandsAtTheColumnsLeftEdge)
{
    // Declared before the widgets it takes in, so it is destroyed after them. Each widget leaves
    // its parent as it goes, and the pane does not try to delete objects that live on the stack.
    ControlLayoutWidget pane(static_cast<int>(PaneKind::Column));
    QWidget wide;
    wide.setFixedSize(300, 40);
    pane.GetLayout()->addWidget(&wide, 0, Qt::AlignRight);
    QWidget first;
    QWidget second;
    first.setFixedSize(100, 20);
    second.setFixedSize(200, 20);
    pane.InsertWidget(&first);
    pane.InsertWidget(&second);
    pane.resize(pane.sizeHint());
    // The pane is not shown, so the layout is run by hand before the geometry is read.
    pane.GetLayout()->activate();

    EXPECT_EQ(pane.GetLayout()->indexOf(&first), 0);
    // Inserted widgets keep the order of their insertion and stand above what the column already
    // held. With heights of 20, 20 and 40 the tops come to 0, 20 and 40.
    EXPECT_EQ(pane.GetLayout()->indexOf(&second), 1);
    EXPECT_EQ(first.geometry(), QRect(0, 0, 100, 20));
    EXPECT_EQ(second.geometry(), QRect(0, 20, 200, 20));
    EXPECT_EQ(wide.geometry(), QRect(0, 40, 300, 40));
}

/// A window whose control pane has tabs, which it fills itself.
class TabbedWindow : public ContrastWindow {
public:
    using ContrastWindow::ContrastWindow;
    // Counts the calls the window gets when the pane shows another tab; the override does not pass
    // them on to the base class.
    int tabChanges = 0;

protected:
    int GetPaneLayout() const override { return static_cast<int>(PaneKind::Tabbed); }
    void ManageinPreviewControlVisibility() override { ++tabChanges; }

private:
    // Left empty so that the test starts from a pane without tabs and adds its own.
    void BuildControlPanels() override {}
};

using TabbedLayoutTest = MainWindowTest<TabbedWindow>;

TEST_F(TabbedLayoutTest, ATabbedPaneTakesNoInsertedWidgetAndReportsEachTabShown)
{
    Start();
    auto& pane = *window->findChild<ControlLayoutWidget*>();
    ASSERT_TRUE(pane.IsTabbed());
    auto* tabs = pane.findChild<ButtonTabWidget*>("parameterPane");
    ASSERT_EQ(tabs, pane.Tabs());
    EXPECT_EQ(tabs->tabBar()->objectName(), "rightSidePane");
    EXPECT_TRUE(tabs->usesScrollButtons());
    EXPECT_EQ(tabs->contentsMargins(), QMargins());
    EXPECT_EQ(pane.GetLayout(), nullptr);
    EXPECT_FALSE(pane.findChild<NavigatorPanel*>()) << "only the pane with the navigator holds it";

    QLabel label("not placed");
    pane.InsertWidget(&label);
    // The label lives on the stack and must stay without a parent, as a tabbed pane has no column
    // to put it in.
    EXPECT_EQ(label.parent(), nullptr);
    EXPECT_EQ(tabs->count(), 0);

    // The spy has to exist before the first tab. Adding a tab to an empty widget makes it current
    // and gives one signal, the second tab gives none, and setCurrentIndex(1) gives the other: two
    // in all.
    const QSignalSpy shown(&pane, &ControlLayoutWidget::currentChanged);
    tabs->addTab(new QLabel("one"), "One");
    tabs->addTab(new QLabel("two"), "Two");
    tabs->setCurrentIndex(1);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last().at(0).toInt(), 1);
    EXPECT_EQ(window->tabChanges, 2);
}

/// A window whose pane holds more folded panels of sliders than it can show at once.
class PanelsWindow : public ContrastWindow {
public:
    using ContrastWindow::ContrastWindow;
    QList<OVRollUpControl*> panels;

private:
    // Ten panels with eight sliders each, all folded at first. The sliders share one key because
    // the test looks at their height and not at their values.
    void BuildControlPanels() override
    {
        for (int i = 0; i < 10; ++i) {
            const QString title = QString("Panel %1").arg(i);
            OVRollUpControl* panel = CreateRollUp(title, title, {.expandedByDefault = false});
            for (int j = 0; j < 8; ++j)
                AddControlToRollUp(new IntSliderControl(Key::Contrast, "Contrast", {}, -100, 100, 70), panel, false);
            ControlPane().AddRollUp(panel);
            panels << panel;
        }
    }
};

using PanelsLayoutTest = MainWindowTest<PanelsWindow>;

/// An expanded panel brings its content into view with 50 pixels of room around it, unless all of it shows already;
/// its title shows in any case.
TEST_F(PanelsLayoutTest, AnExpandedPanelScrollsIntoViewWithRoomAroundIt)
{
    Start();
    auto& area = *window->findChild<QScrollArea*>("rightScrollWidget");
    QScrollBar& bar = *area.verticalScrollBar();
    QList<OVRollUpControl*>& panels = window->panels;
    // Unfolding the other panels gives the pane content above and below the fifth, so that the
    // scroll bar can move both ways around it.
    for (OVRollUpControl* panel : panels) {
        if (panel != panels[4])
            panel->ShowHideChildren();
    }
    OVRollUpControl& panel = *panels[4];
    const int viewHeight = area.viewport()->height();
    // Measured in the scrolled widget's own coordinates, so the result does not change with the
    // scroll position and can be compared with the bar's value.
    const auto topOf = [&](const QWidget& widget) { return widget.mapTo(area.widget(), QPoint()).y(); };
    // The content's height, once it is laid out.
    panel.ShowHideChildren();
    const QWidget& content = *panel.GetContentWidget();
    const int contentTop = topOf(content);
    const int contentHeight = content.height();
    // The cases need title, content and 50 pixels on either side to fit in the view together. The
    // bracket is the height of what stands above the content inside the panel.
    ASSERT_LT(contentHeight + (contentTop - topOf(panel)) + 100, viewHeight);

    struct Case {
        const char* what;
        int roomBelow; ///< Between the content and the view's bottom, before the panel expands.
        int expectedRoomBelow;
    };
    const int contentBottom = contentTop + contentHeight; // The first row below it.
    const Case cases[] = {
        {"all of it shows: no scroll", 20, 20},
        {"partly below the view", -100, 50},
    };
    for (const Case& c : cases) {
        panel.ShowHideChildren();
        ASSERT_FALSE(panel.IsExpanded());
        // Puts the view's bottom edge roomBelow pixels under the content. For a view 600 high and
        // a content bottom at 1500, a room of -100 gives 800, which hides the last 100 rows;
        // unfolding must then move the bar to 950. A room of 20 gives 920, and the bar stays there
        // because the content shows whole.
        bar.setValue(contentBottom + c.roomBelow - viewHeight);
        // setValue clamps to the bar's range, and a clamped start would test another case than the
        // one named.
        ASSERT_EQ(bar.value(), contentBottom + c.roomBelow - viewHeight) << c.what;
        panel.ShowHideChildren();
        ASSERT_TRUE(panel.IsExpanded());
        EXPECT_EQ(bar.value() + viewHeight - contentBottom, c.expectedRoomBelow) << c.what;
    }

    // Taller than the view: the title stands at the top.
    for (int j = 0; j < 40; ++j)
        window->AddControlToRollUp(new IntSliderControl(Key::Contrast, "Contrast", {}, -100, 100, 70), &panel, false);
    // The content gets its new height only when the layout has run, and the next steps need a
    // panel taller than the view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.height() > viewHeight; }));
    panel.ShowHideChildren();
    // Starts with the title half a view down, so that the expected position can only come from
    // scrolling.
    bar.setValue(topOf(panel) - viewHeight / 2);
    panel.ShowHideChildren();
    EXPECT_EQ(bar.value(), topOf(panel));
}

/// A tabbed window that fills three tabs.
class ThreeTabWindow : public ContrastWindow {
public:
    using ContrastWindow::ContrastWindow;

protected:
    int GetPaneLayout() const override { return static_cast<int>(PaneKind::Tabbed); }

private:
    void BuildControlPanels() override
    {
        for (const char* title : {"One", "Two", "Three"})
            ControlPane().Tabs()->addTab(new QLabel(title), title);
    }
};

using ThreeTabLayoutTest = MainWindowTest<ThreeTabWindow>;

TEST_F(ThreeTabLayoutTest, TheTabShownAtTheCloseIsShownAtTheNextStart)
{
    // The default of -1 is no valid tab, so a missing preference cannot pass for a stored one.
    constexpr Preference<int> kLastTab{"FilterDialog/Velumine/last tab", -1};
    Start();
    ButtonTabWidget& tabs = *window->findChild<ButtonTabWidget*>();
    EXPECT_EQ(tabs.currentIndex(), 0);
    tabs.setCurrentIndex(2);
    window->close();
    // The preference is read once the window has gone, since closing is what writes it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(kLastTab.Get(), 2);

    Start();
    // Looked up again through window, because the earlier reference was taken before the second
    // Start.
    EXPECT_EQ(window->findChild<ButtonTabWidget*>()->currentIndex(), 2);
}

TEST_F(LayoutTest, ANotificationStandsOverThePictureAloneAndMovesNoPane)
{
    Start();
    const QWidget& presets = *window->findChild<SettingsWidget*>();
    const QWidget& rightPane = Named(*window, "rightPaneWidget");
    // Copied by value, as the widgets' own geometry may change once the bar appears.
    const QRect presetsBefore = presets.geometry();
    const QRect rightBefore = rightPane.geometry();

    // The text is repeated so that the bar is pushed to its greatest width, which is checked below
    // as 800.
    window->ShowNotifyPanel(
        {NotifyType::Tip, QString("A message long enough to need the bar's whole width. ").repeated(6)});
    const QWidget& area = Named(*window, "notificationsWidget");
    const auto* panel = area.findChild<NotificationPanel*>();
    ASSERT_TRUE(panel) << "the bar stands in an area of its own";
    const QWidget& bar = *panel;
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible() && area.y() == 0 && area.height() > 0; }));

    EXPECT_EQ(area.parentWidget(), Scene().view());
    EXPECT_GT(area.geometry().left(), presets.geometry().right());
    EXPECT_LT(area.geometry().right(), rightPane.geometry().left());
    EXPECT_EQ(bar.width(), 800) << "the picture is wider than the bar may be";
    // One pixel of tolerance, since integer centres round differently for odd and even widths.
    EXPECT_NEAR(bar.geometry().center().x(), area.width() / 2, 1);
    EXPECT_EQ(presets.geometry(), presetsBefore);
    EXPECT_EQ(rightPane.geometry(), rightBefore);
    // The bar's new content settles its height in a later turn of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Scene().BrowserRect().top() == area.geometry().bottom() + 1; }))
        << "the browser makes room below the bar";

    window->HideNotifyPanel();
    EXPECT_FALSE(area.isVisible());
    // Hiding the area takes effect at once, but the browser gets its room back in a later layout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Scene().BrowserRect().top() == 0; }));
}

TEST_F(LayoutTest, WithoutAUsablePlaceTheWindowFillsTheScreenUnmaximisedAndEveryCloseWritesTheTab)
{
    constexpr Preference<int> kLastTab{"FilterDialog/Velumine/last tab", -1};
    Start();
    EXPECT_FALSE(window->isMaximized());
    // Filling the available area without the maximised state has to be told apart from real
    // maximising, so both are checked.
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    window->close();
    ASSERT_TRUE(Closes());
    // No tab was touched, so a 0 in place of the default -1 shows that the close itself wrote the
    // value.
    EXPECT_EQ(kLastTab.Get(), 0) << "written when the window is cancelled too";
}

TEST_F(LayoutTest, TheEditMenuHasItsThreeSeparatorsAndCopyNeedsACurrentImage)
{
    Start();
    const QMenu& edit = *window->menuBar()->actions().at(1)->menu();
    EXPECT_EQ(EntriesOf(edit), (QStringList{"Undo", "Redo", "-", "Revert", "Save Current Preset...", "-", "Select All",
                                            "Deselect Images", "-", "Copy Preset", "Paste Preset", "Preferences..."}));
    // The index counts separators too: entry 9 follows the third one, which stands at 8.
    QAction* copy = edit.actions().at(9);
    EXPECT_TRUE(copy->isEnabled());
    // Without a selection there is no current image to copy from, and the action must follow at
    // once.
    Scene().Browser().Selection().clearSelection();
    EXPECT_FALSE(copy->isEnabled());

    Start(HostKind::PlugIn);
    // As a plug-in the window has the edit menu in first place, without the entries for selecting
    // images and for copying and pasting presets.
    EXPECT_EQ(EntriesOf(*window->menuBar()->actions().first()->menu()),
              (QStringList{"Undo", "Redo", "-", "Revert", "Save Current Preset...", "Preferences..."}));
}

TEST_F(LayoutTest, HAndControlDAreTakenAndDoNothing)
{
    Start(HostKind::PlugIn);
    QWidget& view = *Scene().view();
    view.setFocus();
    const KeyWitness witness(view);
    const MediaParams before = window->CurrentParameters();
    Press(Qt::Key_H);
    Press(Qt::Key_D, Qt::ControlModifier);
    // J is the counterpart that does reach the view. Without it, an empty list could also mean
    // that the witness saw no keys.
    Press(Qt::Key_J);
    EXPECT_EQ(QKeySequence::listToString(witness.keys), "J");
    EXPECT_EQ(window->CurrentParameters().Values(), before.Values());
}

} // namespace
