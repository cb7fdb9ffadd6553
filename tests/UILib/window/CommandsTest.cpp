/*
 * Drives a whole window by keys, menus, buttons and dropped files, and checks what becomes of the
 * scene, the settings and the messages. A test calls Start before it touches the window, and a
 * second Start shows what an earlier run left behind. Message boxes block the call that raises
 * them, so the answers are arranged before the action. Work that goes on in the event loop, such
 * as loading, rendering or a change of focus, is waited for before it is checked.
 */
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/widgets/inputs/LineEditWithButton.h"
#include "UILib/widgets/theme/UIFont.h"
#include "WindowTest.h"

#include "FrameworkLib/product/TooltipText.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "support/Files.h"
#include "support/Photographs.h"

#include <QMenuBar>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <sys/stat.h>

namespace {

using CommandsTest = WindowTest;

// Separators are left out because they carry no text. The ampersands that mark shortcut letters
// stay in, so the expected lists have to contain them.
QStringList MenuTexts(const QWidget& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

TEST_F(CommandsTest, SpaceShowsTheUnprocessedImageExceptInTextAndDialogs)
{
    Start(HostKind::ExternalEditor);
    // The key goes to the native window and not to a widget, so it passes through the same
    // handling of focus and shortcuts as a real one.
    QTest::keyPress(window->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(window->IsShowingOriginal());
    EXPECT_TRUE(ButtonCalled(*window, "Before")->isDown());
    QTest::keyRelease(window->windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(window->IsShowingOriginal());
    EXPECT_FALSE(ButtonCalled(*window, "Before")->isDown());

    auto* search = window->findChild<LineEditWithButton*>();
    window->findChild<QAbstractButton*>("presetSearchButton")->click();
    // Focus may arrive only after some events have run. Keys sent earlier would be taken as
    // commands of the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }));
    for (const char key : {'z', ' ', '.'})
        QTest::keyClick(window->windowHandle(), key);
    // Z and Space are commands elsewhere in the window, so finding all three characters here shows
    // that the text field got them first.
    EXPECT_EQ(search->text(), "z .");

    QMessageBox box(QMessageBox::NoIcon, {}, "?", QMessageBox::Ok, &*window);
    ASSERT_TRUE(ShowActive(box));
    QTest::keyClick(box.windowHandle(), Qt::Key_Right);
    QTest::keyClick(box.windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(box.isVisible());
    // Right would have moved the main window to the next photograph. The first one is still
    // current, so the box kept the key to itself.
    EXPECT_EQ(Scene().CurrentImage(), photos[0]);
    // Space was pressed three times, in the window, in the text field and in the box, and only the
    // first press counts.
    EXPECT_EQ(UsageCounters()["OriginalPressed"], 1);
}

/// What the desktop sends while a key is held down: presses that repeat, each after a release that repeats too.
void HoldDown(QWindow* window, Qt::Key key, int repeats)
{
    // Printable keys have their character as code, so Space gives " ". Keys such as Right have far
    // larger codes and send no text.
    const QString text = key < 0x7f ? QString(QChar(key)) : QString();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, {}, text);
    // With 3 repeats the window gets 8 events: the real press, three pairs marked as repeats, and
    // the real release. Only that last, unmarked release means that the key is up.
    for (int i = 0; i < repeats; ++i) {
        qt_handleKeyEvent(window, QEvent::KeyRelease, key, {}, text, true);
        qt_handleKeyEvent(window, QEvent::KeyPress, key, {}, text, true);
    }
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, {}, text);
}

TEST_F(CommandsTest, AHeldKeyRepeatsForTheFocusedWidgetUnlessItShowsTheOriginalOrStepsThroughPresets)
{
    Start();
    SlideTo(0.5);
    // The steps below land on whichever widget has the focus, so the test is pointless unless a
    // slider has it.
    ASSERT_TRUE(qobject_cast<SliderControl*>(QApplication::focusWidget()));
    // Right changes the image once; its repeats step the focused slider on the new one, as one edit.
    HoldDown(window->windowHandle(), Qt::Key_Right, 3);
    EXPECT_EQ(Scene().CurrentImage(), photos[1]);
    // The first press is used up by the change of image. The three repeats then take the slider
    // from 0 to 3, and a single undo brings it back to 0.
    EXPECT_EQ(Contrast(1), 3);
    window->Undo();
    EXPECT_EQ(Contrast(1), 0);

    // Space shows the original once for as long as it is held, and the slider sees none of it.
    HoldDown(window->windowHandle(), Qt::Key_Space, 3);
    EXPECT_EQ(UsageCounters()["OriginalPressed"], 1);
    EXPECT_FALSE(window->IsShowingOriginal());
    EXPECT_EQ(Contrast(1), 0);

    // In a text field the repeats type.
    auto* search = window->findChild<LineEditWithButton*>();
    window->findChild<QAbstractButton*>("presetSearchButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return search->hasFocus(); }));
    HoldDown(window->windowHandle(), Qt::Key_Space, 2);
    // Three spaces: one from the first press and two from its repeats.
    EXPECT_EQ(search->text(), "   ");
}

TEST_F(CommandsTest, ZAlternatesBetweenActualPixelsAndTheFittedView)
{
    Start();
    EXPECT_TRUE(ButtonCalled(*window, "Grid")->isChecked());
    // Coming from the grid, the first Z shows actual pixels, the second the fitted view, and the
    // third actual pixels again.
    for (const char* view : {"1:1", "Fit", "1:1"}) {
        Press(Qt::Key_Z);
        ASSERT_TRUE(QTest::qWaitFor([&] { return Scene().State() == SceneState::SinglePreview; }));
        EXPECT_TRUE(ButtonCalled(*window, view)->isChecked()) << view;
    }
}

TEST_F(CommandsTest, APlugInRunHasFewerMenusAndEndsByReturnOrEscape)
{
    // Leaving with changes would otherwise raise a question, and the window would stay open until
    // it was answered.
    Pref::UnsavedWarningEnabled.Set(false);
    Start(HostKind::PlugIn);
    EXPECT_EQ(MenuTexts(*window->menuBar()), QStringList({"&Edit", "&Help"}));
    QMenu* edit = window->menuBar()->actions().first()->menu();
    EXPECT_EQ(MenuTexts(*edit), QStringList({"Undo", "Redo", "Revert", "Save Current Preset...", "Preferences..."}));
    EXPECT_TRUE(ButtonCalled(*window, "Apply") && !ButtonCalled(*window, "Grid"));

    // The value the slider really reached is kept, as the second run is compared with it.
    const int value = SlideTo(0.8);
    Press(Qt::Key_Return);
    ASSERT_TRUE(Closes());
    EXPECT_FALSE(window->WasCancelled());
    // Accepting stores the look as one file among the recently used presets.
    EXPECT_EQ(QDir(User("Velumine/Recently Used")).entryList(QDir::Files).size(), 1);

    // The photograph's own settings are cleared first, so the value found after the next start can
    // only come from the look that was accepted.
    photos[0]->SetRenderParams({}, true);
    Start(HostKind::PlugIn);
    EXPECT_EQ(Contrast(), value) << "The next run starts from the last accepted look";
    Press(Qt::Key_Escape);
    ASSERT_TRUE(Closes());
    EXPECT_TRUE(window->WasCancelled());
}

TEST_F(CommandsTest, OnlyAStandaloneWindowCanBeMinimised)
{
    for (const HostKind kind : {HostKind::ExternalEditor, HostKind::PlugIn, HostKind::Standalone}) {
        Start(kind);
        const bool standalone = kind == HostKind::Standalone;
        // What the desktop is told: which buttons the title bar has.
        const Qt::WindowFlags flags = window->windowFlags();
        // The flag has to be present for a standalone window and absent for the other two, so both
        // directions are checked by one comparison.
        EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), standalone) << int(kind);
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowMaximizeButtonHint));
        if (standalone)
            continue;
        // A desktop that minimises it all the same gets it back.
        window->setWindowState(Qt::WindowMinimized);
        // The window undoes the change only after the desktop's notice has been handled, hence the
        // wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); })) << int(kind);
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(CommandsTest, TheFileMenuExportsAndQuits)
{
    Pref::UnsavedWarningEnabled.Set(false);
    Start();
    QMenu* file = window->menuBar()->actions().first()->menu();
    EXPECT_EQ(MenuTexts(*file), QStringList({"Export", "Quit"}));
    Press(Qt::Key_Q, Qt::ControlModifier);
    // Quitting from the keyboard ends the run as cancelled, the same as Escape does in a plug-in
    // run.
    ASSERT_TRUE(Closes());
    EXPECT_TRUE(window->WasCancelled());
}

TEST_F(CommandsTest, QuittingWithUnsavedChangesAsksEachTime)
{
    Start(HostKind::ExternalEditor);
    SlideTo(0.8);
    // The answers are used in this order, one for each question. The first keeps the window open
    // and the second lets it close, so the object has to live until the end of the test.
    const MessageAnswers answers{"Continue Working", "Discard Changes"};
    ClickButton(*window, "Quit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.texts.size() == 1; }));
    EXPECT_TRUE(answers.texts[0].startsWith("There are unsaved changes."));
    EXPECT_EQ(answers.buttonSheets.value(0), MakeFontStyleSheet("QPushButton", FontRole::Heading));

    // After "Continue Working" the window must still work, which a newly rendered image proves.
    // The spy is set up before the slider moves so that it cannot miss the signal.
    const QSignalSpy rendered(&Scene(), &MainScene::NewRenderedImageOfSelectedItem);
    SlideTo(0.2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rendered.isEmpty(); }));

    // This asks the application itself to quit, without the button, and must lead to the same
    // question.
    QCoreApplication::postEvent(qApp, new QEvent(QEvent::Quit));
    ASSERT_TRUE(Closes());
    EXPECT_EQ(answers.texts.size(), 2);
    EXPECT_TRUE(window->WasCancelled());
    // A discarded look must not become the starting point of the next run.
    EXPECT_FALSE(OpenPreferences().contains("FilterDialog/Velumine/last used"));
}

TEST_F(CommandsTest, DroppedImagesAreShownAndOtherFilesNamed)
{
    Start();
    // The name looks like markup on purpose: the message has to repeat it letter for letter.
    const QString text = WriteFile(HomePath("<b>.txt"), "text");
    const MessageAnswers answers{"OK"};
    // The capital extension checks that file types are recognised whatever the case of their
    // letters.
    window->urlsDropped({QUrl::fromLocalFile(WritePhotograph("c.JPG")), QUrl::fromLocalFile(text)});

    EXPECT_EQ(Scene().CurrentImage()->DisplayName(), "c.JPG");
    EXPECT_EQ(answers.texts, QStringList{"Cannot process these files, they are in the wrong file format:\n\n" + text});
}

/// Sets the rights by which this thread opens files to those of another user, for as long as it lives, so that a
/// folder without rights is closed to it even when the tests run as the superuser.
class FilesOpenedAsAnotherUser {
public:
    // The call returns the id that was in force before, so a single call both switches and
    // remembers. Leaving id 0 also takes away the superuser's right to pass over file permissions.
    // Without privileges the call changes nothing, but then a folder with no rights is closed to
    // its owner anyway.
    FilesOpenedAsAnotherUser() : m_own(static_cast<uid_t>(::setfsuid(kNobody))) {}
    ~FilesOpenedAsAnotherUser() { ::setfsuid(m_own); }

