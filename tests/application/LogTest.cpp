#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"

namespace {

/// The messages that the program logs as it finds the monitor's profile for each colour look-up of the preview.
bool IsMonitorProfileMessage(const QString& line)
{
    return line == "ColorManager: Using multi-monitor code path" ||
           line == "ColorManager: Using single-monitor code path" || line == "CreateMonitorProfile: forcing sRGB" ||
           line.startsWith("Loading colorspace: ");
}

TEST(Log, EachMessageOfAWindowsRunIsALineOfItsOwn)
{
    Pref::AnalyticsEnabled.Set(false);
    const QString photo = WritePhotograph("a.jpg", {640, 480});
    const QString log = WriteFile(HomePath("velumine.log"), "an earlier run");
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Quit");
    const ProgramRun run =
        RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    const QString text = QString::fromUtf8(ReadFile(log));
    ASSERT_TRUE(text.endsWith('\n')) << text.toStdString();
    const QStringList lines = text.chopped(1).split('\n');
    EXPECT_GE(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_TRUE(IsMonitorProfileMessage(line)) << line.toStdString();
}

} // namespace
