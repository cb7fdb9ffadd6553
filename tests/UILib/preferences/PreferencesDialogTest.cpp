/*
 * Drives the preferences dialog with clicks and keys, then checks what it stored, moved, asked or
 * laid out. Stored values and the user folder are shared by whatever dialogs a test creates, so a
 * test that needs a known start writes it before it builds the dialog. Questions that come up
 * during a click on OK are answered by a repeating timer, which must be running before that click
 * because the click does not return until the boxes are closed. Tests that change the application
 * itself, by a style or a translator, undo that at their end.
 */
#include "UILib/preferences/PreferencesDialog.h"

#include "FrameworkLib/usage/Analytics.h"
#include "UILib/widgets/theme/Theme.h"
#include "UILib/widgets/theme/UIFont.h"
#include "support/Gestures.h"
#include "support/OpenedPages.h"
#include "support/PresetTest.h"
#include "support/Printers.h"
#include "support/WindowParts.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

namespace {

using PreferencesDialogTest = PresetTest;

TEST_F(PreferencesDialogTest, StoresOnlyOnOkAndLeavesConsentUnanswered)
{
    // Neither 0 nor 1, so the 1 expected at the end shows that OK wrote the setting, although its
    // box was not touched.
    Pref::OutputOnNewLayer.Set(5);
    // Cancel has to come first: its pass expects the preference still off, and the OK pass leaves
    // it on. With the order reversed, the Cancel pass would begin with grain already disabled and
    // its expectation would fail.
    for (const QString button : {"Cancel", "OK"}) {
        PreferencesDialog dialog(nullptr, Analytics::instance());
        ASSERT_TRUE(ShowActive(dialog));
        // A title bar and its menu only: no minimise, maximise or close button.
        EXPECT_EQ(dialog.windowFlags(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
        ClickButton(dialog, "Disable Grain");
        ClickButton(dialog, button);
        EXPECT_EQ(Pref::DisableGrain.Get(), button == "OK");
    }
    EXPECT_EQ(Pref::OutputOnNewLayer.Get(), 1);
    EXPECT_EQ(OpenPreferences().value("FilterDialog/Enable High DPI").toString(), "1");
    // Asks whether there is a value at all, since a stored "no" would also read as false.
    EXPECT_FALSE(Pref::AnalyticsEnabled.IsSet());
}

TEST_F(PreferencesDialogTest, MovesTheUserFolderUnlessCancelledOrUnable)
{
    const QString oldFolder = GetUserFolder();
    const QString newProductFolder = UserAppSupportFolder() + "/Orvella/Velumine 7";
    WriteFile(User("Velumine/a.f1s"), "a");
    // A plain file with the name of a folder that the move has to create. While it is there, the
    // move fails after the question has been answered.
    const QString obstacle = WriteFile(newProductFolder + "/Velumine", "no folder");

    PreferencesDialog dialog(nullptr, Analytics::instance());
    const QSignalSpy moved(&dialog, &PreferencesDialog::UserFolderPathChanged);
    // What each box says, and whether it holds the whole application with buttons in the window's own size, or the
    // dialog alone.
    struct Box {
        QString text;
        bool ofTheApplication = false;
        bool styled = false;
    };
    std::vector<Box> boxes;
    // One answer per box, in order of appearance. The first round takes "Cancel"; the second
    // "Copy" and then "Close" on the failure message; the third "Copy"; the way back "Copy" and
    // then "Skip" for the file that exists already.
    const QStringList buttons{"Cancel", "Copy", "Close", "Copy", "Copy", "Skip"};
    QTimer reader;
    // Runs inside the event loop of the open box, while the click that raised it is still waiting.
    // The box is recorded before it is answered, so the size less one is the index of its answer:
    // the third box takes buttons[2], "Close".
    QObject::connect(&reader, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The active modal widget may be absent or something other than a message box; such a tick
        // records nothing and uses up no answer.
        if (!box)
            return;
        const QList<QAbstractButton*> choices = box->buttons();
        boxes.push_back({box->text(), !box->parentWidget() && box->windowModality() == Qt::ApplicationModal,
                         std::ranges::all_of(choices, [](const auto* b) { return !b->styleSheet().isEmpty(); })});
        ClickButton(*box, buttons.value(int(boxes.size()) - 1));
    });
    reader.start(5);
    QStringList texts;
    const auto answers = [&] {
        // The list outlives the call, so it is emptied first; otherwise a second call would repeat
        // the earlier texts.
        texts.clear();
        for (const Box& box : boxes)
            texts << box.text;
        return texts;
    };
    // The assertion inside leaves only this lambda, not the test. Showing the dialog again is
    // needed after a round that closed it.
    const auto chooseDefault = [&] {
        ASSERT_TRUE(ShowActive(dialog));
        ClickButton(dialog, "Default");
        ClickButton(dialog, "OK");
    };

    chooseDefault();
    // Cancelling the question keeps the dialog open, whereas the failure in the next round closes
    // it and leaves the folder as it was.
    EXPECT_TRUE(dialog.isVisible());
    chooseDefault();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(answers().value(2).startsWith("Unable to create subfolders."));
    EXPECT_EQ(GetUserFolder(), oldFolder);
    EXPECT_TRUE(moved.isEmpty());

    // With the obstacle gone the same choice succeeds, and the signal count of 1 covers all three
    // rounds.
    QFile::remove(obstacle);
    chooseDefault();
    EXPECT_EQ(GetUserFolder(), UserAppSupportFolder());
    EXPECT_EQ(moved.size(), 1);
    EXPECT_EQ(ReadFile(newProductFolder + "/Velumine/a.f1s"), "a");

    // Back again, where the file is there already: that question is the dialog's own.
    ASSERT_TRUE(ShowActive(dialog));
    dialog.findChild<QLineEdit*>()->setText(oldFolder);
    ClickButton(dialog, "OK");
    // Must be fatal, because the next line indexes the sixth box.
    ASSERT_EQ(boxes.size(), 6U);
    EXPECT_EQ(boxes[5].text, "A file named \"a.f1s\" already exists. Do you want to replace it?");
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].ofTheApplication, i < 5) << i;
        EXPECT_EQ(boxes[i].styled, i < 5) << i;
    }
}

