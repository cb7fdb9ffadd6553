/*
 * Drives the installer's wizard as a user would, with clicks and keys sent to its widgets, and
 * then checks both the texts it shows and the files it leaves on disk. The Wizard fixture keeps an
 * InstallerSetup that a test adjusts before Open() builds the controller from it; its helpers then
 * look up whatever page is current. The later tests build single pages or an
 * InstallFilesController without the wizard around them. Installation runs in the background, so
 * the tests wait on a condition or a signal before they look at results. Small shell scripts take
 * the place of the rights tool and of the installed application, which lets a test choose how they
 * behave.
 */
#include "installer/ui/SetupController.h"

#include "installer/ui/ApertureRunPage.h"
#include "installer/ui/InstallFilesPage.h"
#include "installer/ui/RegisterPage.h"
#include "installer/ui/RunningHostPage.h"

#include "FrameworkLib/product/Folders.h"
#include "support/LoggedMessages.h"
#include "support/OpenedPages.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The wizard is an empty optional until Open() runs, so Forward(), Page(), Heading() and the other
// helpers that reach into it may be called only after that.
class Wizard : public testing::Test {
protected:
    // Environment variables belong to the whole process, so a value moved by one test would reach
    // the tests after it. The destructor also runs after a failed assertion, which a line at the
    // end of the test body would not.
    ~Wizard() override { qputenv("XDG_DATA_HOME", m_dataFolder); }

    // May be called repeatedly in a test: emplace destroys the previous wizard before it builds
    // the next from the present state of setup. A failed ASSERT leaves this helper but not the
    // test that called it.
    void Open()
    {
        wizard.emplace(setup);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*wizard));
    }

    QPushButton* Forward() { return wizard->findChild<QPushButton*>("forwardButton"); }
    // Looked up anew at each call, because the current widget changes as the wizard moves on. A
    // pointer found through an earlier call still belongs to the page of that time.
    QWidget* Page() { return wizard->findChild<QStackedWidget*>()->currentWidget(); }
    QString Heading() { return Page()->findChild<QLabel*>("mainLabel")->text(); }

    // Clicks the forward button and answers the message box that this click opens.
    void ContinueAndAnswer(const QString& answer)
    {
        // The answer has to be queued before the click, as the click does not return while the
        // modal box is open. The zero timer fires inside the box's own event loop, when the box is
        // the active modal widget. The text must match a button exactly; with no match nothing
        // closes the box.
        QTimer::singleShot(0, [answer] {
            for (QAbstractButton* button : static_cast<QMessageBox*>(QApplication::activeModalWidget())->buttons()) {
                if (button->text() == answer)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        QTest::mouseClick(Forward(), Qt::LeftButton);
    }

    /// What the final page says under its heading, which is the same whatever the outcome.
    QString Outcome()
    {
        // The installation runs while qWaitFor processes events, and the forward button reads
        // "Finish" only at the end of it; a minute is the limit. These checks are EXPECT because
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Forward()->text() == "Finish"; }, 60'000));
        EXPECT_EQ(Heading(), "Summary");
        return Page()->findChild<QLabel*>("informativeText")->text();
    }

    /// Closes each alert of a file that could not be installed as it comes, and keeps what it said.
    void AnswerInstallErrors()
    {
        // Alerts come up in the middle of an installation, at moments the test cannot foresee, so
        // a timer looks for them every 10 ms. The title and the single button tell them from other
        // boxes, such as the licence question with its two answers. The text is kept before the
        // click that closes the box, in the form "Could not install <path>. [Continue]".
        m_alerts.callOnTimeout([this] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (alert && alert->windowTitle() == "Installation Error" && alert->buttons().size() == 1) {
                installErrors << alert->text() + " [" + alert->buttons()[0]->text() + ']';
                alert->buttons()[0]->click();
            }
        });
        m_alerts.start(10);
    }

    // Matches a part of the text, so "Custom" finds "Allow a Custom Plug-in Folder". Each action
    // that contains the text is triggered, and a text that none contains does nothing.
    void TriggerMenu(const QString& text)
    {
        for (QAction* action : wizard->findChildren<QAction*>()) {
            if (action->text().contains(text))
                action->trigger();
        }
    }

    // Read through the lambda in setup at each query, so a test can start or end programs while
    // the wizard is open. It is declared before setup and wizard, and therefore outlives both.
    QStringList running;
    InstallerSetup setup{.files = {BuildPath("payload"), HomePath("prefix")},
                         .installerProgram = BuildPath("bin/installer"),
                         .runningPrograms = [this] { return running; }};
    std::optional<SetupController> wizard;
    QStringList installErrors;

private:
    QTimer m_alerts;
    // Read when the fixture is constructed, before a test body can change the variable.
    const QByteArray m_dataFolder = qgetenv("XDG_DATA_HOME"); ///< Which a test may move.
};

} // namespace

