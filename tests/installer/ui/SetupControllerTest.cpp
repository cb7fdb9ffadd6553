#include "installer/ui/SetupController.h"

#include "installer/ui/ApertureRunPage.h"
#include "installer/ui/InstallFilesPage.h"
#include "installer/ui/RunningHostPage.h"

#include "FrameworkLib/product/Folders.h"
#include "support/LoggedMessages.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class Wizard : public testing::Test {
protected:
    ~Wizard() override { qputenv("XDG_DATA_HOME", m_dataFolder); }

    void Open()
    {
        wizard.emplace(setup);
        wizard->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&*wizard));
    }

    QPushButton* Forward() { return wizard->findChild<QPushButton*>("forwardButton"); }
    QWidget* Page() { return wizard->findChild<QStackedWidget*>()->currentWidget(); }
    QString Heading() { return Page()->findChild<QLabel*>("mainLabel")->text(); }

    void ContinueAndAnswer(const QString& answer)
    {
        QTimer::singleShot(0, [answer] {
            for (QAbstractButton* button : static_cast<QMessageBox*>(QApplication::activeModalWidget())->buttons()) {
                if (button->text() == answer)
                    QTest::mouseClick(button, Qt::LeftButton);
            }
        });
        QTest::mouseClick(Forward(), Qt::LeftButton);
    }

    QString Outcome()
    {
        EXPECT_TRUE(QTest::qWaitFor([this] { return Forward()->text() == "Finish"; }, 60'000));
        return Heading();
    }

    QStringList running;
    InstallerSetup setup{.files = {BuildPath("payload"), HomePath("prefix")},
                         .installerProgram = BuildPath("bin/installer"),
                         .runningPrograms = [this] { return running; }};
    std::optional<SetupController> wizard;

private:
    const QByteArray m_dataFolder = qgetenv("XDG_DATA_HOME"); ///< Which a test may move.
};

} // namespace

TEST_F(Wizard, InstallsAProgramThatRendersTheInstalledLooks)
{
    running << "velumine";
    Open();
    for (QAction* action : wizard->findChildren<QAction*>()) {
        if (action->text().contains("Custom"))
            action->trigger();
    }
    ContinueAndAnswer("Disagree");
    EXPECT_EQ(Heading(), "Welcome to Velumine 7");
    ContinueAndAnswer("Agree");

    EXPECT_FALSE(Forward()->isEnabled());
    QTest::keyClicks(Page()->findChild<QLineEdit*>(), HomePath("plug-ins"));
    QTest::mouseClick(Forward(), Qt::LeftButton);

    EXPECT_EQ(Heading(), "Please quit Velumine 7");
    EXPECT_FALSE(Forward()->isEnabled());
    running.clear();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Forward()->isEnabled(); }));
    EXPECT_EQ(Heading(), "Thank you");
    QTest::keyClick(&*wizard, Qt::Key_Return);

    ASSERT_EQ(Outcome(), "Velumine 7 is installed");

    // The first run is for plug-ins that this desktop has none of: it was passed over, and only its row is shown.
    QStringList steps;
    for (const QLabel* indicator : wizard->findChildren<QLabel*>("stepIndicator"))
        steps << QTextDocumentFragment::fromHtml(indicator->text()).toPlainText().remove(QChar(0x25CF)).trimmed();
    EXPECT_EQ(steps,
              QStringList({"Licence", "Host programs", "Running programs", "Installation", "First Run", "Finish"}));
    QTest::mouseClick(Forward(), Qt::LeftButton);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(QFile::exists(HomePath("plug-ins/Orvella/Velumine 7/hostfilter.so")));
    EXPECT_TRUE(QFile::exists(HomePath("plug-ins/Orvella/layerrunner.so")));

    // Qt's texts for the application's own dialogs, and the helper that opens the user's presets.
    const QFileInfo german(HomePath("prefix/share/Orvella/Velumine 7/qtbase_de.qm"));
    EXPECT_GT(german.size(), 0);
    const QFileInfo helper(HomePath("prefix/share/Orvella/Velumine 7 Preset Helper/velumine-presets"));
    EXPECT_TRUE(helper.isExecutable());
    EXPECT_TRUE(QFile::exists(HomePath("prefix/share/applications/com.orvella.velumine7.presethelper.desktop")));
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

    const QDir looks(HomePath("prefix/share/Orvella/Velumine 7/Velumine"));
    const QString category = looks.filePath(looks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0));
    const QString bulk = QString("-bulk=%1:%2:out").arg(WritePhotograph("a.jpg"), category);
    const ProgramRun run = RunProgram(HomePath("prefix/bin/velumine"), {bulk});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QDir(HomePath("out")).isEmpty());
}

