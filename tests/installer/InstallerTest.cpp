/*
 * Checks the installer's parts within the test process: finding hosts and running programs,
 * launching tools with or without a rights tool, and planning and carrying out an installation.
 * Files and small shell scripts below the test's home take the place of the editors' settings, the
 * rights tool and the file manager. The Installation fixture plans, admits and carries out in that
 * order; its tests change the payload, the folders or the hosts between runs and read the result
 * from the disk. The last test starts the built preset helper as a process of its own.
 */
#include "FrameworkLib/product/Folders.h"
#include "installer/CopyEngine.h"
#include "installer/InstallFilesController.h"
#include "installer/InstallPlanner.h"
#include "installer/OneLineTasksWithOutput.h"
#include "installer/RunningHosts.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <QDateTime>
#include <QDirIterator>
#include <QProcess>

#include <gmock/gmock.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The 140 filler bytes take the place of the header that comes before the folders. Files without a
// header are written directly with WriteFile.
void WritePathsFile(const QString& name, const QByteArray& folders)
{
    WriteFile(UserAppSupportFolder() + "/Adobe/" + name + " Paths", QByteArray(140, 'x') + folders);
}

class Installation : public testing::Test {
protected:
    Installation() { WritePayload("7.1", "first"); }

    // All the files named here get the same content, so the text found at a destination tells
    // which payload it came from. The program and the preset helper each have a version file of
    // their own.
    void WritePayload(const QByteArray& version, const QByteArray& content)
    {
        for (const char* name : {"Standalone/velumine", "Standalone/com.orvella.velumine7.svg", "PlugIn/hostfilter.so",
                                 "LayerRunner/layerrunner.so", "Settings/Looks/Slide/a.f1s", "Translations/qt_de.qm",
                                 "PresetHelper/Velumine 7 Preset Helper/velumine-presets"})
            WriteFile(files.payloadRoot + '/' + name, content);
        WriteFile(files.payloadRoot + "/Standalone/version", version);
        WriteFile(files.payloadRoot + "/PresetHelper/Velumine 7 Preset Helper/version", version);
    }

    QString PresetHelper() const
    {
        return files.companyAppSupportPath() + "/Velumine 7 Preset Helper/velumine-presets";
    }

    /// What failed, each as "path: reason"; nothing when all is installed.
    QStringList Install()
    {
        // The plan goes through JSON and back, as it does on its way to the second process, so
        // anything that the format loses shows here. value() throws when the text cannot be read
        // back.
        InstallPlan plan = InstallPlan::FromJson(PlanInstallation(files, hosts).ToJson()).value();
        // Admission comes before anything is carried out: a refused plan gives one line, and the
        // disk stays as it was.
        if (auto refusal = AdmitPlan(plan, files.payloadRoot))
            return {refusal->path + ": " + refusal->reason};
        QStringList failed;
        for (const InstallFailure& failure : CarryOutPlan(plan, [](auto&) {}))
            failed << failure.path + ": " + failure.reason;
        return failed;
    }

    // The order of these members matters: `plugIns` and `files` are built from `root`, and `hosts`
    // from `plugIns`. Tests replace `hosts`, so it alone is not constant.
    const QString root = HomePath("system");
    const QString plugIns = root + "/editor/plug-ins";
    const PlugInFilesModel files{HomePath("payload"), root + "/usr/local"};
    std::vector<HostModel> hosts{CustomHost(plugIns)};
};

} // namespace

/// The messages that Qt's message functions write while it lives.
class LoggedMessages {
public:
    // Only one object may live at a time. A second one would save Collect as the previous handler,
    // and the handler from before the first would be lost.
    LoggedMessages()
    {
        lines.clear();
        s_previous = qInstallMessageHandler(Collect);
    }
    ~LoggedMessages() { qInstallMessageHandler(s_previous); }

    // Static, because Qt takes a plain function as its handler, with no object to go with it. The
    // lines outlive the object, so they can be read after its scope has ended; the next object
    // clears them.
    static inline QStringList lines;

private:
    // Messages are not passed on to the previous handler, so nothing is printed while they are
    // collected.
    static void Collect(QtMsgType, const QMessageLogContext&, const QString& message) { lines << message; }
    static inline QtMessageHandler s_previous = nullptr;
};

