/*
 * Runs the installer's program as a child process and checks what it leaves on disk. The fixture
 * keeps a payload, a copy of the program and the target folders below one temporary folder; a plan
 * is drawn up in the test process, fed to the child as JSON on standard input, and answered with
 * an exit code and report lines. The tests compare snapshots of the folders under other users,
 * forged plans, kills and a full disk. The last two go through InstallFilesController instead and
 * wait in an event loop for its finished signal.
 */
#include "installer/InstallFilesController.h"
#include "installer/InstallPlanner.h"
#include "support/Files.h"
#include "support/LoggedMessages.h"
#include "support/Printers.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <csignal>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// The exit code is -1 when the process crashed or was killed, so such a run cannot pass for a
// success. The reports are standard output followed by standard error, not the two in their order
// of writing.
struct CarriedOut {
    int exitCode = 0;
    QString reports;
};

/// The installer's second process, which carries out plans: this build's program, copied beside a small payload of
/// its own into a folder that any user may read, with the folders that it installs into.
class InstallerProcess : public testing::Test {
protected:
    InstallerProcess()
    {
        // QTemporaryDir makes its folder for the owner alone. Without read and execute for others,
        // a child that runs as another user could not reach the program or the payload.
        QFile::setPermissions(base.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        QDir().mkpath(Path("bin"));
        EXPECT_TRUE(QFile::copy(BuildPath("bin/installer"), program));
        WritePayload('a');
    }

    QString Path(const QString& relativePath) const { return base.filePath(relativePath); }

    /// Every item of the payload, filled with `version`, and open to everybody, as a careless build might leave it.
    void WritePayload(char version, int size = 1000)
    {
        // The number is the file's size in multiples of `size`: the program takes 4 times 1000
        // bytes by default. The parts add up to 14, on which the room in the full-disk test rests.
        const std::pair<const char*, int> entries[] = {
            {"Standalone/velumine", 4},        {"Standalone/com.orvella.velumine7.svg", 1},
            {"PlugIn/hostfilter.so", 2},       {"PlugIn/hostfilter.json", 1},
            {"LayerRunner/layerrunner.so", 1}, {"Settings/Looks/Slide/a.f1s", 1},
            {"Settings/Looks/Slide/b.f1s", 1}, {"Settings/Textures/t.jpg", 3},
        };
        for (const auto& [name, parts] : entries) {
            const QString path = WriteFile(files.payloadRoot + '/' + name, QByteArray(parts * size, version));
            const bool isProgram = path.endsWith("velumine") || path.endsWith(".so");
            chmod(QFile::encodeName(path), isProgram ? 0777 : 0666);
        }
        // Versions that count as equal, so that either replaces the other.
        WriteFile(files.payloadRoot + "/Standalone/version", version == 'a' ? "7.1\n" : "7.1.0\n");
    }

    QByteArray Plan() const { return PlanInstallation(files, {CustomHost(plugIns)}).ToJson(); }

    /// Starts the installer's second process on a plan, as the given user or as this process's.
    void Start(QProcess& process, const QByteArray& plan, std::optional<uid_t> user = {}) const
    {
        // It may run as a user who cannot read the suppressions in this home, so under the sanitisers its leaks go
        // unchecked here.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":detect_leaks=0");
        process.setProcessEnvironment(environment);
        if (user) {
            const QString id = QString::number(*user);
            // Only an administrator can switch ids like this. Clearing the supplementary groups
            // matters, since they would otherwise still open files to the child that the given
            // user may not touch. setpriv then becomes the program itself, so the exit status is
            // the program's own.
            process.start("setpriv", {"--reuid=" + id, "--regid=" + id, "--clear-groups", program, "--carry-out-plan"});
        } else {
            process.start(program, {"--carry-out-plan"});
        }
        // QProcess buffers the plan while the child is still starting, and the channel closes only
        // after the buffer is written out, so the child reads the whole plan and then the end of
        // its input.
        process.write(plan);
        process.closeWriteChannel();
    }

    CarriedOut CarryOut(const QByteArray& plan, std::optional<uid_t> user = {}) const
    {
        QProcess process;
        Start(process, plan, user);
        EXPECT_TRUE(process.waitForFinished(60'000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput() + process.readAllStandardError()};
    }

    /// What the installation holds: each file's content, each link's target, each folder.
    std::map<QString, QByteArray> Installed() const
    {
        // The keys are full paths, and modes and owners are left out, so two snapshots are equal
        // when the same entries hold the same contents.
        std::map<QString, QByteArray> entries;
        // The iterator does not follow links to folders, so a link stays one entry. The System
        // flag also lists links whose target is gone.
        for (const QString& folder : {files.prefix, plugIns}) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QFileInfo entry = it.fileInfo();
                // The link has to be asked about first: isDir follows links, and a link to a
                // folder would otherwise be recorded as a folder.
                entries[path] = entry.isSymLink() ? "link to " + entry.symLinkTarget().toUtf8()
                                : entry.isDir()   ? "folder"
                                                  : ReadFile(path);
            }
        }
        return entries;
    }

    /// Everything below the test's folder, with kinds, modes and owners.
    std::map<QString, QByteArray> Everything() const
    {
        std::map<QString, QByteArray> entries;
        QDirIterator it(base.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat status {};
            // lstat describes a link itself and not its target, so a folder swapped for a link
            // shows as a difference. The octal mode includes the kind of entry: a plain file with
            // mode 0644 reads 100644.
            lstat(QFile::encodeName(path), &status);
            entries[path] = QByteArray::number(status.st_mode, 8) + ' ' + QByteArray::number(status.st_uid) + ' ' +
                            (S_ISREG(status.st_mode) ? ReadFile(path) : it.fileInfo().symLinkTarget().toUtf8());
        }
        return entries;
    }

    // Has to stay ahead of the members below, which are initialised through Path and so read
    // `base`. The folder is removed with the fixture.
    QTemporaryDir base{"/tmp/velumine-install-XXXXXX"};
    const QString program = Path("bin/installer");
    // Not constant, like `plugIns`: the full-disk test points both elsewhere, and Plan and
    // Installed read them anew on each call.
    PlugInFilesModel files{Path("payload"), Path("prefix")};
    QString plugIns = Path("plug-ins");
};

// Only the last folder of the path gets the owner and the mode; parents that mkpath has to create
// belong to the user who runs the tests. A failed assertion leaves this helper, not the test that
// called it.
void MakeFolder(const QString& path, uid_t owner, mode_t mode)
{
    QDir().mkpath(path);
    chmod(QFile::encodeName(path), mode);
    ASSERT_EQ(chown(QFile::encodeName(path), owner, owner), 0);
}

/// A small disk of its own, for as long as the object lives.
class SmallDisk {
public:
    // The mount point has to exist before the mount. A refused mount is only recorded, so a test
    // has to ask Mounted before it relies on the size.
    SmallDisk(const QString& folder, int megabytes) : m_folder(QFile::encodeName(folder))
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(megabytes) + "m,mode=0755";
        m_mounted = mount("tmpfs", m_folder, "tmpfs", 0, options.constData()) == 0;
    }
    // A detached unmount works even while a process still has a file open there. The object has to
    // go before the fixture's temporary folder, as a local variable of the test does.
    ~SmallDisk()
    {
        if (m_mounted)
            umount2(m_folder, MNT_DETACH);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return m_mounted; }

