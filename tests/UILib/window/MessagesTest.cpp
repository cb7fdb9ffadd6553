/*
 * Provokes the messages the window can show, from the notification bar to modal alerts, help, and
 * the question about usage reports. Files are prepared in a state that causes the message: cut
 * short, unreadable, or blocked by a link or a directory. Modal dialogs hold up the test's own
 * code, so a timer or a handler set up beforehand reads and answers them. What the tests then
 * check is the text told, the files on disk, the stored preference and the counted or reported
 * values.
 */
#include "FrameworkLib/product/UsageCounters.h"
#include "FrameworkLib/product/WebAddresses.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/export/SaveDialog.h"
#include "UILib/window/OVUpdateDetails.h"
#include "UILib/window/consent/MachineReport.h"
#include "UILib/window/consent/UsageConsent.h"
#include "UILib/window/panes/NotificationPanel.h"
#include "WindowTest.h"
#include "ovlib/system/Alerts.h"
#include "support/OpenedPages.h"
#include "support/UsageReports.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace {

using MessagesTest = WindowTest;

// Drops the tags and resolves escaped characters, so that file names compare as the user reads
// them.
QString PlainTextOf(const QString& richText)
{
    return QTextDocumentFragment::fromHtml(richText).toPlainText();
}

TEST_F(MessagesTest, EditsThatCannotBeSavedRaiseANoticeWhichCanBeSwitchedOff)
{
    Start();
    const QString notes = WriteFile(HomePath("notes.txt"), "Not a sidecar\n");
    // Both names a sidecar could take are blocked: a.jpg.xmp is a link to a text file, and a.xmp
    // is a directory.
    QFile::link(notes, HomePath("photos/a.jpg.xmp"));
    QDir().mkpath(HomePath("photos/a.xmp"));
    SlideTo(0.8);

    const auto* bar = window->findChild<QWidget*>("notificationsWidget");
    // Saving happens in the background after the edit, so the notice may take a while to come.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 20000));
    // The names are escaped into the rich text of the message, which says why the edits cannot be saved.
    const QString message = bar->findChildren<QLabel*>().last()->text();
    EXPECT_TRUE(Qt::mightBeRichText(message));
    EXPECT_EQ(PlainTextOf(message), QString("The changes to \"%1\" could not be saved, and will be lost when you quit. "
                                            "Its sidecar \"%1.xmp\" is a link to \"%2\", which is not an XMP file.")
                                        .arg(HomePath("photos/a.jpg"), notes));
    // The save must not have written through the link into the text file.
    EXPECT_EQ(ReadFile(notes), "Not a sidecar\n");

    QApplication::processEvents();
    ClickButton(*bar, "Don't show again");
    ClickButton(*bar, "Dismiss");
    // Once switched off, a warning stays hidden, while a critical message still shows and cannot
    // be dismissed.
    window->ShowNotifyPanel({NotifyType::Warning, "Again"});
    EXPECT_FALSE(bar->isVisible());
    window->ShowNotifyPanel({NotifyType::Critical, "Worse"});
    EXPECT_TRUE(bar->isVisible() && !ButtonCalled(*bar, "Dismiss")->isVisible());
    EXPECT_FALSE(ButtonCalled(*bar, "Learn More")->isVisible());
    // The third value is what brings up the Learn More button; the same message without it has
    // none.
    window->ShowNotifyPanel({NotifyType::Critical, "Worse", 1});
    EXPECT_TRUE(ButtonCalled(*bar, "Learn More")->isVisible());
}