TEST(HostDiscovery, OffersSupportedEditorsNewestFirst)
{
    WritePathsFile("Adobe Photoshop CS5.1", "/opt/five");
    // The null is added as a character of its own, since QByteArray would end at a null inside the
    // literal.
    WritePathsFile("Adobe Photoshop CS6", QByteArray("/opt/six") + '\0');
    WritePathsFile("Adobe Photoshop CC 2014", QByteArray("/opt/cc") + '\0' + "/opt/extras" + '\0');
    WritePathsFile("Adobe Photoshop Elements 11", "/opt/limited");
    WritePathsFile("Adobe Photoshop CS7", "../../etc");
    WritePathsFile("Adobe Photoshop CS8", "");
    // An older editor's file, without the header; and one too short to hold a folder.
    WriteFile(UserAppSupportFolder() + "/Adobe/Adobe Photoshop CS9 Paths", "/opt/nine");
    const QString tiny = WriteFile(UserAppSupportFolder() + "/Adobe/Adobe Photoshop CS10 Paths", "/opt");
    QDir().mkpath(LightRoomPresetDir());

    QStringList found;
    const LoggedMessages logged;
    for (const HostModel& host : DiscoverHosts())
        found << host.hostName + '=' + host.plugInPath;
    // A file with one folder gives that folder with /Plug-Ins added, as for /opt/six; where a
    // second folder follows, as in the CC 2014 file, that one is taken as it stands. CS5.1,
    // Elements, the relative path of CS7, the empty CS8 and the short CS10 are not offered. The
    // photo manager comes last and has no plug-in folder.
    EXPECT_EQ(found.join('|'), "Adobe Photoshop CS9=/opt/nine/Plug-Ins|Adobe Photoshop CC 2014=/opt/extras|"
                               "Adobe Photoshop CS6=/opt/six/Plug-Ins|Adobe Lightroom=");

    // Every file is told of as it is found, and each short one as it is read.
    QStringList expected;
    // This list is sorted by name, so the discovery has to read the files in the same order for
    // the messages to match.
    for (const QFileInfo& file : QDir(UserAppSupportFolder() + "/Adobe").entryInfoList({"*Paths"}, QDir::Files)) {
        expected << "Found path file " + file.filePath();
        // CS8 is exactly 140 bytes long, a header with no folder after it, so it does not count as
        // short.
        if (file.size() < 140)
            expected << "Wait, we're looking for an FSSPec???";
        if (file.filePath() == tiny)
            expected << "Could not parse paths file: too short: " + tiny;
    }
    EXPECT_EQ(logged.lines, expected);
    // Eight files are found, two are under 140 bytes (CS9 with 9 and CS10 with 4), and one of
    // these is too short to use. The count keeps an empty listing from agreeing with an empty log.
    EXPECT_EQ(expected.size(), 8 + 2 + 1);
}

TEST(Authorization, OnlyTheRefusalCodesAndTheRightsToolsRefusalsCountAsRefusals)
{
    // The refusals run from 5530 to 5540: both ends count, and their neighbours 5529 and 5541 do
    // not. The two statuses of the rights tool below become 5530 and 5531, inside that range,
    // while a status of 1 becomes 0 and so is no refusal.
    for (const auto& [code, refusal] :
         {std::pair{5529, false}, {5530, true}, {5535, true}, {5540, true}, {5541, false}, {0, false}, {-60006, false}})
        EXPECT_EQ(IsFatalAuthCode(code), refusal) << code;
    // The rights tool ends so when its question was dismissed, and when the answer was no.
    for (const auto& [status, code] : {std::pair{126, 5530}, {127, 5531}, {0, 0}, {1, 0}})
        EXPECT_EQ(AuthorizationCode(status), code) << status;
}