    // A copy would set the old id back when it ended, while the original still counted on the
    // other one.
    FilesOpenedAsAnotherUser(const FilesOpenedAsAnotherUser&) = delete;
    FilesOpenedAsAnotherUser& operator=(const FilesOpenedAsAnotherUser&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    uid_t m_own;
};

TEST_F(CommandsTest, WhatCannotBeOpenedIsNamedWithItsCause)
{
    Start();
    // A PNG file under the name of a JPEG file is not damaged; a JPEG file cut short is.
    ASSERT_TRUE(QFile::rename(WriteImage("picture.png", TestPicture()), HomePath("picture.jpg")));
    // The first 200 bytes keep the beginning of the JPEG file and lose the rest, so it is
    // recognised for what it is but cannot be decoded.
    const QByteArray whole = ReadFile(WritePhotograph("whole.jpg"));
    WriteFile(HomePath("cut.jpg"), whole.left(200));
    for (const auto& [name, status] : {std::pair("picture.jpg", "Cannot read picture.jpg: it is a PNG file under the "
                                                                "name of another kind."),
                                       {"cut.jpg", "cut.jpg is corrupt."}}) {
        window->urlsDropped({QUrl::fromLocalFile(HomePath(name))});
        const MediaList items = DBManager::Instance()->GetItemsByPath(HomePath(name));
        ASSERT_EQ(items.size(), 1U) << name;
        // Loading goes on in the background, so the outcome is waited for, up to a minute on a
        // slow machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return items[0]->GetLoadState() == LoadState::Corrupt; }, 60'000)) << name;
        EXPECT_EQ(items[0]->GetStatusMessage(), status);
        const BrowserImageItem* cell = Scene().Browser().CellOf(items[0]);
        ASSERT_TRUE(cell);
        // The cell in the browser may follow its item a little later, so it has a wait of its own.
        // The status passes through LiteralTooltip, and the comparison has to do the same.
        ASSERT_TRUE(QTest::qWaitFor([&] { return cell->toolTip() == LiteralTooltip(status); }, 60'000))
            << cell->toolTip().toStdString();
    }

    // A folder that cannot be read is named with the cause, as files of other types are, and nothing of it is shown.
    // It lies where the other user may look, outside the test's home.
    QTemporaryDir open("/tmp/velumine-rights-XXXXXX");
    ASSERT_TRUE(open.isValid());
    // A temporary folder is open to its owner alone. Without these rights the other user would be
    // stopped here already and never reach the closed folder inside.
    ASSERT_EQ(::chmod(QFile::encodeName(open.path()).constData(), 0755), 0);
    const QString closed = open.filePath("closed");
    QDir().mkpath(closed);
    // The photograph has to be in place before the rights are taken away, as nothing can be added
    // afterwards by an ordinary user.
    ASSERT_TRUE(QFile::copy(WritePhotograph("inside.jpg"), closed + "/inside.jpg"));
    ASSERT_EQ(::chmod(QFile::encodeName(closed).constData(), 0), 0);
    const QString text = WriteFile(HomePath("notes.txt"), "text");
    const MessageAnswers answers{"OK", "OK"};
    {
        // The other identity lasts only for the drop. The rights are given back after this block
        // under the thread's own id, so that the temporary folder can be removed at the end.
        const FilesOpenedAsAnotherUser nobody;
        window->urlsDropped({QUrl::fromLocalFile(closed), QUrl::fromLocalFile(text)});
    }
    ::chmod(QFile::encodeName(closed).constData(), 0700);
    // Two messages in the order of the drop: the folder with its cause, then the file of the wrong
    // type.
    EXPECT_EQ(answers.texts,
              (QStringList{"Cannot read the folder " + closed + ": permission denied.",
                           "Cannot process these files, they are in the wrong file format:\n\n" + text}));
    EXPECT_TRUE(DBManager::Instance()->GetItemsByPath(closed + "/inside.jpg").isEmpty());
}

TEST_F(CommandsTest, EachDroppedFileIsImportedByItselfAndItsMessageComesBeforeTheNext)
{
    Start();
    const QString first = WriteFile(HomePath("first.txt"), "text");
    const QString second = WriteFile(HomePath("second.txt"), "text");
    const QString photo = WritePhotograph("d.jpg");
    // The library is searched by path, so the answer does not depend on what the window shows.
    const auto inLibrary = [&] {
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::Image)) {
            if (item->Path() == photo)
                return true;
        }
        return false;
    };
    // What each message says, and whether the photograph dropped after the first file was there yet.
    QStringList texts;
    QList<bool> photoThere;
    // Each message box runs an event loop of its own inside the drop below. The timer fires in
    // that loop, where it can read the box, note the state of the library and press OK. Without it
    // the drop would never return.
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The expected texts lack the added words, so the test also fails if a box is given
            // the window as its parent.
            texts << box->text() + (box->parentWidget() ? " (over the window)" : "");
            photoThere << inLibrary();
            ClickButton(*box, "OK");
        }
    });
    reader.start(5);
    window->urlsDropped({QUrl::fromLocalFile(first), QUrl::fromLocalFile(photo), QUrl::fromLocalFile(second)});

    const QString wrong = "Cannot process these files, they are in the wrong file format:\n\n";
    // Both boxes have been answered by the time the drop returns, so the lists are complete here.
    EXPECT_EQ(texts, QStringList({wrong + first, wrong + second}));
    // At the first message the photograph, which is second in the drop, is not yet in the library;
    // at the second message it is. Importing all files before reporting would give true twice.
    EXPECT_EQ(photoThere, QList<bool>({false, true}));
    EXPECT_EQ(Scene().CurrentImage()->Path(), photo);
}