TEST_F(PreferencesDialogTest, GroupsAndLinesStandAtTheirSpacings)
{
    PreferencesDialog dialog(nullptr, Analytics::instance());
    ASSERT_TRUE(ShowActive(dialog));
    // Filled in the order of the titles, not in the order in which the groups are found, so that
    // the gaps below are measured from top to bottom.
    QList<QWidget*> rows;
    for (const char* title : {"Performance", "User Folder", "Miscellaneous"}) {
        for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
            if (group->title() == title)
                rows << group;
        }
    }
    const QList<QFrame*> lines = dialog.findChildren<QFrame*>("hrLine");
    ASSERT_EQ(rows.size(), 3);
    ASSERT_EQ(lines.size(), 2);
    rows.insert(1, lines[0]);
    // The first insertion has already moved the later groups on by one, so index 3 lies between
    // "User Folder" and "Miscellaneous".
    rows.insert(3, lines[1]);

    // 8 between neighbours, and 6 more on either side of the first line and below the second.
    std::vector<int> gaps;
    // QRect::bottom() is the last row inside the widget, hence the extra 1. A row at y 10 with
    // height 20 has its bottom at 29; a next row at y 44 leaves 44 - 29 - 1 = 14.
    for (int i = 1; i < rows.size(); ++i)
        gaps.push_back(rows[i]->y() - rows[i - 1]->geometry().bottom() - 1);
    EXPECT_EQ(gaps, (std::vector<int>{14, 14, 8, 14}));
    EXPECT_EQ(lines[0]->frameShape(), QFrame::HLine);
    // In from the dialog's edges by the platform's margins.
    const QStyle* style = dialog.style();
    EXPECT_EQ(rows[0]->pos(), QPoint(style->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog),
                                     style->pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, &dialog)));

    // The location field takes the row's width and asks for no more than a line edit does, so the widest row sets the
    // dialog's width.
    const auto* location = dialog.findChild<QLineEdit*>();
    EXPECT_EQ(location->minimumWidth(), 0);
    // The cast is unchecked: the first item in the "User Folder" group has to remain a box layout
    // that holds the location field.
    const auto* locationRow = static_cast<const QBoxLayout*>(rows[2]->layout()->itemAt(0)->layout());
    EXPECT_EQ(locationRow->stretch(locationRow->indexOf(const_cast<QLineEdit*>(location))), 10);
}