TEST_F(Wizard, InstallsAProgramThatRendersTheInstalledLooks)
{
    // Collects the addresses that would be opened on the desktop, and so has to exist before the
    // click on Finish.
    const OpenedPages desktop;
    running << "velumine";
    Open();
    // Allows a custom folder before the host page is reached, which is what gives that page the
    // line edit used below.
    TriggerMenu("Custom");
    // Disagreeing leaves the wizard on its first page, where the same button asks again.
    ContinueAndAnswer("Disagree");
    EXPECT_EQ(Heading(), "Welcome to Velumine 7");
    ContinueAndAnswer("Agree");

    // With no folder given there is nowhere to put the plug-ins, so the way forward stays shut
    // until one is typed.
    EXPECT_FALSE(Forward()->isEnabled());
    QTest::keyClicks(Page()->findChild<QLineEdit*>(), HomePath("plug-ins"));
    QTest::mouseClick(Forward(), Qt::LeftButton);

    EXPECT_EQ(Heading(), "Please quit Velumine 7");
    EXPECT_FALSE(Forward()->isEnabled());
    // Nothing tells the page that the program has ended: it has to find out by itself while
    // qWaitFor keeps the events running.
    running.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Forward()->isEnabled(); }));
    EXPECT_EQ(Heading(), "Thank you");
    // Return goes to the window, not to the button, and must move the wizard on just as a click
    // would.
    QTest::keyClick(&*wizard, Qt::Key_Return);

    // An assertion that stops the test, since everything below inspects what a successful
    // installation left behind.
    ASSERT_EQ(Outcome(), "Velumine 7 is installed. Start it from your desktop's list of applications, or as " +
                             setup.files.programPath() + '.');

    // The first run is for plug-ins that this desktop has none of: it was passed over, and only its row is shown.
    QStringList steps;
    // The indicators hold rich text. They are reduced to plain text, then the round mark and the
    // spaces around the name are removed, which leaves a bare name such as "Licence" to compare.
    for (const QLabel* indicator : wizard->findChildren<QLabel*>("stepIndicator"))
        steps << QTextDocumentFragment::fromHtml(indicator->text()).toPlainText().remove(QChar(0x25CF)).trimmed();
    EXPECT_EQ(steps,
              QStringList({"Licence", "Host programs", "Running programs", "Installation", "First Run", "Finish"}));
    // Finishing opens the installed help, as no address for it is configured.
    QTest::mouseClick(Forward(), Qt::LeftButton);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(desktop.urls, QList({QUrl::fromLocalFile(HomePath("prefix/share/Orvella/Velumine 7/Help/index.html"))}));
    // One plug-in lies in the product's own folder, the other a level higher in the company's
    // folder.
    EXPECT_TRUE(QFile::exists(HomePath("plug-ins/Orvella/Velumine 7/hostfilter.so")));
    EXPECT_TRUE(QFile::exists(HomePath("plug-ins/Orvella/layerrunner.so")));

    // Qt's texts for the application's own dialogs, and the helper that opens the user's presets.
    const QFileInfo german(HomePath("prefix/share/Orvella/Velumine 7/qtbase_de.qm"));
    EXPECT_GT(german.size(), 0);
    const QFileInfo helper(HomePath("prefix/share/Orvella/Velumine 7 Preset Helper/velumine-presets"));
    EXPECT_TRUE(helper.isExecutable());
    EXPECT_TRUE(QFile::exists(HomePath("prefix/share/applications/com.orvella.velumine7.presethelper.desktop")));
    // Both places are walked with their hidden entries. Mode 0755 passes, while 0775 fails on the
    // group's write bit. The owner must be the user who runs the test.
    for (const QString& folder : {HomePath("prefix"), HomePath("plug-ins")}) {
        QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            EXPECT_EQ(entry.permissions() & (QFile::WriteGroup | QFile::WriteOther), 0)
                << entry.filePath().toStdString();
            EXPECT_EQ(entry.ownerId(), getuid()) << entry.filePath().toStdString();
        }
    }

    // Runs the program from the prefix, not from the build folder, with the first folder of
    // installed looks as its category. The argument has the form
    // -bulk=<photograph>:<category>:out. A missing output folder counts as empty too, so the last
    // check also fails if nothing was written at all.
    const QDir looks(HomePath("prefix/share/Orvella/Velumine 7/Velumine"));
    const QString category = looks.filePath(looks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0));
    const QString bulk = QString("-bulk=%1:%2:out").arg(WritePhotograph("a.jpg"), category);
    const ProgramRun run = RunProgram(HomePath("prefix/bin/velumine"), {bulk});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QDir(HomePath("out")).isEmpty());
}