TEST(ToolRunner, ReturnsAllTheToolPrintsAndTellsErrorOutputAndAToolThatCannotStart)
{
    const QString longLine = QString(200, 'a') + "\n";
    struct Case {
        QString tool;
        QStringList arguments;
        QString output;
        // No value means that the run has to end without an error.
        std::optional<int> code;
        QString errors;
    };
    for (const Case& run : {
             Case{"/bin/echo", {}, "\n", std::nullopt, ""},
             Case{"/bin/sh", {"-c", "printf '%s\\n' " + QString(200, 'a')}, longLine, std::nullopt, ""},
             // The exit status is not judged, and what went to standard output still comes back.
             Case{"/bin/sh", {"-c", "echo out; echo bad >&2; exit 3"}, "out\n", TaskError::kWroteErrors, "bad\n"},
             Case{"/nonexistent/tool", {"x"}, "", TaskError::kNotStarted, ""},
         }) {
        // Filled with a code that no case expects, so a run without an error has to clear it and
        // cannot just leave it alone.
        std::optional<TaskError> error = TaskError{99};
        EXPECT_EQ(OneLineTasksWithOutput::StringByLaunchingPath(run.tool, run.arguments, &error), run.output)
            << qPrintable(run.tool + ' ' + run.arguments.join(' '));
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, run.code) << qPrintable(run.tool);
        if (error) {
            EXPECT_EQ(error->standardError, run.errors);
            // The description is filled only when the tool could not be started; for error output
            // the text is in `standardError`.
            EXPECT_EQ(error->description.isEmpty(), run.code != TaskError::kNotStarted);
        }
    }
}

// The owner needs the right to read as well as to execute, because the shell named in the first
// line opens the script itself.
QString WriteTool(const QString& name, const QByteArray& script)
{
    const QString tool = WriteFile(HomePath(name), "#!/bin/sh\n" + script + "\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    return tool;
}

TEST(AuthorizedToolRunner, StartsTheArgumentVectorThroughTheRightsToolAndTellsRefusals)
{
    // The size includes the null pointer that ends the vector for exec: no arguments give 1, and
    // two give 3.
    const ArgumentVector none({});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none.data()[0], nullptr);
    const ArgumentVector two({"a b", "é"});
    ASSERT_EQ(two.size(), 3u);
    // The accented letter has to arrive as its two UTF-8 bytes.
    EXPECT_STREQ(two.data()[1], "\xc3\xa9");
    EXPECT_EQ(two.data()[2], nullptr);

    // The stand-in rights tool runs the vector it is given, as the real one does once the user has agreed.
    const QString granting = WriteTool("grant", "exec \"$@\"");
    // 126 and 127 are the statuses that AuthorizationCode turns into the cancelled and the denied
    // code.
    const QString dismissed = WriteTool("dismiss", "exit 126");
    const QString refused = WriteTool("refuse", "exit 127");
    struct Case {
        // Holds the rights tool and, as its second value, whether the launch is already permitted.
        // With that set, the tool is started directly, so even a rights tool that refuses does no
        // harm.
        Authorization authorization;
        QString tool;
        QStringList arguments;
        QString output;
        std::optional<int> code;
    };
    for (const Case& run : {
             Case{{granting}, "/bin/echo", {}, "\n", std::nullopt},
             Case{{granting}, "/bin/sh", {"-c", "printf '%s' " + QString(200, 'a')}, QString(200, 'a'), std::nullopt},
             // Every argument reaches the tool as it stands, with no shell in between.
             Case{{granting}, "/usr/bin/printf", {"%s|", "a b;$(touch x)'"}, "a b;$(touch x)'|", std::nullopt},
             // The tool's own status is not judged.
             Case{{granting}, "/bin/sh", {"-c", "echo out; exit 3"}, "out\n", std::nullopt},
             Case{{dismissed}, "/bin/echo", {"x"}, "", kAuthorizationCancelled},
             Case{{refused}, "/bin/echo", {"x"}, "", kAuthorizationDenied},
             Case{{HomePath("missing")}, "/bin/echo", {"x"}, "", 5505},
             // Already permitted: the rights tool is not asked.
             Case{{refused, true}, "/bin/echo", {"direct"}, "direct\n", std::nullopt},
             Case{{granting, true}, HomePath("missing"), {}, "", 5505},
         }) {
        const QString label = run.authorization.rightsTool + ' ' + run.tool + ' ' + run.arguments.join(' ');
        // Each case launches its tool three times, in the three ways that the class offers, and
        // all of them have to give the same code. The error is set to 99 before the first two so
        // that a stale value cannot pass.
        std::optional<TaskError> error = TaskError{99};
        EXPECT_EQ(OneLineTasksWithOutput::StringByLaunchingPathWithAuthorization(run.tool, run.arguments,
                                                                                 run.authorization, &error),
                  run.output)
            << qPrintable(label);
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, run.code) << qPrintable(label);
        error = TaskError{99};
        OneLineTasksWithOutput::AuthorizedLaunchPath(run.tool, run.arguments, run.authorization, &error);
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, run.code) << qPrintable(label);
        // 5505 says that a program could not be started, which is a failure but not a refusal. The
        // other codes in the table are refusals.
        EXPECT_EQ(error && IsFatalAuthCode(error->code), run.code && *run.code != 5505) << qPrintable(label);

        // The same judgement for a run that the caller feeds and reads while it goes on.
        QProcess task;
        OneLineTasksWithOutput::AuthorizedLaunchPath(task, run.tool, run.arguments, run.authorization);
        task.waitForFinished();
        // The judgement rests on how the task ended, so it has to wait until the task has
        // finished.
        error = OneLineTasksWithOutput::AuthorizationError(task, run.authorization);
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, run.code) << qPrintable(label);
    }
    // Had a shell read the arguments, the `touch x` among them would have left this file behind.
    EXPECT_FALSE(QFile::exists("x") || QFile::exists(HomePath("x")));
}

