/*
 * Starts the program in its different launch modes and judges each run from outside: by exit code,
 * printed text, the photograph's bytes and the values reported for the session. Runs that need a
 * window use a scripted build, whose WINDOW_SCRIPT variable picks what the window does; the others
 * use the shipped program. Arguments such as "a.jpg" are relative, and resolve because RunProgram
 * works in the home folder where the fixture put the photograph. Some checks call the command line
 * and host detection functions directly, in the test's own process.
 */
#include "standalonelib/HostDetection.h"
#include "standalonelib/LaunchOptions.h"
#include "support/AnotherUsersRun.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"
#include "support/UsageReports.h"

#include <QCoreApplication>

#include <csignal>

namespace {

class RunModesTest : public testing::Test {
protected:
    RunModesTest() { InstallClientId(); }

    // With a shell given, that shell becomes the program's parent process, which is what host
    // detection is tested on.
    static ProgramRun Run(const QString& script, const QStringList& arguments, const QString& shell = {})
    {
        auto environment = ProgramEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("WINDOW_SCRIPT", script);
        const QString program = BuildPath("testbin/scripted_velumine");
        if (shell.isEmpty())
            return RunProgram(program, arguments, environment);
        // The shell takes the program as $0 and the arguments as "$@", so no quoting is needed.
        // The closing exit keeps the shell alive as the parent: a shell may replace itself with
        // its last command, and the program would then have the test as its parent.
        return RunProgram(shell, QStringList{"-c", R"("$0" "$@"; exit $?)", program} + arguments, environment);
    }