TEST_F(Wizard, EndsOnTheFailurePageWithWhatItCouldInstallInPlace)
{
    // Exit status 126 is one of the two that the installation takes for a refusal of the rights.
    const QString refusingTool = WriteFile(HomePath("refuse"), "#!/bin/sh\nexit 126\n");
    QFile::setPermissions(refusingTool, QFile::ReadOwner | QFile::ExeOwner);
    // The copy undoes what a fault changed in setup, but not the environment variable that the
    // last fault moves. That fault therefore has to stay last in the list; the fixture's
    // destructor puts the variable back. It makes the user's data folder the same as the prefix's
    // share folder, so the product's files would land among the user's presets.
    const InstallerSetup sound = setup;
    // Each fault, and what the page says besides the failure: the place refused as a whole that no alert named.
    const std::pair<std::function<void()>, QString> faults[] = {
        {[&] { setup.rightsTool = refusingTool, setup.needsRights = [](auto&) { return true; }; }, ""},
        {[&] { setup.rightsTool = HomePath("missing"), setup.needsRights = [](auto&) { return true; }; },
         "\n\n" + HomePath("missing") + ": execvp: No such file or directory"},
        {[&] { // An installer that carries nothing.
             // The installer itself is copied so that it can still run, but the payload folder
             // beside it is never created.
             setup.installerProgram = HomePath("empty/bin/installer");
             setup.files.payloadRoot = HomePath("empty/payload");
             QDir().mkpath(HomePath("empty/bin"));
             QFile::copy(BuildPath("bin/installer"), setup.installerProgram);
         },
         ""},
        {[&] { qputenv("XDG_DATA_HOME", HomePath("prefix/share").toUtf8()); },
         "\n\n" + setup.files.productAppSupportPath() +
             ": This folder holds your own presets. Please install somewhere else."},
    };
    // Started once for all faults; the timer goes on while wizards are replaced.
    AnswerInstallErrors();
    for (const auto& [introduceFault, told] : faults) {
        const auto fault = &introduceFault - &faults[0].first;
        // The order matters here: the remains of the last round go first, then setup is made sound
        // again, then the fault is introduced, and only then is the wizard built from the result.
        QDir(HomePath("prefix")).removeRecursively();
        installErrors.clear();
        setup = sound;
        introduceFault();
        Open();
        ContinueAndAnswer("Agree");
        EXPECT_EQ(Outcome(), "The Orvella software could not be installed." + told) << fault;
        // Without a payload, what the installer writes itself goes in: the client id.
        const bool carriesNothing = setup.files.payloadRoot != sound.files.payloadRoot;
        EXPECT_FALSE(QFile::exists(HomePath("prefix/bin"))) << fault;
        // Shows the difference between the faults: a refused or misplaced installation writes
        // nothing here, while one without a payload still gets as far as the id.
        EXPECT_EQ(QFile::exists(setup.files.companyAppSupportPath() + "/DuzezoRuzorura.guid"), carriesNothing) << fault;

        // One alert for each file that could not be copied; a refusal or a wrong place is told on the page alone.
        QStringList expected;
        // The list stays empty for the other faults, so an alert too many fails the comparison as
        // surely as one too few. The order of the three files counts as well.
        if (carriesNothing) {
            for (const QString& path : {setup.files.programPath(), setup.files.productAppSupportPath() + "/version",
                                        setup.files.supportPath() + "/icons/hicolor/scalable/apps/"
                                                                    "com.orvella.velumine7.svg"})
                expected << "Could not install " + path + ". [Continue]";
        }
        EXPECT_EQ(installErrors, expected) << fault;
    }
}