TEST_F(CommandsTest, PlaceAndSplitModeAreKeptForTheNextStart)
{
    constexpr Preference<int> kSplitMode{"FilterDialog/Velumine/split mode"};
    const QRect place(20, 30, 1010, 660);
    // 7 has to come back unchanged after a run in which no mode was chosen: closing the window
    // must not overwrite the stored value.
    kSplitMode.Set(7);
    Start();
    // A maximised window would not hold the place set next, so it is brought to its normal state
    // first.
    window->showNormal();
    window->setGeometry(place);
    window->close();
    ASSERT_TRUE(Closes());
    EXPECT_EQ(kSplitMode.Get(), 7);

    Start();
    EXPECT_EQ(window->geometry(), place);
    // The second entry of the tool bar's menu chooses the vertical split, which replaces the 7
    // once the window is closed.
    window->findChild<QWidget*>("mainToolBar")->findChild<QMenu*>()->actions().at(1)->trigger();
    window->close();
    ASSERT_TRUE(Closes());
    EXPECT_EQ(kSplitMode.Get(), static_cast<int>(SplitMode::Vertical));

    // A stored place far off the screen, as after a monitor has been unplugged, is given up for
    // the corner at 0, 0.
    OpenPreferences().setValue("FilterDialog/window_pos", QPoint(9000, 0));
    Start();
    EXPECT_EQ(window->pos(), QPoint());
}

} // namespace