    /// Fills the disk with a file of its own until no more than `bytesLeft` remain free.
    void Fill(qint64 bytesLeft)
    {
        struct statvfs disk {};
        statvfs(m_folder, &disk);
        // With 3 MiB free and 1 MiB to leave, the ballast takes 2 MiB; with less free than
        // `bytesLeft`, it is an empty file. An earlier ballast counts as used space here, so Empty
        // belongs between two fills.
        const qint64 free = qint64(disk.f_bavail) * qint64(disk.f_frsize);
        WriteFile(Ballast(), QByteArray(int(std::max<qint64>(free - bytesLeft, 0)), 'x'));
    }
    void Empty() const { QFile::remove(Ballast()); }

private:
    QString Ballast() const { return QFile::decodeName(m_folder) + "/ballast"; }

    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

TEST_F(InstallerProcess, LeavesFilesThatOnlyTheOwnerOfTheChosenFolderMayChange)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only an administrator can install as another user";

    struct Case {
        const char* name;
        uid_t folderOwner;
        std::optional<uid_t> installer;
    };
    const Case cases[] = {
        {"a system prefix", 0, {}},
        {"a user's prefix, with rights", kNobody, {}},
        {"a user's prefix, by the user", kNobody, kNobody},
    };
    for (const auto& [name, owner, installer] : cases) {
        // Owners, modes and contents of the previous case must not carry over into this one.
        QDir(files.prefix).removeRecursively();
        QDir(plugIns).removeRecursively();
        MakeFolder(plugIns, owner, 0755);
        MakeFolder(files.supportPath(), owner, 0755);
        MakeFolder(files.prefix, owner, 0755);
        MakeFolder(files.companyAppSupportPath(), owner, 0777); // As an earlier installation left it.

        const CarriedOut run = CarryOut(Plan(), installer);
        ASSERT_EQ(run.exitCode, 0) << name << run.reports.toStdString();
        ASSERT_TRUE(QFileInfo(files.programPath()).isExecutable()) << name;
        for (const auto& [path, content] : Installed()) {
            struct stat status {};
            lstat(QFile::encodeName(path), &status);
            const bool isProgram = S_ISDIR(status.st_mode) || path.endsWith("/velumine") || path.endsWith(".so");
            // The mask takes in the set-user, set-group and sticky bits, so these have to be off
            // as well. The payload's files are 0777 and 0666, so the expected modes cannot come
            // from plain copying.
            EXPECT_EQ(status.st_mode & 07777, isProgram ? 0755u : 0644u) << name << ": " << path.toStdString();
            // This holds for the second case too: the administrator does the writing there, yet
            // the files have to belong to the owner of the folder.
            EXPECT_EQ(status.st_uid, owner) << name << ": " << path.toStdString();
        }
    }
}