TEST_F(Wizard, OpensInTheMiddleOfTheScreenWithAMenuThatNamesTheProduct)
{
    Open();
    // The available geometry leaves out panels and docks. Halving odd sizes can shift a centre by
    // a pixel on each axis, so an offset of (1, 1), length 2, passes and (2, 1), length 3, does
    // not.
    const QRect screen = wizard->screen()->availableGeometry();
    const QPoint away = wizard->frameGeometry().center() - screen.center();
    EXPECT_LE(away.manhattanLength(), 2) << away.x() << ", " << away.y();

    QStringList menu;
    // A separator is an action without a text, which accounts for the empty entry in the list.
    for (const QAction* action : wizard->findChildren<QMenu*>().value(0)->actions())
        menu << action->text();
    EXPECT_EQ(menu, QStringList({"About Velumine 7", "Allow a Custom Plug-in Folder", "", "Hide Velumine 7 Installer",
                                 "Quit Velumine 7 Installer"}));
}

TEST_F(Wizard, EachCustomLocationIsAHostOfItsOwnAndOnlyTheNewestIsSelected)
{
    // Makes a host to be found: the file holds 140 bytes of filler, then the host's folder, ended
    // by a zero byte. The row expected below is the file's name without " Paths".
    WriteFile(UserAppSupportFolder() + "/Adobe/Adobe Photoshop CS6 Paths",
              QByteArray(140, 'x') + HomePath("editor").toUtf8() + '\0');
    // Stored before the wizard opens, to be offered as the text of the custom folder field.
    InstallerPreferences().setValue("customPath", HomePath("remembered"));
    Open();
    ContinueAndAnswer("Agree");
    ASSERT_EQ(Heading(), "Choose the host programs");
    const auto* list = Page()->findChild<QListWidget*>();
    // Renders each row with its tick, for example "Custom location [x]", and reads the list afresh
    // at each call.
    const auto rows = [list] {
        QStringList shown;
        for (int row = 0; row < list->count(); ++row)
            shown << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? " [x]" : " [ ]");
        return shown;
    };
    EXPECT_EQ(rows(), QStringList{"Adobe Photoshop CS6 [x]"});

    // Triggered while the page is already open, so the button has to appear at once and not just
    // on the next visit.
    TriggerMenu("Custom");
    auto* custom = Page()->findChild<QPushButton*>("customInstallButton");
    ASSERT_TRUE(custom && custom->isVisible());
    EXPECT_EQ(custom->text(), "Custom Location...");
    QTest::mouseClick(custom, Qt::LeftButton);
    auto* folder = Page()->findChild<QLineEdit*>();
    ASSERT_TRUE(folder->isVisible());
    EXPECT_EQ(folder->text(), HomePath("remembered"));
    // What is typed belongs to the first custom host. The second click adds another that starts
    // again from the remembered folder, so typing must not have replaced the remembered value.
    folder->clear();
    QTest::keyClicks(folder, HomePath("typed"));

    QTest::mouseClick(custom, Qt::LeftButton);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(rows(), QStringList({"Adobe Photoshop CS6 [ ]", "Custom location [ ]", "Custom location [x]"}));

    // Only the newest host, whose folder is the remembered one, gets the plug-ins.
    QTest::mouseClick(Forward(), Qt::LeftButton);
    ASSERT_EQ(Outcome(), "Velumine 7 is installed. Start it from your desktop's list of applications, or as " +
                             setup.files.programPath() + '.');
    EXPECT_TRUE(QFile::exists(HomePath("remembered/Orvella/Velumine 7/hostfilter.so")));
    EXPECT_FALSE(QFile::exists(HomePath("typed")) || QFile::exists(HomePath("editor/Plug-Ins")));
}

