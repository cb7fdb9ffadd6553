// Every write path under SIGKILL at random moments and under a full disk: afterwards each file is its old or its new
// version, byte for byte, and once the program has run again no temporary file is left.

#include "FrameworkLib/product/SafeFile.h"
#include "support/Files.h"
#include "support/ProgramRun.h"
#include "support/SmallDisk.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <iostream>
#include <map>
#include <set>

namespace {

using Snapshot = std::map<QString, QByteArray>;

constexpr int kKillsPerPath = 36;
constexpr const char* kPaths[] = {"export", "sidecar", "preset", "manifest", "favourites", "relocation", "settings"};

/// Where a path's files lie: the settings are the only ones not in the folder that the writer is given.
QString CheckedFolder(const QString& path, const QString& folder)
{
    return path == "settings" ? qEnvironmentVariable("XDG_CONFIG_HOME") + "/Orvella" : folder;
}

/// The content, but for the times that it is stamped with when it is written: a sidecar's metadata date, and the time
/// of making in the header of an ICC profile, which the program makes afresh in every run.
QByteArray Timeless(const QString& path, QByteArray bytes)
{
    static const QRegularExpression stamp(R"re(MetadataDate="[^"]*")re");
    if (path.endsWith(".xmp"))
        return QString::fromUtf8(bytes).remove(stamp).toUtf8();
    constexpr int kTimeBeforeSignature = 12;
    for (qsizetype at = bytes.indexOf("acsp", kTimeBeforeSignature); at >= 0; at = bytes.indexOf("acsp", at + 1))
        bytes.replace(at - kTimeBeforeSignature, kTimeBeforeSignature, QByteArray(kTimeBeforeSignature, '\0'));
    return bytes;
}

Snapshot Take(const QString& folder)
{
    Snapshot files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        files[path.mid(folder.size())] = Timeless(path, ReadFile(path));
    }
    return files;
}

struct Versions {
    Snapshot old;
    Snapshot fresh;
};

/// How many files are neither version of themselves, and which files are there besides them.
struct Findings {
    int checked = 0;
    int damaged = 0;
    QStringList strays;
};

/// `mayBeGone`: the manifest is only an index of the presets, and a failed write removes it, so that the next start
/// reads the presets themselves.
Findings Compare(const Snapshot& now, const Versions& versions, bool mayBeGone = false)
{
    Findings findings;
    for (const auto& [name, bytes] : now) {
        const auto old = versions.old.find(name);
        if (old == versions.old.end()) {
            findings.strays << name;
            continue;
        }
        ++findings.checked;
        if (bytes != old->second && bytes != versions.fresh.at(name)) {
            ++findings.damaged;
            ADD_FAILURE() << name.toStdString() << " is neither version (" << bytes.size() << " bytes)";
        }
    }
    for (const auto& [name, bytes] : versions.old) {
        if (!now.contains(name) && !mayBeGone) {
            ++findings.damaged;
            ADD_FAILURE() << name.toStdString() << " is gone";
        }
    }
    return findings;
}

QProcessEnvironment WriterEnvironment(bool withoutUnnamedFiles)
{
    QProcessEnvironment environment = ProgramEnvironment();
    if (withoutUnnamedFiles)
        environment.insert("LD_PRELOAD", BuildPath("testbin/libno_unnamed_files.so"));
    return environment;
}

/// One write of the given version, to its end.
QString WriteOnce(const QString& path, const QString& folder, int version, bool withoutUnnamedFiles = false)
{
    const ProgramRun run = RunProgram(BuildPath("testbin/drill_writer"), {path, folder, QString::number(version)},
                                      WriterEnvironment(withoutUnnamedFiles));
    return run.output.trimmed();
}

/// Writes both versions, and leaves the old one in place.
Versions MakeVersions(const QString& path, const QString& folder)
{
    QDir().mkpath(folder);
    Versions versions;
    EXPECT_EQ(WriteOnce(path, folder, 1), "written");
    versions.fresh = Take(CheckedFolder(path, folder));
    EXPECT_EQ(WriteOnce(path, folder, 0), "written");
    versions.old = Take(CheckedFolder(path, folder));
    EXPECT_FALSE(versions.old.empty());
    EXPECT_NE(versions.old, versions.fresh);
    return versions;
}

/// Starts the endless writer and kills it `delay` microseconds after it is ready.
void WriteAndKill(const QString& path, const QString& folder, int delay, bool withoutUnnamedFiles)
{
    QProcess writer;
    writer.setProcessEnvironment(WriterEnvironment(withoutUnnamedFiles));
    writer.start(BuildPath("testbin/drill_writer"), {path, folder});
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(writer.waitForReadyRead(30'000));
    QThread::usleep(static_cast<unsigned long>(delay));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    writer.waitForFinished();
}

struct Tally {
    int kills = 0;
    int fullDisks = 0;
    int filesChecked = 0;
    int damaged = 0;
    int leftAfterKill = 0;
    int leftAfterRun = 0;
};

void Print(const char* drill, const Tally& tally)
{
    std::cout << drill << ": kills " << tally.kills << ", full disks " << tally.fullDisks << ", files checked "
              << tally.filesChecked << ", damaged " << tally.damaged << ", temporary files left by a kill "
              << tally.leftAfterKill << ", left after the next run " << tally.leftAfterRun << '\n';
}

TEST(WriteDrill, AKillAtAnyMomentLeavesOldOrNewAndTheNextRunClearsUp)
{
    Tally tally;
    for (const QString path : kPaths) {
        SCOPED_TRACE(path.toStdString());
        const QString folder = HomePath(path);
        const Versions versions = MakeVersions(path, folder);

        // A kill lands anywhere within about two writes: one whole write takes less than a run.
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(WriteOnce(path, folder, 0), "written");
        const int span = static_cast<int>(clock.nsecsElapsed() / 1000) * 2;

        for (int kill = 0; kill < kKillsPerPath; ++kill) {
            // Half of them where the file system has no unnamed files, and the temporary files have names.
            const bool withoutUnnamedFiles = kill % 2 == 1;
            WriteAndKill(path, folder, QRandomGenerator::global()->bounded(span), withoutUnnamedFiles);
            const Findings findings = Compare(Take(CheckedFolder(path, folder)), versions);
            ++tally.kills;
            tally.filesChecked += findings.checked;
            tally.damaged += findings.damaged;
            tally.leftAfterKill += findings.strays.size();
        }

        EXPECT_EQ(WriteOnce(path, folder, 0, true), "written");
        const Findings after = Compare(Take(CheckedFolder(path, folder)), versions);
        EXPECT_EQ(after.strays, QStringList{}) << "left behind after the program ran again";
        tally.filesChecked += after.checked;
        tally.leftAfterRun += after.strays.size();
    }
    EXPECT_EQ(tally.damaged, 0);
    EXPECT_GE(tally.kills, 200);
    Print("kill drill", tally);
}

qint64 TotalSize(const Snapshot& files)
{
    qint64 total = 0;
    for (const auto& [name, bytes] : files)
        total += bytes.size();
    return total;
}

TEST(WriteDrill, AFullDiskAtAnyPointLeavesOldOrNewAndNoTemporaryFile)
{
    // Mounting wants root or a namespace of one's own; a user without either runs this test in one.
    if (!MountSmallDisk(HomePath("probe"), 1 << 20)) {
        if (qEnvironmentVariableIsSet("VELUMINE_DRILL_NAMESPACE"))
            GTEST_SKIP() << "no right to mount a file system";
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELUMINE_DRILL_NAMESPACE", "1");
        const ProgramRun run =
            RunProgram("unshare",
                       {"-Urm", QCoreApplication::applicationFilePath(),
                        "--gtest_filter=WriteDrill.AFullDiskAtAnyPointLeavesOldOrNewAndNoTemporaryFile"},
                       environment);
        std::cout << run.output.toStdString();
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return;
    }
    UnmountSmallDisk(HomePath("probe"));

    Tally tally;
    for (const QString path : kPaths) {
        SCOPED_TRACE(path.toStdString());
        const QString disk = HomePath("disk-" + path);
        ASSERT_TRUE(MountSmallDisk(disk, 8 << 20));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk + "/config"));
        const QString folder = disk + "/files";
        const Versions versions = MakeVersions(path, folder);
        const qint64 size = TotalSize(versions.fresh);

        // From no room at all, in steps through the size of the new content, to enough.
        int version = 0;
        for (int step = 0; step <= 9; ++step) {
            const qint64 room = step == 9 ? size + (1 << 20) : size * step / 8;
            for (const bool withoutUnnamedFiles : {false, true}) {
                ASSERT_TRUE(LeaveFree(disk + "/filler", room));
                const QString outcome = WriteOnce(path, folder, 1 - version, withoutUnnamedFiles);
                QFile::remove(disk + "/filler");
                SCOPED_TRACE(testing::Message() << room << " bytes free: " << outcome.toStdString());

                const Snapshot now = Take(CheckedFolder(path, folder));
                const Findings findings = Compare(now, versions, path == "manifest" && outcome != "written");
                EXPECT_EQ(findings.strays, QStringList{});
                if (outcome == "written") {
                    version = 1 - version;
                    for (const auto& [name, bytes] : version == 0 ? versions.old : versions.fresh)
                        EXPECT_TRUE(now.at(name) == bytes) << name.toStdString() << " reported as written, but is not";
                } else {
                    EXPECT_TRUE(outcome.startsWith("failed")) << outcome.toStdString();
                    ++tally.fullDisks;
                }
                if (step == 9) {
                    EXPECT_EQ(outcome, "written");
                }
                if (outcome != "written" && path == "export") {
                    EXPECT_EQ(outcome, "failed: disk full");
                }
                if (outcome != "written" && path == "favourites") {
                    EXPECT_TRUE(outcome.contains("No space left")) << outcome.toStdString();
                }
                tally.filesChecked += findings.checked;
                tally.damaged += findings.damaged;
            }
        }
        UnmountSmallDisk(disk);
    }
    EXPECT_EQ(tally.damaged, 0);
    Print("full-disk drill", tally);
}

/// What the system was asked, as strace tells it: each replacement's data reaches the disk before the rename, and
/// the folder after it.
TEST(WriteDrill, EveryReplacementIsFlushedBeforeAndAfterItsRename)
{
    const QRegularExpression opened(R"re(^openat\((\d+), "([^"]*)", [^)]*\)\s+= (\d+))re");
    const QRegularExpression flushed(R"re(^f(?:data)?sync\((\d+)\)\s+= 0)re");
    const QRegularExpression linked(R"re(^linkat\(AT_FDCWD, "/proc/self/fd/(\d+)", \d+, "([^"]+)")re");
    const QRegularExpression renamed(R"re(^renameat2?\((\d+), "([^"]+)", \d+, "([^"]+)")re");

    // The settings file is put in place by Qt, which flushes the file but not the folder.
    for (const QString path : kPaths) {
        if (path == "settings")
            continue;
        SCOPED_TRACE(path.toStdString());
        const QString folder = HomePath("traced-" + path);
        QDir().mkpath(folder);
        const ProgramRun run = RunProgram("strace", {"-o", HomePath("trace"), "-e",
                                                     "trace=openat,fsync,fdatasync,linkat,renameat,renameat2",
                                                     BuildPath("testbin/drill_writer"), path, folder, "1"});
        ASSERT_EQ(run.output.trimmed(), "written") << run.errors.toStdString();

        std::set<QString> synced;      // Descriptors, and the temporary names of those that were synced.
        std::map<QString, QString> at; // Descriptor of each temporary file, by its name.
        std::map<QString, QString> folderOf;
        std::set<QString> folderSyncPending;
        int renames = 0;
        for (const QString& line : QString(ReadFile(HomePath("trace"))).split('\n')) {
            if (const auto match = opened.match(line); match.hasMatch()) {
                folderOf[match.captured(3)] = match.captured(1);
                at[match.captured(2)] = match.captured(3);
                synced.erase(match.captured(3));
            } else if (const auto sync = flushed.match(line); sync.hasMatch()) {
                synced.insert(sync.captured(1));
                folderSyncPending.erase(sync.captured(1));
            } else if (const auto link = linked.match(line); link.hasMatch()) {
                at[link.captured(2)] = link.captured(1);
            } else if (const auto rename = renamed.match(line); rename.hasMatch()) {
                ++renames;
                const QString fd = at[rename.captured(2)];
                EXPECT_TRUE(synced.contains(fd)) << rename.captured(3).toStdString() << " renamed before its flush";
                folderSyncPending.insert(rename.captured(1));
            }
        }
        EXPECT_GT(renames, 0);
        EXPECT_TRUE(folderSyncPending.empty()) << "a folder was not flushed after a rename";
    }
}

// A writer killed while it made the settings' lock, or Qt's lock for removing a dead one, leaves a lock that names
// nobody; the next run clears up all the same.
TEST(WriteDrill, ALockThatNamesNobodyKeepsNoSettingsLeftoverBehind)
{
    const QString folder = CheckedFolder("settings", {});
    QDir().mkpath(folder);
    WriteFile(folder + "/velumine7.conf.Ab12Cd", "left by a killed write");
    WriteFile(folder + "/velumine7.conf.lock", "");
    // Removing a removal lock makes one of its own, which a kill can leave as well.
    const QStringList removalLocks{"/velumine7.conf.lock.rmlock", "/velumine7.conf.lock.rmlock.rmlock",
                                   "/velumine7.conf.lock.rmlock.rmlock.rmlock"};
    for (const QString& name : removalLocks)
        WriteFile(folder + name, "");

    EXPECT_EQ(WriteOnce("settings", HomePath("lock"), 0), "written");
    EXPECT_FALSE(QFileInfo::exists(folder + "/velumine7.conf.Ab12Cd"));
    for (const QString& name : removalLocks)
        EXPECT_FALSE(QFileInfo::exists(folder + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/velumine7.conf"));
}

} // namespace
