/*
 * Runs the driven program as an external editor on one photograph, in a process of its own, and
 * judges it by what it leaves behind: its exit code, its printed output, the photograph's bytes,
 * pixels and tags, and the files in the folder. Environment variables tell the driven program what
 * to do.
 */
#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"
#include "support/SmallDisk.h"

namespace {

TEST(ExternalEditor, QuitLeavesThePhotographAndSaveReplacesIt)
{
    Pref::AnalyticsEnabled.Set(false);
    const QString photo = WritePhotograph(
        "a.jpg", {64, 48}, {"-GPSLatitude=48.8583", "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=E"});
    // Both coordinates in one string, joined by '|', to be compared with the same query after
    // Save.
    const QString location = RunExifTool(photo, {"-GPSLatitude", "-GPSLongitude"});
    ASSERT_EQ(location.split('|').size(), 2);
    const QByteArray original = ReadFile(photo);
    const QColor before = QImage(photo).pixelColor(10, 20);
    const auto editAndClick = [&](const QString& button) {
        auto environment = ProgramEnvironment();
        environment.insert("BUTTON", button);
        const ProgramRun run =
            RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);
        // EXPECT, because an ASSERT cannot be used in a lambda that returns a value.
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return run.output;
    };

    // Quit has to come first: it is checked against the original bytes, which Save then replaces.
    EXPECT_EQ(editAndClick("Quit"), "1 questions\n");
    EXPECT_EQ(ReadFile(photo), original);

    EXPECT_EQ(editAndClick("Save"), "0 questions\n");
    const QColor after = QImage(photo).pixelColor(10, 20);
    EXPECT_GT(after.lightness(), before.lightness() + 30);
    EXPECT_GT(after.red(), after.blue() + 30);
    EXPECT_EQ(RunExifTool(photo, {"-GPSLatitude", "-GPSLongitude"}), location) << "the photograph's location was lost";
    // A sidecar or a copy whose name begins with "a", such as a.jpg.xmp, would show up here.
    EXPECT_EQ(QDir(HomePath("")).entryList({"a*"}), QStringList{"a.jpg"});
}

/// Save on a full disk says so, leaves the photograph and comes back with the edit; once there is room, Save again
/// writes it.
TEST(ExternalEditor, SaveOnAFullDiskKeepsTheWindowAndTheEdit)
{
    const QString disk = HomePath("disk");
    if (!MountSmallDisk(disk, 4 << 20))
        GTEST_SKIP() << "no right to mount a file system";
    Pref::AnalyticsEnabled.Set(false);
    const QString photo = WritePhotograph("disk/a.jpg", {600, 400});
    const QByteArray original = ReadFile(photo);
    const QColor before = QImage(photo).pixelColor(10, 20);
    // Room for a quarter of the photograph's present size: for one of 40000 bytes, 10000.
    ASSERT_TRUE(LeaveFree(HomePath("disk/room"), original.size() / 4));

    auto environment = ProgramEnvironment();
    environment.insert("ROOM_FILE", HomePath("disk/room"));
    const ProgramRun run =
        RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);

    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains("The disk is full")) << run.output.toStdString();
    EXPECT_TRUE(run.output.endsWith("1 questions\n")) << run.output.toStdString();
    EXPECT_GT(QImage(photo).pixelColor(10, 20).lightness(), before.lightness() + 30) << "the edit was lost";
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    // The room file must be gone by now as well.
    EXPECT_EQ(QDir(HomePath("disk")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
    UnmountSmallDisk(disk);
}

} // namespace