    const QString m_photo = WritePhotograph("a.jpg");
    // Members are initialised in the order of declaration, so this must stay below m_photo, whose
    // file it reads.
    const QByteArray m_original = ReadFile(m_photo);
};

TEST_F(RunModesTest, TheExternalEditorRewritesOnOkAlone)
{
    EXPECT_EQ(Run("cancel", {"-launchmode:external", "a.jpg"}).exitCode, 0);
    EXPECT_EQ(ReadFile(m_photo), m_original);
    EXPECT_EQ(ReportedValues("Session", "ExitPath"), QStringList{"Canceled"});

    EXPECT_EQ(Run("ok", {"-launchmode:external", "a.jpg"}).exitCode, 0);
    // The accepted edit leaves this pixel almost grey. The margin of 4 out of 255 allows for the
    // colour error of JPEG compression.
    EXPECT_LE(QImage(m_photo).pixelColor(20, 30).saturation(), 4);

    // A named file that is missing fails the run, while naming none at all does not.
    EXPECT_EQ(Run("ok", {"-launchmode:external", "-f:missing.jpg"}).exitCode, 1);
    EXPECT_EQ(Run("ok", {"-launchmode:external"}).exitCode, 0);
}

TEST_F(RunModesTest, OnlyAPhotoManagerAsParentMakesAnExternalEditor)
{
    const ProgramRun fromShell = Run("ok", {"a.jpg"}, "/bin/sh");
    EXPECT_EQ(fromShell.output, "kind 1, images 1\n");
    EXPECT_EQ(fromShell.exitCode, 0);
    EXPECT_EQ(ReadFile(m_photo), m_original);

    const QString manager = HomePath("com.adobe.Lightroom-6.1");
    // A copy of the shell under the manager's name gives the program a parent process of that
    // name. The reported version, 6.1, comes from the end of the same name.
    ASSERT_TRUE(QFile::copy(QFileInfo("/bin/sh").canonicalFilePath(), manager));
    EXPECT_EQ(Run("cancel", {"a.jpg"}, manager).output, "kind 2, images 1\n");
    EXPECT_EQ(ReportedValues("Session", "HostVersion"), QStringList{"LR 6.1"});
    // An explicit launch mode outweighs the parent's name.
    EXPECT_EQ(Run("cancel", {"-launchmode:Standalone"}, manager).output, "kind 1, images 0\n");

    // The development environment stays standalone, the system's agent is a host, whatever the name holds besides.
    const QString agent = HomePath("com.apple.coreservices.uiagent");
    ASSERT_TRUE(QFile::copy(QFileInfo("/bin/sh").canonicalFilePath(), agent));
    EXPECT_EQ(Run("cancel", {"a.jpg"}, agent).output, "kind 2, images 1\n");
    // Names that match twice fix the precedence: the agent wins over the development environment,
    // which wins over a photo manager. The mixed spellings show that case does not matter.
    const std::pair<const char*, HostKind> programs[] = {
        {"com.apple.dt.Xcode", HostKind::Standalone},
        {"com.adobe.lightroom.com.apple.dt.xcode", HostKind::Standalone},
        {"com.apple.dt.xcode.com.apple.CoreServices.UIAgent", HostKind::ExternalEditor},
        {"com.apple.Aperture", HostKind::ExternalEditor},
        {"bash", HostKind::Standalone},
    };
    for (const auto& [program, kind] : programs)
        EXPECT_EQ(HostKindOfProgram(program), kind) << program;

    EXPECT_EQ(HostDescriptionOfProgram("photoshop-elements-13"), "PSE 13");
    EXPECT_EQ(HostDescriptionOfProgram("bash"), "");
}

TEST_F(RunModesTest, TheProgramsThatAWindowStartsAreToldItDrawsForThePixelRatio)
{
    for (const char* kind : {"-launchmode:standalone", "-launchmode:external"}) {
        const ProgramRun run = Run("environment", {kind, "a.jpg"});
        // The leading newline ties the match to a whole line, so a longer variable name with the
        // same ending does not pass.
        EXPECT_TRUE(run.output.endsWith("\nQT_HIGHDPI_AWARE=1\n")) << run.output.toStdString();
    }
}

TEST_F(RunModesTest, AWindowThatCannotOpenEndsTheRunWithAnAlert)
{
    const ProgramRun failed = Run("fail", {"a.jpg"});
    EXPECT_TRUE(failed.errors.contains("The operation failed."));
    EXPECT_EQ(failed.exitCode, 1);
    // A standalone run has nothing to cancel, and always ends as accepted.
    EXPECT_EQ(ReportedValues("Session", "ExitPath"), QStringList{"OK"});
}

TEST_F(RunModesTest, AnEscapingExceptionEndsTheRunWithAnAlert)
{
    const ProgramRun run = Run("throw", {});
    // An exit code of -1 is cut to eight bits, which gives 255.
    EXPECT_EQ(run.exitCode, 255);
    EXPECT_TRUE(run.errors.contains("Orvella: Application ran out of memory."));
}

TEST_F(RunModesTest, APhotoManagersListIsReadUnlessItIsALink)
{
    const QString list = QDir::temp().filePath("com.apple.Aperture/orvella_aperture.filelist");
    QFile::remove(list); // The link that an earlier run of the test planted.
    // Of these three lines only the first counts as an image; the blank one and the text file are
    // passed over.
    WriteFile(list, QFile::encodeName(m_photo) + "\n\nnotes.txt\n");
    EXPECT_EQ(Run("cancel", {}).output, "kind 1, images 1\n");

    // The same list is put back as a link to the moved file, so being a link is all that differs
    // from the run above.
    ASSERT_TRUE(QFile::rename(list, HomePath("planted")) && QFile::link(HomePath("planted"), list));
    EXPECT_EQ(ReadPhotoManagerFileList(), QStringList());
}

TEST_F(RunModesTest, ABadCommandLineIsNamed)
{
    // A plug-in's link that cannot be served: no peer, none of that process, or a name that climbs out of the folder.
    QProcess ended;
    // The shell prints its own process id and ends. Once it has been waited for, the number names
    // no running process, unless the system has reused it.
    ended.start("sh", {"-c", "echo $$"});
    ASSERT_TRUE(ended.waitForFinished());
    const QString dead = QString(ended.readAllStandardOutput()).trimmed();
    const QString self = QString::number(QCoreApplication::applicationPid());
    // The last case gives the id of this living test process, so only the name is left to be
    // refused.
    const std::pair<QStringList, const char*> cases[] = {
        {{"-server:"}, "-server:"},
        {{"-server:a", "-clientpid:x"}, "-clientpid:x"},
        {{"a.jpg", "missing.jpg"}, "missing.jpg"},
        {{"-no-ui", "-s:1", "-s:2", "a.jpg"}, "-s:"},
        {{"-bulk=a:b"}, "three fields"},
        {{"-server:nobody", "-clientpid:0"}, "\"nobody\""},
        {{"-server:nobody", "-clientpid:" + dead}, "\"nobody\""},
        {{"-server:../../x", "-clientpid:" + self}, "\"../../x\""},
    };
    for (const auto& [arguments, culprit] : cases) {
        const ProgramRun run = RunProgram(BuildPath("bin/velumine"), arguments);
        EXPECT_EQ(run.exitCode, 2) << culprit;
        // The culprit must stand in the first line of the errors, not somewhere further down.
        EXPECT_TRUE(run.errors.section('\n', 0, 0).contains(culprit)) << run.errors.toStdString();
    }
    // This relies on the test's own environment offering no display, since RunProgram passes that
    // environment on by default.
    EXPECT_TRUE(RunProgram(BuildPath("bin/velumine"), {}).errors.contains("no display"));

    // Parsing accepts a missing file given with -f:, unlike the bare missing name among the cases
    // above.
    EXPECT_EQ(ParseCommandLine({"-f:missing.jpg", "-mfoo"}).error, "");
    EXPECT_TRUE(ParseCommandLine({"-bulk=a:b:c", "-server:a"}).serverMode);
    EXPECT_TRUE(ParseCommandLine({"-server:a", "-launchmode:standalone"}).IsWindowless());
    EXPECT_TRUE(ParseCommandLine({"-launchmode:PlugIn"}).serverMode);
    // Taking both occurrences of the switch out of the argument leaves "standalone".
    EXPECT_EQ(ParseCommandLine({"-launchmode:stand-launchmode:alone"}).RequestedHostKind(), HostKind::Standalone);
}

TEST_F(RunModesTest, WithoutAWindowOrBulkWorkARunSaysSoAndEnds)
{
    WriteFile(HomePath("notes.txt"), "text");
    const std::tuple<QStringList, int, const char*> cases[] = {
        {{"-no-ui"}, 0, "Without a window there is nothing to do."},
        {{"-no-ui", "a.jpg"}, 0, "nothing is done with the image given"},
        {{"-launchmode:external", "-no-ui", "a.jpg"}, 0, "nothing is done with the image given"},
        {{"-no-ui", "-f:notes.txt"}, 1, "wrong file format"},
    };
    for (const auto& [arguments, code, message] : cases) {
        const ProgramRun run = RunProgram(BuildPath("bin/velumine"), arguments);
        EXPECT_EQ(run.exitCode, code) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.errors.contains(message)) << run.errors.toStdString();
    }
    // None of these runs may rewrite the photograph, not even the one launched as an external
    // editor.
    EXPECT_EQ(ReadFile(m_photo), m_original);
}