TEST_F(PreferencesDialogTest, ReturnPressesTheButtonThatHasTheFocus)
{
    // A folder other than the default, so that pressing "Default" visibly changes the field. The
    // stored folder must stay, which shows that Return did not reach OK as well.
    Pref::UserFolder.Set(HomePath("elsewhere"));
    PreferencesDialog dialog(nullptr, Analytics::instance());
    ASSERT_TRUE(ShowActive(dialog));
    QAbstractButton* reset = ButtonCalled(dialog, "Default");
    reset->setFocus();
    QTest::keyClick(reset, Qt::Key_Return);
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), UserAppSupportFolder());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(GetUserFolder(), HomePath("elsewhere"));
}

TEST_F(PreferencesDialogTest, LearnMoreOpensThePageAboutTheUserFolder)
{
    const QString page = WriteFile(Factory("Help/user-folder.html"), "<html></html>");
    // A second help page, so that opening the general index instead of the particular page would
    // be noticed.
    WriteFile(Factory("Help/index.html"), "<html></html>");
    const OpenedPages desktop;
    PreferencesDialog dialog(nullptr, Analytics::instance());
    ASSERT_TRUE(ShowActive(dialog));
    ClickButton(dialog, "Learn More");
    EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(page)});
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace

namespace {

// Four quarters have five marks, as both ends of the range carry one. The theme has to be set
// before the dialog is built and shown, so that the slider is drawn under it.
TEST_F(PreferencesDialogTest, TheSpeedSliderShowsItsTicksUnderTheApplicationsStyle)
{
    InitializeTheme();
    PreferencesDialog dialog(nullptr, Analytics::instance());
    ASSERT_TRUE(ShowActive(dialog));
    // One for each quarter of the range.
    EXPECT_EQ(TickMarksBelow(*dialog.findChild<QSlider*>()), 5);
    // The application object outlives the test, and a style sheet left on it would also apply to
    // widgets of later tests.
    qApp->setStyleSheet({});
}

} // namespace

TEST_F(PreferencesDialogTest, TheQuestionWhetherToCopyIsTranslatedWithTheDialogsTexts)
{
    // A translation of that question in the dialog's own context alone.
    class DialogTranslation : public QTranslator {
    public:
        // A null string tells Qt that this translator has no entry, so other texts fall through to
        // the source text. If the question were looked up in another context, it would stay
        // untranslated and the test would fail.
        QString translate(const char* context, const char* text, const char*, int) const override
        {
            return QByteArray(context) == "PreferencesDialog" && QByteArray(text).startsWith("The user folder")
                       ? "Translated question"
                       : QString();
        }
        // No file is loaded here, so the base class would report the translator as empty.
        bool isEmpty() const override { return false; }
    } translation;
    QCoreApplication::installTranslator(&translation);
    // Declared after the translator and therefore run before that is destroyed, also when an
    // assertion ends the test early.
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&translation); });

    PreferencesDialog dialog(nullptr, Analytics::instance());
    QString asked;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            // Cancelling ends the round without moving anything; only the wording of the question
            // matters here.
            ClickButton(*box, "Cancel");
        }
    });
    reader.start(5);
    ASSERT_TRUE(ShowActive(dialog));
    ClickButton(dialog, "Default");
    ClickButton(dialog, "OK");
    EXPECT_EQ(asked, "Translated question");
}