TEST(HostDiscovery, FindsRunningHostsAndTheApplication)
{
    const std::vector<HostModel> hosts{CustomHost("/x"), {HostModel::Kind::PhotoManager, "", "", 0}};
    // A host's name has to stand at the beginning, so "My Photoshop" gives nothing. "Lightroom
    // Installer" begins rightly but is not the host either. The application itself is reported
    // too, though it is not among the hosts.
    const std::pair<const char*, const char*> cases[] = {
        {"Photoshop CC", "Photoshop"}, {"My Photoshop", ""},       {"Lightroom 5", "Lightroom"},
        {"Lightroom Installer", ""},   {"velumine", "Velumine 7"},
    };
    for (const auto& [process, expected] : cases)
        EXPECT_EQ(CheckForRunningHosts(hosts, {"bash", process}), expected) << process;
    const QStringList names = RunningProgramNames();
    // The test program is certainly running, so an empty list cannot satisfy the check that
    // follows.
    EXPECT_TRUE(names.contains("installer_tests"));
    // The threads of the kernel are no programs, though they are the administrator's.
    EXPECT_FALSE(names.contains("kthreadd"));
}

TEST(HostDiscovery, WaitsOnlyForTheUsersOwnPrograms)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only an administrator can start a program as another user";
    // Through this pipe the child tells that it has changed its user. Without the wait, the names
    // could be read while it still belongs to the administrator, and it would be counted.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) { // A program of nobody's, with a name that no other test's program has.
        // The kernel keeps at most 15 characters of such a name; this one has 12 and stays whole.
        prctl(PR_SET_NAME, "nobodys-copy");
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. The pause then keeps the child in the process list until it is killed.
        if (setgid(65534) == 0 && setuid(65534) == 0 && write(ready[1], "1", 1) == 1)
            pause();
        // Unlike exit, this skips the exit handlers that the child has inherited from the test
        // program.
        _exit(1);
    }
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    const QStringList names = RunningProgramNames();
    // The child is killed and reaped before the expectations, so neither it nor a zombie remains
    // for later tests, whatever the outcome.
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    EXPECT_TRUE(names.contains("installer_tests"));
    EXPECT_FALSE(names.contains("nobodys-copy")) << "another user's program counted";
}

TEST_F(Installation, PutsEverythingInPlaceAndRemovesStrayPlugIns)
{
    const QString stray = WriteFile(plugIns + "/old/hostfilter.so", "stray");
    const QString other = WriteFile(plugIns + "/old/other.so", "other");
    // It has the name of a stray plug-in but can be reached only through a link in the plug-in
    // folder. The search must not follow that link and remove a file elsewhere.
    const QString behindLink = WriteFile(HomePath("elsewhere/hostfilter.so"), "kept");
    QFile::link(HomePath("elsewhere"), plugIns + "/link");
    LoggedMessages::lines.clear();
    {
        const LoggedMessages logged;
        ASSERT_EQ(Install(), QStringList());
    }
    // Each older copy is told of as it is found.
    EXPECT_TRUE(LoggedMessages::lines.contains("found hostfilter.so at " + stray))
        << qPrintable(LoggedMessages::lines.join('|'));

    for (const QString& path :
         {files.programPath(), plugIns + "/Orvella/Velumine 7/hostfilter.so", plugIns + "/Orvella/layerrunner.so",
          files.productAppSupportPath() + "/Looks/Slide/a.f1s", files.productAppSupportPath() + "/qt_de.qm",
          PresetHelper()})
        EXPECT_EQ(ReadFile(path), "first") << path.toStdString();
    EXPECT_TRUE(ReadFile(files.supportPath() + "/applications/com.orvella.velumine7.desktop")
                    .contains("\nTryExec=" + files.programPath().toUtf8() + '\n'));
    const QByteArray helperEntry =
        ReadFile(files.supportPath() + "/applications/com.orvella.velumine7.presethelper.desktop");
    // The helper's path contains spaces, so the command has to stand in double quotes to be read
    // as one word.
    EXPECT_TRUE(helperEntry.contains("\nExec=\"" + PresetHelper().toUtf8() + "\"\n")) << helperEntry.toStdString();
    EXPECT_FALSE(QFile::exists(stray));
    EXPECT_TRUE(QFile::exists(other) && QFile::exists(behindLink));
}