TEST_F(MessagesTest, EachMessageGetsNewContentSizedToItsText)
{
    Start();
    const auto* bar = window->findChild<QWidget*>("notificationsWidget");
    const auto message = [&] { return bar->findChildren<QLabel*>().last(); };

    window->updateAvailable({"7.0.1", "7.1"});
    ASSERT_TRUE(bar->isVisible());
    const QLabel* update = message();
    EXPECT_EQ(update->text(), "New Update Available!\r\nCurrentVersion: 7.0.1\r\nNew Version: 7.1");
    // The width is that of the whole text measured as a single line, so it is an upper bound for
    // each of the three lines.
    EXPECT_EQ(update->maximumWidth(), QFontMetrics(update->font()).horizontalAdvance(update->text()));
    EXPECT_EQ(update->minimumHeight(), 4 * QFontMetrics(bar->findChild<NotificationPanel*>()->font()).height());

    // A link opens in the browser; the widgets of the message before are gone.
    const QPointer<const QLabel> before = update;
    window->ShowNotifyPanel({NotifyType::Tip, R"(See <a href="https://example.org/">the notes</a>.)"});
    // The replaced label is deleted in a turn of the event loop. The QPointer then turns null,
    // whereas the plain pointer named update must not be used any more.
    QApplication::processEvents();
    EXPECT_TRUE(before.isNull());
    EXPECT_TRUE(message()->openExternalLinks());
    EXPECT_EQ(bar->findChildren<QLabel*>().size(), 2) << "an icon and a message";
}

TEST_F(MessagesTest, TheBarTellsOfAFileThatEndsEarlyWhileItIsTheCurrentImage)
{
    const QByteArray whole = ReadFile(WritePhotograph("whole.jpg", {640, 480}));
    // The first third of a valid JPEG file keeps its header and some picture data, so the image
    // opens but ends early.
    const QString cut = WriteFile(HomePath("photos/cut.jpg"), whole.left(whole.size() / 3));
    // Takes the place of the fixture's photos before Start, with the cut file first so that it is
    // the current image.
    photos = importer.ImportFiles({cut, WritePhotograph("photos/whole.jpg", {640, 480})}).added;
    ASSERT_EQ(photos.size(), 2);
    Start();
    ASSERT_EQ(window->GetScene()->CurrentImage(), photos.first());

    const auto* bar = window->findChild<QWidget*>("notificationsWidget");
    const auto message = [&] { return bar->findChildren<QLabel*>().last()->text(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 20000));
    EXPECT_EQ(PlainTextOf(message()),
              "\"cut.jpg\" ends early: the lower part of the picture, or its finer detail, is missing.");

    // Another image takes the message back; the cut one, whose end is known by now, brings it at once.
    window->GetScene()->nextImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetScene()->CurrentImage() == photos.last(); }));
    // No wait here: the message has to be gone as soon as the other image is current.
    EXPECT_FALSE(bar->isVisible());
    window->GetScene()->previousImage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetScene()->CurrentImage() == photos.first(); }));
    // No wait here either, since how the file ends was found on the first visit.
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(MessagesTest, TheNoticeOfACutFileShowsWholeAndThePictureBelowItToo)
{
    // Larger than the preview, so that each is fitted to it; the first one green, so that what stays of it shows.
    constexpr QSize kSize(2400, 1600);
    QImage green(kSize, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QByteArray whole = ReadFile(WritePhotograph("whole.jpg", kSize));
    photos = importer
                 .ImportFiles({WriteImage("photos/green.jpg", green),
                               WriteFile(HomePath("photos/truncated_Kleiber.jpg"), whole.left(whole.size() / 3))})
                 .added;
    ASSERT_EQ(photos.size(), 2);
    Start();
    // Waits until the cache has finished its work, so that later comparisons do not catch a
    // picture still being loaded.
    const auto settled = [&] { return QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 20000); };
    Scene().ZoomToFit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Scene().State() == SceneState::SinglePreview; }));
    ASSERT_TRUE(settled());
    // The bar comes with the cut photograph, over a preview that was drawn without it.
    Scene().nextImage();
    const auto* bar = window->findChild<QWidget*>("notificationsWidget");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 20000));
    ASSERT_TRUE(settled());
    // Gives the screen time to show the last painting before it is grabbed.
    QTest::qWait(100);

    // What the screen shows is what a window drawn anew shows.
    const auto onScreen = [&] { return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage(); };
    // Reads the pixels from the screen instead of letting the widget draw itself, which would
    // paint everything anew and hide rows left over from before the bar came.
    const QImage shown = onScreen();
    window->repaint();
    EXPECT_TRUE(shown == onScreen()) << "rows of the picture before the bar stay on the screen";

    // The text is all there, at the window's default size and at its smallest.
    const auto* message = bar->findChildren<QLabel*>().last();
    const auto* dismiss = ButtonCalled(*bar, "Dismiss");
    // Both sizes are copied into the list before the first resize, so the second round uses the
    // minimum size whatever the first one did.
    for (const QSize size : {window->size(), window->minimumSize()}) {
        window->resize(size);
        QTest::qWait(100);
        // Label and button are both mapped into the bar's coordinates, as their own positions are
        // relative to their parents and could not be compared.
        const QRect label(message->mapTo(bar, QPoint()), message->size());
        const QRect button(dismiss->mapTo(bar, QPoint()), dismiss->size());
        EXPECT_TRUE(bar->rect().contains(label)) << size.width() << ": the label runs out of the bar";
        EXPECT_FALSE(label.intersects(button)) << size.width() << ": the label runs under the button";
        // Laid out as the label lays it out, in its width.
        QTextDocument text;
        text.setDefaultFont(message->font());
        // A text document has a margin of its own by default; with it the computed height would
        // exceed what the label needs.
        text.setDocumentMargin(0);
        text.setHtml(message->text());
        text.setTextWidth(message->contentsRect().width());
        // A line that could not be broken makes the ideal width larger than the width that was
        // set.
        EXPECT_LE(text.idealWidth(), message->contentsRect().width()) << size.width() << ": the text is not wrapped";
        EXPECT_LE(text.size().height(), message->contentsRect().height())
            << size.width() << ": the wrapped text is higher than its label";
    }
}