TEST_F(Wizard, EndsOnTheFailurePageWithoutChangingAnything)
{
    const QString refusingTool = WriteFile(HomePath("refuse"), "#!/bin/sh\nexit 126\n");
    QFile::setPermissions(refusingTool, QFile::ReadOwner | QFile::ExeOwner);
    const InstallerSetup sound = setup;
    const std::function<void()> faults[] = {
        [&] { setup.rightsTool = refusingTool, setup.needsRights = [](auto&) { return true; }; },
        [&] { setup.rightsTool = HomePath("missing"), setup.needsRights = [](auto&) { return true; }; },
        [&] { // An installer that carries nothing.
            setup.installerProgram = HomePath("empty/bin/installer");
            setup.files.payloadRoot = HomePath("empty/payload");
            QDir().mkpath(HomePath("empty/bin"));
            QFile::copy(BuildPath("bin/installer"), setup.installerProgram);
        },
        [&] { qputenv("XDG_DATA_HOME", HomePath("prefix/share").toUtf8()); },
    };
    for (const auto& introduceFault : faults) {
        setup = sound;
        introduceFault();
        Open();
        ContinueAndAnswer("Agree");
        EXPECT_EQ(Outcome(), "The installation failed") << &introduceFault - faults;
        EXPECT_FALSE(QFile::exists(HomePath("prefix/bin")) || QFile::exists(setup.files.companyAppSupportPath()));
    }
}

TEST(InstallationPage, RefusesEveryMoveWhileItInstallsAndSaysWhenItIsDone)
{
    // A rights tool that holds the installation until the test lets it go on.
    const QString go = HomePath("go");
    const QString tool =
        WriteFile(HomePath("hold"),
                  QString("#!/bin/sh\nwhile [ ! -e '%1' ]; do sleep 0.05; done\nexec \"$@\"\n").arg(go).toUtf8());
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    InstallFilesController installation({.files = {BuildPath("payload"), HomePath("prefix")},
                                         .installerProgram = BuildPath("bin/installer"),
                                         .rightsTool = tool,
                                         .needsRights = [](auto&) { return true; }});
    InstallFilesPage page(installation, [] { return std::vector<HostModel>(); });
    const QSignalSpy moved(&page, &SetupPage::moveRequested);
    page.didEnter(SetupPage::Direction::Forward);

    for (const auto direction : {SetupPage::Direction::Forward, SetupPage::Direction::Back})
        EXPECT_FALSE(page.canProceed(direction));
    EXPECT_FALSE(page.enableForward() || page.enableBackward());
    WriteFile(go, "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !moved.isEmpty(); }, 60'000));
    EXPECT_TRUE(installation.successfulInstall());
    EXPECT_TRUE(page.canProceed(SetupPage::Direction::Back) && page.enableForward());
    EXPECT_EQ(page.findChild<QLabel*>("informativeText")->text(), "Done.");
}

TEST(InstallationPage, TellsARefusalOfTheRightsFromAFailure)
{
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

TEST(RunningHostsPage, LogsEachProgramThatWasWaitedForWhenItHasEnded)
{
    QStringList running{"Photoshop", "Velumine 7"};
    RunningHostPage page([&] { return running.value(0); });
    QStringList said;
    const LoggedMessages logged(said);

    page.didEnter(SetupPage::Direction::Forward);
    running.removeFirst();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !said.isEmpty(); }));
    running.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.enableForward(); }));
    EXPECT_EQ(said, QStringList({"terminated Photoshop", "terminated Velumine 7"}));
}

TEST(FirstRun, StartsTheApplicationWithoutAWindowAndEndsItAgain)
{
    const QString record = HomePath("first-run");
    const QString program = WriteFile(HomePath("velumine"), QString("#!/bin/sh\necho \"$@\" > '%1'\n"
                                                                    "trap 'echo ended >> \"%1\"; exit 0' TERM\n"
                                                                    "while :; do sleep 0.05; done\n")
                                                                .arg(record)
                                                                .toUtf8());
    QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner);

    for (const auto direction : {SetupPage::Direction::Forward, SetupPage::Direction::Back}) {
        QFile::remove(record);
        ApertureRunPage page(program);
        page.didEnter(direction);
        page.didProceed();
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadFile(record).contains("ended"); }, 30'000));
        EXPECT_EQ(ReadFile(record), "-no-ui\nended\n");
    }

    // A program that is not there is passed over.
    ApertureRunPage(HomePath("missing")).didProceed();
}