TEST_F(Installation, ASecondRunKeepsTheClientIdAndANewerProgram)
{
    const QString idFile = files.companyAppSupportPath() + "/DuzezoRuzorura.guid";
    ASSERT_EQ(Install(), QStringList());
    const QByteArray id = ReadFile(idFile);
    // 36 characters of upper-case hexadecimal digits and hyphens with no braces, then a line end.
    EXPECT_THAT(id.toStdString(), testing::MatchesRegex("[0-9A-F-]{36}\n"));

    // Each version is also the payload's content. 7.0.1 is older than the installed 7.1, so
    // "first" stays; 7.1.0 equals 7.1 and replaces it; 7.10 is newer, because the parts are
    // compared as numbers; 7.9 is older than 7.10 and changes nothing.
    const std::pair<const char*, const char*> runs[] = {
        {"7.0.1", "first"}, {"7.1.0", "7.1.0"}, {"7.10", "7.10"}, {"7.9", "7.10"}};
    for (const auto& [version, program] : runs) {
        WritePayload(version, version);
        ASSERT_EQ(Install(), QStringList());
        EXPECT_EQ(ReadFile(files.programPath()), program);
        EXPECT_EQ(ReadFile(PresetHelper()), program) << "the helper goes by its own version";
        // Looks are replaced whatever the version, so after the last run a look from 7.9 lies
        // beside the program from 7.10.
        EXPECT_EQ(ReadFile(files.productAppSupportPath() + "/Looks/Slide/a.f1s"), version);
    }
    EXPECT_EQ(ReadFile(idFile), id);
}

TEST_F(Installation, ReplacesATranslationByItsDateAndKeepsTheDateOfWhatItCopies)
{
    const QString source = files.payloadRoot + "/Translations/qt_de.qm";
    const QString installed = files.productAppSupportPath() + "/qt_de.qm";
    // The date is set after the content, because writing gives the file a new date.
    const auto writeSource = [&](const QByteArray& content, int year) {
        WriteFile(source, content);
        QFile file(source);
        ASSERT_TRUE(
            file.open(QIODevice::ReadWrite) &&
            file.setFileTime(QDateTime(QDate(year, 1, 1), QTime(12, 0), Qt::UTC), QFileDevice::FileModificationTime));
    };

    // Every run happens long after the payload's files were dated; what is installed keeps its source's date.
    const std::tuple<QByteArray, int, QByteArray, int> runs[] = {{"first", 2020, "first", 2020},
                                                                 {"newer", 2021, "newer", 2021},
                                                                 {"older", 2019, "newer", 2021},
                                                                 {"same date", 2021, "same date", 2021}};
    // The file is replaced unless its source is older: 2021 replaces 2020, 2019 leaves 2021 in
    // place, and an equal date replaces it again. The third run expects the content and the date
    // of the second.
    for (const auto& [content, year, expected, installedYear] : runs) {
        writeSource(content, year);
        ASSERT_EQ(Install(), QStringList());
        EXPECT_EQ(ReadFile(installed), expected) << content.toStdString();
        EXPECT_EQ(QFileInfo(installed).lastModified().toUTC().date().year(), installedYear) << content.toStdString();
    }
}