TEST_F(InstallerProcess, RefusesAPlanBeyondTheProductsOwnFilesAndWritesNothingThroughALink)
{
    ASSERT_EQ(CarryOut(Plan()).exitCode, 0); // The installation that is there.
    const QString victims = Path("victims");
    WriteFile(victims + "/passwd", "root:x:0:0");
    WriteFile(victims + "/hostfilter.so", "another program's");
    WriteFile(plugIns + "/other.so", "another plug-in");
    QFile::link(victims, plugIns + "/link");
    // The payload now differs from what is installed, so an item that was carried out in spite of
    // a refusal would show in the comparison.
    WritePayload('b');

    const auto withItem = [](const QString& destination) {
        // Captured by value, because the returned function is called long after `destination` has
        // gone.
        return [=](QJsonObject& plan) {
            plan["items"] = QJsonArray(plan["items"].toArray()) << QJsonObject{{"destination", destination}};
        };
    };
    const auto removing = [](const QString& path) {
        return [=](QJsonObject& plan) { plan["obsolete"] = QJsonArray(plan["obsolete"].toArray()) << path; };
    };
    const std::function<void(QJsonObject&)> asDrawnUp = [](QJsonObject&) {};
    struct Forgery {
        const char* name;
        std::function<void(QJsonObject&)> forge;
        QString linkInPlaceOf; ///< A folder that the installation goes through.
        QString refused;
        bool asAWhole = false; ///< Else only what would go through a link is refused.
    };
    const Forgery forgeries[] = {
        {"a file outside the folders", withItem(victims + "/passwd"), {}, victims + "/passwd", true},
        {"a file that is not the product's",
         withItem(files.standAloneAppsInstallPath() + "/sh"),
         {},
         files.standAloneAppsInstallPath() + "/sh",
         true},
        {"a removal outside the plug-in folder",
         removing(victims + "/hostfilter.so"),
         {},
         victims + "/hostfilter.so",
         true},
        {"a removal of another plug-in", removing(plugIns + "/other.so"), {}, plugIns + "/other.so", true},
        {"a removal through a link", removing(plugIns + "/link/hostfilter.so"), {}, plugIns + "/link/hostfilter.so"},
        {"a link planted in the plug-in folder", asDrawnUp, plugIns + "/Orvella",
         plugIns + "/Orvella/Velumine 7/hostfilter.json"},
        {"a link planted in the prefix", asDrawnUp, files.standAloneAppsInstallPath(), files.programPath()},
    };
    for (const auto& [name, forge, linkInPlaceOf, refused, asAWhole] : forgeries) {
        // Drawn up before the link is planted, so it is the process carrying out the plan that has
        // to notice the link.
        QJsonObject plan = QJsonDocument::fromJson(Plan()).object();
        forge(plan);
        if (!linkInPlaceOf.isEmpty()) {
            // The real folder waits under another name until the case is over, while its old name
            // leads into the victims' folder.
            QDir().rename(linkInPlaceOf, Path("moved"));
            QFile::link(victims, linkInPlaceOf);
        }
        // Taken after the link is in place, so the link itself is part of both snapshots.
        auto before = Everything();
        const CarriedOut run = CarryOut(QJsonDocument(plan).toJson());
        EXPECT_NE(run.exitCode, 0) << name;
        // The expected text is the compact object without its closing brace, such as
        // {"failed":"/some/path", so the report may carry further members. Qt writes members in
        // key order, which puts "failed" ahead of "reason".
        EXPECT_THAT(run.reports.toStdString(), testing::HasSubstr(QJsonDocument(QJsonObject{{"failed", refused}})
                                                                      .toJson(QJsonDocument::Compact)
                                                                      .chopped(1)
                                                                      .toStdString()))
            << name;
        // A plan is refused as a whole; a link costs only the items that would go through it.
        auto now = Everything();
        // For the link cases only the victims' entries are compared, as the plan's other items may
        // rightly have been installed in the meantime.
        if (!asAWhole) {
            for (auto* entries : {&now, &before})
                std::erase_if(*entries, [&](const auto& entry) { return !entry.first.startsWith(victims); });
        }
        EXPECT_EQ(now, before) << name;
        if (!linkInPlaceOf.isEmpty()) {
            // This deletes the link, not the folder behind it, and frees the name before the real
            // folder moves back.
            QFile::remove(linkInPlaceOf);
            QDir().rename(Path("moved"), linkInPlaceOf);
        }
    }
}

