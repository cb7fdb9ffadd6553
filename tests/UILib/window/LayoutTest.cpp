#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/window/panes/NotificationPanel.h"
#include "WindowTest.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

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
    explicit KeyWitness(QObject& watched) { watched.installEventFilter(this); }
    QList<QKeySequence> keys;

private:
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

TEST_F(LayoutTest, ANotificationStandsOverThePictureAloneAndMovesNoPane)
{
    Start();
    const QWidget& presets = *window->findChild<SettingsWidget*>();
    const QWidget& rightPane = Named(*window, "rightPaneWidget");
    const QRect presetsBefore = presets.geometry();
    const QRect rightBefore = rightPane.geometry();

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
    EXPECT_NEAR(bar.geometry().center().x(), area.width() / 2, 1);
    EXPECT_EQ(presets.geometry(), presetsBefore);
    EXPECT_EQ(rightPane.geometry(), rightBefore);
    // The bar's new content settles its height in a later turn of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Scene().BrowserRect().top() == area.geometry().bottom() + 1; }))
        << "the browser makes room below the bar";

    window->HideNotifyPanel();
    EXPECT_FALSE(area.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Scene().BrowserRect().top() == 0; }));
}

TEST_F(LayoutTest, WithoutAUsablePlaceTheWindowFillsTheScreenUnmaximisedAndEveryCloseWritesTheTab)
{
    constexpr Preference<int> kLastTab{"FilterDialog/Velumine/last tab", -1};
    Start();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    window->close();
    ASSERT_TRUE(Closes());
    EXPECT_EQ(kLastTab.Get(), 0) << "written when the window is cancelled too";
}

TEST_F(LayoutTest, TheEditMenuHasItsThreeSeparatorsAndCopyNeedsACurrentImage)
{
    Start();
    const QMenu& edit = *window->menuBar()->actions().at(1)->menu();
    EXPECT_EQ(EntriesOf(edit), (QStringList{"Undo", "Redo", "-", "Revert", "Save Current Preset...", "-", "Select All",
                                            "Deselect Images", "-", "Copy Preset", "Paste Preset", "Preferences..."}));
    QAction* copy = edit.actions().at(9);
    EXPECT_TRUE(copy->isEnabled());
    Scene().Browser().Selection().clearSelection();
    EXPECT_FALSE(copy->isEnabled());

    Start(HostKind::PlugIn);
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
    Press(Qt::Key_J);
    EXPECT_EQ(QKeySequence::listToString(witness.keys), "J");
    EXPECT_EQ(window->CurrentParameters().Values(), before.Values());
}

} // namespace