TEST_F(Installation, AnItemThatCannotBeInstalledKeepsItsEarlierCopyAndTheRestGoesIn)
{
    ASSERT_EQ(Install(), QStringList());
    const QString stray = WriteFile(plugIns + "/old/hostfilter.so", "stray");
    const QString layerRunner = plugIns + "/Orvella/layerrunner.so";
    WritePayload("7.2", "second");

    // The last item does not fit on the disk: the host that it belongs to keeps its older copies too.
    WriteFile(files.payloadRoot + "/LayerRunner/layerrunner.so", QByteArray(1 << 20, 'x'));
    // By default this signal ends the process. Ignored, it lets the write beyond the limit fail
    // with an error that the installer can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Files may grow to 64 KiB, far less than the 1 MiB plug-in but ample for the others. Only the
    // soft limit is lowered, so it can be raised again afterwards.
    rlimit limit{1 << 16, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    const auto failures = Install();
    // Lifted before the assertions, so that a failed one cannot leave the limit on for the tests
    // that follow.
    limit.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &limit);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith(layerRunner + ": ")) << failures[0].toStdString();
    // The host's first plug-in is already the new one, yet the stray copy stays, because the
    // host's last item failed.
    for (const auto& [path, content] : {std::pair(files.programPath(), "second"),
                                        {plugIns + "/Orvella/Velumine 7/hostfilter.so", "second"},
                                        {layerRunner, "first"},
                                        {stray, "stray"}})
        EXPECT_EQ(ReadFile(path), content) << path.toStdString();

    // Two items that cannot be copied, and one that cannot be put in its place: each is named, and the rest is
    // installed.
    QFile::remove(files.payloadRoot + "/Standalone/velumine");
    QFile::remove(files.payloadRoot + "/Standalone/com.orvella.velumine7.svg");
    InstallPlan plan = PlanInstallation(files, hosts);
    // The extra item goes in only after this, so it is the carrying out and not the admission that
    // has to deal with it.
    ASSERT_FALSE(AdmitPlan(plan, files.payloadRoot));
    // A name of 300 characters is longer than the 255 bytes that Linux file systems commonly
    // allow.
    const QString unplaceable = files.supportPath() + '/' + QString(300, 'n');
    plan.items.insert(plan.items.begin(), {{}, unplaceable, "x"});
    QStringList failed;
    for (const InstallFailure& failure : CarryOutPlan(plan, [](auto&) {}))
        failed << failure.path + ": " + failure.reason;
    // The failures come in the order of the plan, and the extra item was put at its front.
    EXPECT_EQ(failed,
              QStringList({unplaceable + ": File name too long", files.programPath() + ": No such file or directory",
                           files.supportPath() + "/icons/hicolor/scalable/apps/com.orvella.velumine7.svg: No "
                                                 "such file or directory"}));
    EXPECT_EQ(ReadFile(files.programPath()), "second");
    EXPECT_EQ(ReadFile(layerRunner), QByteArray(1 << 20, 'x'));
    // Shared items failed in this run, but none of the host's own, and only those decide whether
    // its strays are removed.
    EXPECT_FALSE(QFile::exists(stray)) << "the host had all of its own in place";
    // Failed items must not leave their temporary files behind either; hidden entries are listed
    // because those names begin with a dot.
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext())
        EXPECT_FALSE(entries.next().contains("/.installing-")) << entries.filePath().toStdString();
}

TEST_F(Installation, EachHostWaitsForAllBeforeItAndTheFirstForNoneOfThem)
{
    const QString second = root + "/other/plug-ins";
    // A plain file with the name of the folder that the host's items go into, so that none of them
    // can be placed.
    const auto block = [](const QString& folder) { WriteFile(folder + "/Orvella", "in the way"); };
    struct Case {
        const char* what;
        std::function<void()> fault;
        bool firstInstalled, secondInstalled;
    };
    const Case cases[] = {
        {"nothing fails", [] {}, true, true},
        {"a shared item fails", [&] { QFile::remove(files.payloadRoot + "/Standalone/com.orvella.velumine7.svg"); },
         true, false},
        {"the first host fails", [&] { block(plugIns); }, false, false},
        {"the second host fails", [&] { block(second); }, true, false},
    };
    for (const auto& [what, fault, firstInstalled, secondInstalled] : cases) {
        // Each case starts from nothing, so a plug-in that is found was installed by this case.
        QDir(root).removeRecursively();
        // Written again because the second case deletes one of the payload's files. The fault has
        // to come after this, or it would be undone.
        WritePayload("7.1", "first");
        fault();
        hosts = {CustomHost(plugIns), CustomHost(second)};
        // A failed shared item holds back the second host but not the first, so this comes out
        // right for that case too: not everything is installed, and Install names a failure.
        EXPECT_EQ(Install().isEmpty(), firstInstalled && secondInstalled) << what;
        EXPECT_EQ(ReadFile(files.programPath()), "first") << what;
        EXPECT_EQ(QFile::exists(plugIns + "/Orvella/layerrunner.so"), firstInstalled) << what;
        EXPECT_EQ(QFile::exists(second + "/Orvella/layerrunner.so"), secondInstalled) << what;
    }
}

