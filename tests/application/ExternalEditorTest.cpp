#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

namespace {

TEST(ExternalEditor, QuitLeavesThePhotographAndSaveReplacesIt)
{
    Pref::AnalyticsEnabled.Set(false);
    const QString photo = WritePhotograph("a.jpg");
    const QByteArray original = ReadFile(photo);
    const QColor before = QImage(photo).pixelColor(10, 20);
    const auto editAndClick = [&](const QString& button) {
        auto environment = ProgramEnvironment();
        environment.insert("BUTTON", button);
        const ProgramRun run =
            RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return run.output;
    };

    EXPECT_EQ(editAndClick("Quit"), "1 questions\n");
    EXPECT_EQ(ReadFile(photo), original);

    EXPECT_EQ(editAndClick("Save"), "0 questions\n");
    const QColor after = QImage(photo).pixelColor(10, 20);
    EXPECT_GT(after.lightness(), before.lightness() + 30);
    EXPECT_GT(after.red(), after.blue() + 30);
    EXPECT_EQ(QDir(HomePath("")).entryList({"a*"}), QStringList{"a.jpg"});
}

} // namespace