TEST_F(InstallerProcess, AKillAtAnyMomentLeavesEachFileOldOrNewAndTheNextRunTidiesUp)
{
    // Large enough that the kills find the copy under way.
    constexpr int kSize = 1 << 18;
    constexpr int kKills = 120;

    // Microseconds from the first report to the end: the kills fall into as long a time after the first report.
    qint64 copyTime = 0;
    const auto carryOut = [&](const QByteArray& plan) {
        QProcess process;
        Start(process, plan);
        // The clock starts at the first report, so the time that the child needs to start up is
        // not measured.
        EXPECT_TRUE(process.waitForReadyRead(30'000));
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(process.waitForFinished(30'000));
        // Measured anew on each undisturbed run, so the window for the next kill follows the
        // machine's present pace.
        copyTime = clock.nsecsElapsed() / 1000;
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    };

    // The complete installation of each version, to compare with later. The loop ends with 'b',
    // which is why `installed` starts as 'b' below.
    std::map<char, std::map<QString, QByteArray>> versions;
    for (const char version : {'a', 'b'}) {
        WritePayload(version, kSize);
        carryOut(Plan());
        versions[version] = Installed();
    }

    // The fixed seed repeats the same draws, but the delays still vary with the measured copy
    // time.
    std::mt19937 random(20261228);
    int interrupted = 0;
    int checked = 0;
    char installed = 'b';
    for (int kill = 0; kill < kKills; ++kill) {
        const char next = installed == 'a' ? 'b' : 'a';
        WritePayload(next, kSize);
        const QByteArray plan = Plan();
        QProcess process;
        Start(process, plan);
        ASSERT_TRUE(process.waitForReadyRead(30'000));
        // The delay falls anywhere between the first report and the expected end. SIGKILL cannot
        // be caught, so the child has no chance to clean up. The call below needs its leading
        // colons because the loop variable `kill` hides the function.
        usleep(useconds_t(std::uniform_int_distribution<qint64>(0, copyTime)(random)));
        ::kill(pid_t(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(30'000));
        // Death by a signal is a CrashExit. A child that had already finished when the signal was
        // sent exits normally and is not counted.
        interrupted += process.exitStatus() == QProcess::CrashExit;

        const auto now = Installed();
        // No path may be missing or half written. The files may be a mixture of both versions, but
        // each one has to match one of them entirely.
        for (const auto& [path, content] : versions[next]) {
            ++checked;
            EXPECT_TRUE(now.contains(path) && (now.at(path) == content || now.at(path) == versions[installed].at(path)))
                << "killed after " << kill << " kills, damaged: " << path.toStdString();
        }
        for (const auto& [path, content] : now) {
            EXPECT_TRUE(versions[next].contains(path) || path.contains("/.installing-"))
                << "killed after " << kill << " kills, a stranger: " << path.toStdString();
        }

        // The plan from before the kill has to be good enough to finish the job. The exact
        // comparison that follows also demands that no temporary entry is left.
        carryOut(plan);
        ASSERT_EQ(Installed(), versions[next]) << "after " << kill << " kills";
        installed = next;
    }
    std::cout << "Kills " << kKills << ", of which mid-way " << interrupted << "; files checked " << checked << '\n';
    // More than 30 of the 120 kills have to hit a child that is still running.
    EXPECT_GT(interrupted, kKills / 4) << "the kills came too late to test anything";
}

TEST_F(InstallerProcess, AFullDiskLeavesEachItemThatDoesNotFitAsItWas)
{
    if (getuid() != 0)
        GTEST_SKIP() << "only an administrator can mount a small disk";
    SmallDisk disk(Path("disk"), 4);
    if (!disk.Mounted())
        GTEST_SKIP() << "this machine lets no small disk be mounted";
    // Only the target folders move to the small disk. The payload stays outside and takes none of
    // its room.
    files.prefix = Path("disk/prefix");
    plugIns = Path("disk/plug-ins");

    constexpr int kSize = 1 << 16;
    std::map<char, std::map<QString, QByteArray>> versions;
    for (const char version : {'a', 'b'}) {
        WritePayload(version, kSize);
        ASSERT_EQ(CarryOut(Plan()).exitCode, 0);
        versions[version] = Installed();
    }

    // From a full disk to one with room for a second copy of everything.
    constexpr int kSteps = 60;
    // One copy takes 14 times 64 KiB, or 896 KiB. Step 0 leaves no room, step 30 leaves 512 KiB,
    // and step 60 leaves 1 MiB, enough for a whole copy beside the installed one.
    constexpr qint64 kRoom = 16 * kSize;
    int full = 0;
    int partly = 0;
    for (int step = 0; step <= kSteps; ++step) {
        // The loop above left 'b' installed, so the steps begin with 'a' to have something to
        // replace.
        const char next = step % 2 == 0 ? 'a' : 'b';
        WritePayload(next, kSize);
        const QByteArray plan = Plan();
        // Read from the disk and not taken from `versions`, since a run that got only partly
        // through leaves a mixture for the next step.
        const auto before = Installed();
        disk.Fill(kRoom * step / kSteps);
        const CarriedOut run = CarryOut(plan);
        // The ballast lies outside both target folders, so it never shows in a snapshot.
        disk.Empty();

        const auto now = Installed();
        if (run.exitCode == 0) {
            EXPECT_EQ(now, versions[next]) << "with room " << kRoom * step / kSteps;
            continue;
        }
        // The equal sizes checked next mean that no entry was lost and no temporary one was left
        // behind.
        ++full;
        // Each item is the earlier one or the new one; what failed is the earlier one.
        ASSERT_EQ(now.size(), before.size()) << "with room " << kRoom * step / kSteps;
        int installed = 0;
        for (const auto& [path, content] : now) {
            EXPECT_TRUE(content == before.at(path) || content == versions[next].at(path)) << path.toStdString();
            installed += content != before.at(path);
        }
        partly += installed > 0;
        // Lines that are not JSON objects parse to an empty object and are passed over.
        for (const QString& line : run.reports.split('\n')) {
            const QJsonObject report = QJsonDocument::fromJson(line.toUtf8()).object();
            if (!report.contains("failed"))
                continue;
            EXPECT_EQ(report["reason"].toString(), "No space left on device") << line.toStdString();
            const QString failed = report["failed"].toString();
            EXPECT_EQ(now.at(failed), before.at(failed)) << failed.toStdString();
        }
    }
    std::cout << "Full disks " << full << " of " << kSteps + 1 << " runs, " << partly << " with some items in\n";
    // Of the 61 runs, more than 15 and fewer than 60 have to run out of room, and at least one of
    // those has to get some items in. Otherwise the steps did not cross the point where things
    // begin to fit.
    EXPECT_GT(full, kSteps / 4);
    EXPECT_LT(full, kSteps);
    EXPECT_GT(partly, 0);
}

TEST_F(InstallerProcess, SaysOfEachItemWhetherItReplacesAnEarlierOne)
{
    InstallerSetup setup{.files = files, .installerProgram = program, .needsRights = [](auto&) { return false; }};
    InstallFilesController installation(setup);
    // Signals and log messages go into this one list, which keeps their order relative to each
    // other.
    QStringList said;
    QObject::connect(&installation, &InstallFilesController::installingFile,
                     [&](const QString& name) { said << "Installing " + name; });
    const LoggedMessages logged(said);

    std::vector<QStringList> runs;
    for (int run = 0; run < 2; ++run) {
        said.clear();
        QEventLoop loop;
        // The loop is the receiver, so the connection ends with it. The controller lives on and is
        // started again with a new loop.
        QObject::connect(&installation, &InstallFilesController::finished, &loop, &QEventLoop::quit);
        installation.Start({CustomHost(plugIns)});
        // The signal has to come after this call begins: a quit before exec is lost, and the loop
        // would wait for ever.
        loop.exec();
        ASSERT_TRUE(installation.successfulInstall()) << qPrintable(said.join('\n'));
        runs.push_back(said);
    }
    const auto velumine = [](const QStringList& lines) {
        // The program's own line and the one after it. Without such a line the list is empty, and
        // value(1) on it gives an empty string.
        const qsizetype at = lines.indexOf("Installing velumine");
        return at < 0 ? QStringList() : lines.mid(at, 2);
    };
    EXPECT_TRUE(velumine(runs[0]).value(1).startsWith("Installing ")) << qPrintable(runs[0].join('\n'));
    EXPECT_EQ(velumine(runs[1]).value(1), "removing existing file...") << qPrintable(runs[1].join('\n'));
    EXPECT_EQ(runs[0].count("removing existing file..."), 0);
}

TEST_F(InstallerProcess, ThePhotoManagerWaitsForTheEditorsBeforeIt)
{
    InstallerSetup setup{.files = files, .installerProgram = program, .needsRights = [](auto&) { return false; }};
    InstallFilesController installation(setup);
    // The preset needs its folder. With the folder there, a missing preset can be put down to the
    // editor's failure.
    QDir().mkpath(LightRoomPresetDir());
    const QString preset = LightRoomPresetDir() + "/Velumine 7.lrtemplate";
    const std::vector<HostModel> hosts{{HostModel::Kind::ImageEditor, "Adobe Photoshop CS6", plugIns, 994},
                                       {HostModel::Kind::PhotoManager, "Adobe Lightroom", {}, 5000}};
    // Success comes first and failure second on the same controller, so successfulInstall has to
    // answer for the latest run.
    for (const bool editorFails : {false, true}) {
        // A preset from the round before would pass for a new one.
        QFile::remove(preset);
        QDir(plugIns).removeRecursively();
        // A plain file stands where the editor's folder has to go, so nothing can be placed below
        // it.
        if (editorFails)
            WriteFile(plugIns + "/Orvella", "in the way");
        QEventLoop loop;
        QObject::connect(&installation, &InstallFilesController::finished, &loop, &QEventLoop::quit);
        installation.Start(hosts);
        loop.exec();
        EXPECT_EQ(installation.successfulInstall(), !editorFails);
        EXPECT_EQ(QFile::exists(preset), !editorFails) << "the editor fails: " << editorFails;
        // What every host shares goes in either way.
        EXPECT_TRUE(QFileInfo(files.programPath()).isExecutable());
    }
}