TEST_F(Installation, RefreshesTheUsersIndexAndIntroducesItselfToThePhotoManager)
{
    const QString manifest = WriteFile(files.userSettingsPath() + "/Looks/manifest.xml", "index");
    const QString preset = WriteFile(files.userSettingsPath() + "/Looks/manifest.xml.f1s", "look");
    // The quote and the backslash show whether the path is escaped when it is written into the
    // preset.
    const PlugInFilesModel oddPrefix{files.payloadRoot, R"(/opt/a"b\c)"};
    hosts = {{HostModel::Kind::PhotoManager, "", "", 0}};
    const QString file = LightRoomPresetDir() + "/Velumine 7.lrtemplate";
    // The preset's folder does not exist yet, so the call gives back the path of the file that it
    // could not write. Once the folder is there, the same call gives an empty string.
    EXPECT_EQ(FinishInstallationForUser(oddPrefix, hosts), file);

    QDir().mkpath(LightRoomPresetDir());
    EXPECT_EQ(FinishInstallationForUser(oddPrefix, hosts), "");
    EXPECT_EQ(ReadFile(file).count('\n'), 11);
    // The eighth line, as the index counts from 0. Inside the quotes, a quote becomes \" and a
    // backslash becomes two.
    EXPECT_EQ(ReadFile(file).split('\n')[7], R"(  externalEditorFullPath  = "/opt/a\"b\\c/bin/velumine",)");
    // Only the index with exactly this name goes. The look, whose name merely begins in the same
    // way, has to stay.
    EXPECT_FALSE(QFile::exists(manifest));
    EXPECT_TRUE(QFile::exists(preset));
}

TEST(PresetHelper, OpensTheFolderThatTheApplicationKeepsTheUsersPresetsIn)
{
    // A file manager that only says what it was asked to open.
    const QString tools = HomePath("tools");
    // It prints its first argument without a line end, so the helper's output can be compared with
    // the folder as it is.
    QFile::setPermissions(WriteFile(tools + "/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\"\n"),
                          QFile::ReadOwner | QFile::ExeOwner);
    // The space in the name shows whether the path stays in one piece on its way from the settings
    // to the file manager.
    const QString chosen = HomePath("chosen folder");
    QDir().mkpath(chosen + "/Orvella/Velumine 7");

    // With no setting the default folder is opened. A chosen folder is taken with or without
    // quotes around it. One that does not exist, as in the last case, falls back to the default.
    const struct {
        QByteArray settings;
        QString opened;
    } cases[] = {
        {"", UserAppSupportFolder() + "/Orvella/Velumine 7"},
        {"User%20Folder=" + chosen.toUtf8() + '\n', chosen + "/Orvella/Velumine 7"},
        {"User%20Folder=\"" + chosen.toUtf8() + "\"\n", chosen + "/Orvella/Velumine 7"},
        {"User%20Folder=" + HomePath("elsewhere").toUtf8() + '\n', UserAppSupportFolder() + "/Orvella/Velumine 7"},
    };
    for (const auto& [settings, opened] : cases) {
        // In its INI files QSettings writes a space within a key as %20, so the settings above
        // name the key "User Folder".
        WriteFile(HomePath("config/Orvella/velumine7.conf"), "[General]\n" + settings);
        QProcess helper;
        auto environment = QProcessEnvironment::systemEnvironment();
        // The tools folder comes first in the search path, so the script is found before a real
        // xdg-open.
        environment.insert("PATH", tools + ':' + environment.value("PATH"));
        environment.insert("XDG_CONFIG_HOME", HomePath("config"));
        helper.setProcessEnvironment(environment);
        helper.start(BuildPath("payload/PresetHelper/Velumine 7 Preset Helper/velumine-presets"), QStringList());
        ASSERT_TRUE(helper.waitForFinished());
        EXPECT_EQ(helper.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(helper.readAllStandardOutput()), opened) << settings.toStdString();
        // Opening a folder that is not there would be of no use, so it has to exist by the time
        // the helper has finished.
        EXPECT_TRUE(QFileInfo(opened).isDir());
    }
}
