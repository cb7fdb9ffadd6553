#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QThread>

#include <csignal>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

/// Within the time that writing the photograph takes, which is about a millisecond.
constexpr int kWriteMicroseconds = 500;

/// Starts the external editor's Save on `photo` and kills it without warning `delay` milliseconds later.
void SaveAndKill(const QString& photo, int delay)
{
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Save");
    QProcess process;
    process.setWorkingDirectory(HomePath(""));
    process.setProcessEnvironment(environment);
    process.start(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo});
    ASSERT_TRUE(process.waitForStarted());
    process.waitForFinished(delay);
    if (process.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
    }
}

/// The same where the file system has no unnamed temporary files, as many FUSE mounts: the file being written has a
/// name, and the kill comes `delay` microseconds after that name appears.
void SaveAndKillWhileWriting(const QString& photo, int delay)
{
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Save");
    environment.insert("LD_PRELOAD", BuildPath("testbin/libno_unnamed_files.so"));
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    inotify_add_watch(watch, QFile::encodeName(QFileInfo(photo).absolutePath()), IN_CREATE);
    const QByteArray prefix = '.' + QFile::encodeName(QFileInfo(photo).fileName()) + '.';

    QProcess process;
    process.setWorkingDirectory(HomePath(""));
    process.setProcessEnvironment(environment);
    process.start(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo});
    ASSERT_TRUE(process.waitForStarted());
    for (bool seen = false; !seen && process.state() != QProcess::NotRunning;) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 10) <= 0)
            continue;
        alignas(inotify_event) char events[4096];
        const ssize_t size = read(watch, events, sizeof events);
        for (ssize_t at = 0; at < size;
             at += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(events + at)->len)
            seen = seen || QByteArray(reinterpret_cast<inotify_event*>(events + at)->name).startsWith(prefix);
    }
    close(watch);
    QThread::usleep(static_cast<unsigned long>(delay));
    if (process.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        process.waitForFinished();
    }
}

/// The same where the photograph has been written whole under its temporary name and is about to replace the old one.
void SaveAndKillBeforeRenaming(const QString& photo)
{
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Save");
    environment.insert("LD_PRELOAD", BuildPath("testbin/libstop_before_rename.so"));
    environment.insert("STOP_BEFORE_RENAMING", '.' + QFileInfo(photo).fileName() + '.');
    QProcess process;
    process.setWorkingDirectory(HomePath(""));
    process.setProcessEnvironment(environment);
    process.start(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo});
    ASSERT_TRUE(process.waitForStarted());
    const auto stopped = [&] {
        QFile status(QString("/proc/%1/stat").arg(process.processId()));
        // The state follows the parenthesised program name.
        return status.open(QIODevice::ReadOnly) && status.readAll().split(')').value(1).startsWith(" T");
    };
    while (!stopped() && !process.waitForFinished(10)) {
    }
    EXPECT_EQ(process.state(), QProcess::Running) << "the program ended without renaming the photograph";
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished();
}

} // namespace

/// Whenever the program dies during Save, the photograph is the one it was or the whole rendering: never a part.
TEST(KilledSave, ThePhotographIsOldOrNewButNeverCut)
{
    Pref::AnalyticsEnabled.Set(false);
    // Large enough that encoding and writing take a while.
    const QString photo = WritePhotograph("big.jpg", {3000, 2000});
    const QByteArray original = ReadFile(photo);

    // The whole road once, to know how long it takes.
    QElapsedTimer clock;
    clock.start();
    SaveAndKill(photo, 120'000);
    const int whole = static_cast<int>(clock.elapsed());
    const QByteArray rendered = ReadFile(photo);
    ASSERT_NE(rendered, original);

    // Start-up takes the first half; the kills fall ever later in the second, where rendering and saving are.
    for (int step = 0; step < 16; ++step) {
        WriteFile(photo, original);
        const int delay = whole / 2 + whole * step / 32;
        if (step % 2 == 0) {
            SaveAndKill(photo, delay);
        } else {
            SaveAndKillWhileWriting(photo, QRandomGenerator::global()->bounded(kWriteMicroseconds));
        }
        SCOPED_TRACE(testing::Message() << "killed after " << delay << " of " << whole << " ms");

        const QByteArray now = ReadFile(photo);
        if (now == original)
            continue;
        QImageReader reader(photo);
        QImage image;
        EXPECT_TRUE(reader.read(&image)) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(3000, 2000));
        EXPECT_GT(now.size(), rendered.size() * 9 / 10);
        EXPECT_TRUE(now.endsWith("\xff\xd9")) << "the JPEG ends before its end marker";
    }
    // A kill while the photograph is written leaves a temporary file beside it, which the next run removes.
    WriteFile(photo, original);
    SaveAndKillBeforeRenaming(photo);
    EXPECT_EQ(ReadFile(photo), original);
    ASSERT_FALSE(QDir(HomePath("")).entryList({".big.jpg.*"}, QDir::Files | QDir::Hidden).isEmpty())
        << "the photograph being written is not beside it";
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Quit");
    RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);
    EXPECT_EQ(QDir(HomePath("")).entryList({"*big*"}, QDir::Files | QDir::Hidden), QStringList{"big.jpg"});
}