TEST_F(MessagesTest, AnExportThatCanWriteNothingSaysWhy)
{
    const QString notes = WriteFile(HomePath("photos/notes.jpg"), "Not a picture\n");
    photos = importer.ImportFiles({notes, WritePhotograph("photos/b.jpg")}).added;
    ASSERT_EQ(photos.size(), 2);
    Start();
    // The file has to be known as unreadable before the export starts, since the alert repeats
    // that reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return photos.first()->IsUnreadable(); }, 20000));

    // The dialog is taken as it proposes; the alert that follows is read.
    QTimer accept;
    // The save dialog runs its own event loop while the export call waits, so a timer looks for it
    // every 5 milliseconds and presses its last button.
    QObject::connect(&accept, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<SaveDialog*>(QApplication::activeModalWidget()))
            dialog->findChildren<QPushButton*>("SaveDialogBtn").last()->click();
    });
    accept.start(5);
    QStringList alerts;
    // The hook receives the alerts in place of the user. It refers to a local list and is
    // therefore taken out again at the end of the test.
    SetAlertHook([&](const QString&, const QString& message) { alerts << message; });
    const QSignalSpy finished(&exporter, &Exporter::FinishedRendering);
    exporter.ExportItems({photos.first()}, false);
    // The signal comes even when nothing could be written; the export reports its end in either
    // case.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 20000));
    EXPECT_EQ(alerts, QStringList("Nothing has been exported.\n\nCannot read " + notes + ": the file is damaged."));

    // Beside a photograph that is written, it is passed over as the browser shows it: no further alert.
    exporter.ExportItems(photos, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 2; }, 20000));
    // The count is still the one from the first export, although the unreadable file was part of
    // this one too.
    EXPECT_EQ(alerts.size(), 1);
    SetAlertHook({});
}

TEST_F(MessagesTest, RunningOutOfMemoryIsToldOnce)
{
    Start();
    const MessageAnswers answers{"OK"};
    for (int i = 0; i < 2; ++i) {
        emit MediaCache::Instance()->outOfMemory();
        // Delivers what the signal has queued, so that each round is finished before the next one
        // begins.
        QCoreApplication::sendPostedEvents();
    }
    // The signal was sent twice but only one message box was answered.
    EXPECT_EQ(answers.texts.size(), 1);
}

TEST_F(MessagesTest, HelpThatCannotBeOpenedSaysSoWhileNothingCanEndTheRun)
{
    Start(HostKind::ExternalEditor);
    QAction* exportAction = window->menuBar()->actions().first()->menu()->actions().first();
    // Save is disabled beforehand, so that restoring the former states can be told from simply
    // enabling everything: false, true, true must come back, not true three times.
    ButtonCalled(*window, "Save")->setEnabled(false);
    const auto states = [&] {
        return QList<bool>{ButtonCalled(*window, "Save")->isEnabled(), ButtonCalled(*window, "Quit")->isEnabled(),
                           exportAction->isEnabled()};
    };
    const QList<bool> before = states();

    QList<bool> meanwhile;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Read while the message box is open, the time in which the actions that could end the
            // run have to be disabled.
            meanwhile = states();
            box->accept();
        }
    });
    reader.start(5);
    // Returns once the box has been accepted, so meanwhile is filled when it is compared below.
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);

    EXPECT_EQ(meanwhile, (QList<bool>{false, false, false}));
    EXPECT_EQ(states(), before);
    EXPECT_EQ(before, (QList<bool>{false, true, true}));
    EXPECT_EQ(UsageCounters()["HelpInvoked"], 1);
}