TEST_F(Wizard, TheFolderChooserHidesProgramPackages)
{
    // Two of the folders end in .app, but only the one with a Contents folder inside is a package.
    // Other.app has none and must stay visible, so the name alone does not decide.
    for (const char* path : {"apps/Editor.app/Contents", "apps/plug-ins", "apps/Other.app/Resources"})
        QDir().mkpath(HomePath(path));
    Open();
    TriggerMenu("Custom");
    ContinueAndAnswer("Agree");
    // The folder typed here is the one whose entries the chooser is expected to list.
    QTest::keyClicks(Page()->findChild<QLineEdit*>(), HomePath("apps"));

    QStringList shown;
    // Queued before the click for the same reason as the answer to a message box: the chooser is
    // modal and holds up the click that opens it.
    QTimer::singleShot(0, [&] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(chooser);
        // The file system model knows all three folders, while the view's model holds what is left
        // after hiding. Comparing the two is what tells a hidden folder from one not yet read.
        const auto* files = chooser->findChild<QFileSystemModel*>();
        const auto* view = chooser->findChild<QListView*>("listView");
        // Every folder listed first, whether it is shown or not.
        if (QTest::qWaitFor([&] { return files->rowCount(files->index(HomePath("apps"))) == 3; })) {
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        // Stands outside the condition so that the chooser closes even when the wait runs out;
        // otherwise the click would not return.
        chooser->reject();
    });
    QTest::mouseClick(Page()->findChild<QPushButton*>("browseButton"), Qt::LeftButton);
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Other.app", "plug-ins"}));
}

TEST(InstallationPage, RefusesEveryMoveWhileItInstallsAndSaysWhenItIsDone)
{
    // A rights tool that holds the installation until the test lets it go on.
    const QString go = HomePath("go");
    // Looks for the file every 0.05 seconds. The exec then replaces the script with the command it
    // was given, so the installation sees that command's own exit status.
    const QString tool =
        WriteFile(HomePath("hold"),
                  QString("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.05; done\nexec \"$@\"\n").arg(go).toUtf8());
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    InstallFilesController installation({.files = {BuildPath("payload"), HomePath("prefix")},
                                         .installerProgram = BuildPath("bin/installer"),
                                         .rightsTool = tool,
                                         .needsRights = [](auto&) { return true; }});
    InstallFilesPage page(installation, [] { return std::vector<HostModel>(); });
    // Set up before the page is entered, which starts the installation, so that no request to move
    // can be missed.
    const QSignalSpy moved(&page, &SetupPage::moveRequested);
    page.didEnter(SetupPage::Direction::Forward);

    for (const auto direction : {SetupPage::Direction::Forward, SetupPage::Direction::Back})
        EXPECT_FALSE(page.canProceed(direction));
    EXPECT_FALSE(page.enableForward() || page.enableBackward());
    const QProgressBar* busy = page.findChild<QProgressBar*>();
    // The page is never shown, so isVisible() would be false in any case. isHidden() tells whether
    // the bar itself was hidden.
    EXPECT_FALSE(busy->isHidden());
    WriteFile(go, "");
    // When the installation is done the page itself asks to move on, without a click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moved.isEmpty(); }, 60'000));
    EXPECT_TRUE(busy->isHidden());
    EXPECT_TRUE(installation.successfulInstall());
    EXPECT_TRUE(page.canProceed(SetupPage::Direction::Back) && page.enableForward());
    EXPECT_EQ(page.findChild<QLabel*>("informativeText")->text(), "Done.");
    EXPECT_EQ(page.findChild<QLabel*>("mainLabel")->text(), "Installing the Orvella software");
}

