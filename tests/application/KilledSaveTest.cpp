#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>

#include <csignal>

namespace {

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
        SaveAndKill(photo, delay);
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
    // A kill may leave a temporary file beside the photograph, but never another photograph.
    for (const QString& name : QDir(HomePath("")).entryList({"big*"}, QDir::Files))
        EXPECT_TRUE(name == "big.jpg" || !name.endsWith(".jpg")) << name.toStdString();
}