TEST_F(MessagesTest, HelpOpensTheConfiguredAddressElseThePageInstalledWithTheProgram)
{
    Start();
    // The installed page exists in every case. The failures below therefore come from the desktop
    // having no browser and not from a missing file.
    const QString page = WriteFile(Factory("Help/index.html"), "<html></html>");
    const QString pageUrl = QUrl::fromLocalFile(page).toString();
    struct Case {
        const char* address; ///< Configured for the documentation; empty for none.
        bool browser;        ///< Whether the desktop has one.
        QString opened;      ///< What it is given.
        QString message;     ///< What the user is told.
    };
    const Case cases[] = {
        {"", true, pageUrl, ""},
        {"https://help.invalid/velumine 7", true, "https://help.invalid/velumine%207", ""},
        {"", false, "", "Unable to open '" + pageUrl + "'."},
        {"https://help.invalid/", false, "", "Unable to open 'https://help.invalid/'."},
    };
    for (const Case& test : cases) {
        // Written anew for each case while the window stays open, so the address has to be read
        // when help is asked for.
        WriteFile(WebAddressesFile(), QByteArray("Documentation=") + test.address + '\n');
        std::optional<OpenedPages> desktop;
        std::optional<NoBrowser> bare;
        test.browser ? (void)desktop.emplace() : (void)bare.emplace();
        QStringList told;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                told << box->text();
                EXPECT_EQ(box->icon(), QMessageBox::Warning);
                box->accept();
            }
        });
        reader.start(5);
        // The window takes its keys again once the message of the last case has gone.
        ASSERT_TRUE(ShowActive(*window));
        Press(Qt::Key_F1);

        // A page that opened leaves the list empty; otherwise exactly one message must have been
        // told, with the address in it.
        EXPECT_EQ(told, test.message.isEmpty() ? QStringList() : QStringList{test.message}) << test.address;
        if (desktop) {
            EXPECT_EQ(desktop->urls, QList<QUrl>{QUrl(test.opened)}) << test.address;
        }
    }
}

TEST_F(MessagesTest, OnlyItsButtonsAnswerTheConsentQuestion)
{
    InstallClientId();
    Pref::AnalyticsEnabled.Remove();
    // A report waiting to be sent, so that the test can see what declining does to it.
    const QString report = WriteFile(ReportsFolder() + "/1.txt", "waiting");
    InNextDialog([](QWidget& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        // Escape, Return and closing must all leave the question open; after them, Decline is what
        // ends it.
        dialog.close();
        EXPECT_TRUE(dialog.isVisible());
        ClickButton(dialog, "Decline");
    });
    RequestPermissionForAnalytics(nullptr, Analytics::instance());

    // The fallback is true, so the check passes only when a refusal was really stored, not when
    // the answer is merely missing.
    EXPECT_FALSE(Pref::AnalyticsEnabled.GetOr(true));
    EXPECT_FALSE(QFileInfo::exists(report));
    // The page follows the list of languages in its order: "C" ahead of German still gives the
    // English wording.
    EXPECT_TRUE(ConsentPage({"C", "de-DE"}).contains("Product Improvement Program"));
    EXPECT_NE(ConsentPage({"de", "ja"}), ConsentPage({"en"}));
    EXPECT_FALSE(ConsentPage({"en"}).contains("href"));
}

TEST_F(MessagesTest, TheFirstStartAsksOverTheWindowOnceItHasItsPlace)
{
    Pref::AnalyticsEnabled.Remove();
    QRect windowWhenAsked, dialogPlace;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // The timer may fire while Start is still running, so the window has to exist before its
        // geometry is read.
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && window) {
            windowWhenAsked = window->frameGeometry();
            dialogPlace = dialog->frameGeometry();
            ClickButton(*dialog, "Decline");
        }
    });
    answerer.start(5);
    Start();

    ASSERT_TRUE(QTest::qWaitFor([] { return Pref::AnalyticsEnabled.IsSet(); }, 10'000)) << "nobody was asked";
    EXPECT_FALSE(Pref::AnalyticsEnabled.Get());
    EXPECT_TRUE(window->isVisible());
    // The question must wait until the window has its final place; a dialog put up earlier would
    // be centred on a place the window then leaves.
    EXPECT_EQ(windowWhenAsked, window->frameGeometry()) << "the window moved after the question was placed on it";
    EXPECT_TRUE(windowWhenAsked.contains(dialogPlace));
}

TEST_F(MessagesTest, TheMachineIsReportedTwiceAYear)
{
    InstallClientId();
    Pref::AnalyticsEnabled.Set(true);
    Analytics recorder;
    SendMachineSpecs(recorder);
    // The second call follows at once and must report nothing, which is why a single value is
    // expected below.
    SendMachineSpecs(recorder);
    EXPECT_EQ(ReportedValues("PCSpecs", "OS"), QStringList{"Linux"});
    // value(0) gives an empty string for a missing report, which converts to 0 and fails the check
    // instead of reading past the end.
    EXPECT_GT(ReportedValues("PCSpecs", "RAM").value(0).toInt(), 0);

    // Sets the last report seven months back, beyond the half year, so the next call has to send a
    // second one.
    OpenPreferences().setValue("FilterDialog/LastTimeMachineSpecsSent", QDateTime::currentDateTime().addMonths(-7));
    SendMachineSpecs(recorder);
    EXPECT_EQ(ReportedValues("PCSpecs", "OS").size(), 2);
}

} // namespace