TEST(InstallationPage, TellsARefusalOfTheRightsFromAFailure)
{
    // The script's body, whether the rights are there already, and the outcome expected. Just one
    // of the three outcomes is true in each case, so a refusal is not reported as a failure as
    // well.
    struct Case {
        QByteArray rightsTool;
        bool permitted;
        bool installed, refused, failed;
    };
    for (const Case& run : {
             Case{"exec \"$@\"", false, true, false, false},
             Case{"exit 126", false, false, true, false},
             Case{"exit 127", false, false, true, false},
             Case{"exit 1", false, false, false, true},
             // Already permitted: the plan runs directly, without the rights tool.
             Case{"exit 127", true, true, false, false},
         }) {
        // The first case installs the program, and its file would otherwise still be there when a
        // later case checks that nothing was installed.
        QDir(HomePath("prefix")).removeRecursively();
        const QString tool = WriteFile(HomePath("rights"), "#!/bin/sh\n" + run.rightsTool + "\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
        InstallFilesController installation({.files = {BuildPath("payload"), HomePath("prefix")},
                                             .installerProgram = BuildPath("bin/installer"),
                                             .rightsTool = tool,
                                             .needsRights = [&](auto&) { return !run.permitted; }});
        const QSignalSpy finished(&installation, &InstallFilesController::finished);
        installation.Start({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60'000)) << run.rightsTool.data();
        EXPECT_EQ(installation.successfulInstall(), run.installed) << run.rightsTool.data();
        EXPECT_EQ(installation.authDenied(), run.refused) << run.rightsTool.data();
        EXPECT_EQ(installation.failure().has_value(), run.failed) << run.rightsTool.data();
        EXPECT_EQ(QFile::exists(HomePath("prefix/bin/velumine")), run.installed) << run.rightsTool.data();
    }
}

TEST(FinalPage, OpensTheDocumentationWhenTheUserFinishes)
{
    // Not const, unlike in the wizard's test, because the addresses are cleared between the cases.
    OpenedPages desktop;
    const PlugInFilesModel files{BuildPath("payload"), HomePath("prefix")};
    const QString addresses = HomePath("share/Orvella/Velumine 7/addresses.conf");
    // The address file is looked up in the system's folder, which is moved to the test's own. The
    // guard moves it back however the test ends.
    OverrideSystemAppSupportFolder(HomePath("share"));
    const auto restore = qScopeGuard([] { OverrideSystemAppSupportFolder({}); });
    // Lies below the prefix, apart from the address file, and is what opens when no address is
    // configured.
    const QUrl installedHelp = QUrl::fromLocalFile(WriteFile(files.productAppSupportPath() + "/Help/index.html", ""));

    // In the first case %1 is replaced by the product's name, which makes "/%1/start" into
    // "/velumine7/start". An empty list means that nothing may open.
    struct Case {
        const char* what;
        QByteArray configured;
        bool wanted;
        QList<QUrl> opened;
    };
    const Case cases[] = {
        {"an address for the product",
         "Documentation=https://docs.example/%1/start\n",
         true,
         {QUrl("https://docs.example/velumine7/start")}},
        {"an address as it stands",
         "Documentation=https://docs.example/help\n",
         true,
         {QUrl("https://docs.example/help")}},
        {"no address", "Documentation=\n", true, {installedHelp}},
        {"not wanted", "Documentation=https://docs.example/help\n", false, {}},
    };
    const InstallFilesController installation({.files = files, .installerProgram = BuildPath("bin/installer")});
    for (const auto& [what, configured, wanted, opened] : cases) {
        desktop.urls.clear();
        // The address and the user's choice are both in place before the page is built, and a new
        // page is built for each case.
        WriteFile(addresses, configured);
        InstallerPreferences().setValue("launch_help_url", wanted);
        RegisterPage page(installation, files);
        page.didEnter(SetupPage::Direction::Forward);
        page.didProceed();
        EXPECT_EQ(desktop.urls, opened) << what;
    }

    // The choice is kept for the next run.
    RegisterPage page(installation, files);
    // The last case stored false, so the true read back below can come only from ticking the box.
    page.findChild<QCheckBox*>()->setChecked(true);
    EXPECT_TRUE(InstallerPreferences().value("launch_help_url").toBool());
}

TEST(FinalPage, OffersTheRegistrationWhereItsAddressIsConfiguredWhateverTheOutcome)
{
    const PlugInFilesModel files{BuildPath("payload"), HomePath("prefix")};
    OverrideSystemAppSupportFolder(HomePath("share"));
    const auto restore = qScopeGuard([] { OverrideSystemAppSupportFolder({}); });
    const QString refusingTool = WriteFile(HomePath("refuse"), "#!/bin/sh\nexit 126\n");
    QFile::setPermissions(refusingTool, QFile::ReadOwner | QFile::ExeOwner);

    // The refusing tool is set in both rounds but comes into play only when needsRights says true,
    // so this one flag decides the outcome.
    for (const bool fails : {false, true}) {
        InstallFilesController installation({.files = files,
                                             .installerProgram = BuildPath("bin/installer"),
                                             .rightsTool = refusingTool,
                                             .needsRights = [=](auto&) { return fails; }});
        const QSignalSpy finished(&installation, &InstallFilesController::finished);
        installation.Start({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60'000));
        ASSERT_EQ(installation.successfulInstall(), !fails);
        for (const auto& [configured, offered] :
             {std::pair(QByteArray("Registration=https://register.example/\n"), true), {"Registration=\n", false}}) {
            WriteFile(HomePath("share/Orvella/Velumine 7/addresses.conf"), configured);
            RegisterPage page(installation, files);
            page.didEnter(SetupPage::Direction::Forward);
            // The page is not shown here either, so the button's own hidden flag is compared.
            const auto* button = page.findChild<QPushButton*>();
            EXPECT_EQ(!button->isHidden(), offered) << fails << configured.data();
        }
    }
}

TEST(RunningHostsPage, LogsEachProgramThatEndsWhileItWaits)
{
    // Two programs share the name bash, so that the end of one leaves the name in the list.
    QStringList running{"bash", "Photoshop", "bash", "gimp", "velumine"};
    // The second function names the program to wait for: Photoshop before velumine, and an empty
    // text once neither runs. It never names gimp or bash.
    RunningHostPage page(
        [&] { return running; },
        [](const QStringList& names) {
            return names.contains("Photoshop") ? "Photoshop" : names.contains("velumine") ? "velumine" : "";
        });
    QStringList said;
    const LoggedMessages logged(said);

    page.didEnter(SetupPage::Direction::Forward);
    // Programs that nothing waits for as well; one of two of a name.
    for (const char* ending : {"gimp", "bash", "Photoshop", "velumine"}) {
        // Takes out a single entry, so one bash goes on running to the end. Its twin's end must
        // still be logged, which a mere check for the name would miss. Waiting after each removal
        // fixes the order of the log.
        running.removeOne(ending);
        ASSERT_TRUE(QTest::qWaitFor([&] { return said.contains(QString("terminated ") + ending); })) << ending;
    }
    // The remaining bash does not hold up the page, since nothing waits for it.
    EXPECT_TRUE(page.enableForward());
    EXPECT_EQ(page.findChild<QLabel*>("mainLabel")->text(), "Thank you");
    EXPECT_EQ(said, QStringList({"terminated gimp", "terminated bash", "terminated Photoshop", "terminated velumine"}));
}

TEST(FirstRun, StartsTheApplicationWithoutAWindowAndEndsItAgain)
{
    const QString record = HomePath("first-run");
    // The script records its arguments, then runs until it is told to terminate, and notes that
    // too. A shell runs a trap only after the current command has ended, so the short sleep keeps
    // its answer quick.
    const QString program = WriteFile(HomePath("velumine"), QString("#!/bin/sh\necho \"$@\" > '%1'\n"
                                                                    "trap 'echo ended >> \"%1\"; exit 0' TERM\n"
                                                                    "while :; do sleep 0.05; done\n")
                                                                .arg(record)
                                                                .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    for (const auto direction : {SetupPage::Direction::Forward, SetupPage::Direction::Back}) {
        // The first round's record already contains "ended" and would satisfy the second round's
        // wait at once.
        QFile::remove(record);
        ApertureRunPage page(program);
        page.didEnter(direction);
        page.didProceed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(record).contains("ended"); }, 30'000));
        // Comparing the whole record shows that -no-ui was the sole argument and that the program
        // was ended once.
        EXPECT_EQ(ReadFile(record), "-no-ui\nended\n");
    }

    // A program that is not there is passed over.
    ApertureRunPage(HomePath("missing")).didProceed();
}