TEST_F(RunModesTest, AFolderOfTheLaunchThatCannotBeReadIsNamedWithItsCause)
{
    AnotherUsersRun shared;
    ASSERT_TRUE(shared.IsValid());
    for (const char* folder : {"in/sub", "closed"})
        shared.MakeFolder(folder);
    for (const char* photograph : {"in/a.jpg", "in/sub/b.jpg", "closed/c.jpg"})
        ASSERT_TRUE(QFile::copy(m_photo, shared.Path(photograph)));
    const auto run = [&](const QStringList& arguments) {
        return shared.Run(BuildPath("testbin/scripted_velumine"), arguments,
                          {{"QT_QPA_PLATFORM", "offscreen"}, {"WINDOW_SCRIPT", "cancel"}});
    };
    // An empty server name is a bad command line and ends with 2, so any other code means that the
    // program did not get to run. This probe comes before the folders are closed, so a skipped
    // test leaves none to reopen.
    if (run({"-server:"}).exitCode != 2)
        GTEST_SKIP() << "the program cannot be run as another user here";

    const QString closed = shared.Path("closed"), sub = shared.Path("in/sub");
    const QString unread = "Velumine: Cannot read the folder %1: permission denied.\n";
    const struct {
        QStringList arguments;
        QString output;
        int exitCode;
        QString errors;
    } cases[] = {
        // What the folders hold is left out, and the window opens on the rest; a photo manager's list alike.
        {{}, "kind 1, images 1\n", 0, unread.arg(closed)},
        {{shared.Path("in/a.jpg"), closed}, "kind 1, images 1\n", 0, unread.arg(closed)},
        {{shared.Path("in")}, "kind 1, images 1\n", 0, unread.arg(sub)},
        // Without a window the run fails, as it does for a file of another type.
        {{"-no-ui", closed}, "", 1, unread.arg(closed)},
    };
    // Closed only now, because the photographs had to be copied in first. The folder "in" stays
    // readable, so its own a.jpg still counts while "in/sub" is reported.
    for (const char* folder : {"closed", "in/sub"})
        ASSERT_EQ(::chmod(QFile::encodeName(shared.Path(folder)), 0), 0);
    // Taken only when it was made just before the start.
    const QString list = WriteFile(shared.Path("tmp/com.apple.Aperture/orvella_aperture.filelist"),
                                   QFile::encodeName(shared.Path("in/a.jpg") + '\n' + closed) + '\n');
    ASSERT_TRUE(shared.GiveAway(list));
    for (const auto& [arguments, output, exitCode, errors] : cases) {
        const ProgramRun ran = run(arguments);
        EXPECT_EQ(ran.output, output) << arguments.join(' ').toStdString();
        EXPECT_EQ(ran.exitCode, exitCode) << arguments.join(' ').toStdString();
        // Only the beginning is compared, as further messages may follow.
        EXPECT_TRUE(ran.errors.startsWith(errors)) << ran.errors.toStdString();
    }
    // Without these permissions an ordinary user could not list or remove what the folders hold.
    // The loop above uses EXPECT, so a failed case still gets here.
    for (const char* folder : {"closed", "in/sub"})
        ::chmod(QFile::encodeName(shared.Path(folder)), 0777);
}

TEST_F(RunModesTest, ARunTerminatedFromOutsideRecordsNothing)
{
    QProcess program;
    auto environment = ProgramEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("WINDOW_SCRIPT", "wait");
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(HomePath(""));
    program.start(BuildPath("testbin/scripted_velumine"), {"a.jpg"});
    ASSERT_TRUE(program.waitForReadyRead(60'000)); // The window is up.

    program.terminate();
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // SIGTERM is 15, so the code is 143. The exit counts as normal because the program ends itself
    // with that code instead of dying from the signal.
    EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
    EXPECT_EQ(ReportedValues("Session", "LaunchedAs"), QStringList());
    EXPECT_EQ(ReportedValues("Session", "ExitPath"), QStringList());

    // A window that ends as usual records its session.
    EXPECT_EQ(Run("cancel", {"a.jpg"}).exitCode, 0);
    // This shows that the empty lists above come from the termination and not from reports that
    // are never written.
    EXPECT_EQ(ReportedValues("Session", "ExitPath"), QStringList{"OK"});
}

} // namespace
