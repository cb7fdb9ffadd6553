/*
 * Runs the driven build of the program as a child process and checks where its messages end up: in
 * velumine.log in the home folder, on standard error or on standard output. Both tests write a
 * photograph, pass BUTTON=Quit through the environment and need exit code 0 before they judge any
 * text. The first checks the wording of a whole log; the second sends one bare number through
 * DEBUG_MESSAGE and looks for it in each of the three places, with and without a log file.
 */
#include "FrameworkLib/product/Preferences.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

/// The messages that the program logs as it finds the monitor's profile for each colour look-up of the preview.
bool IsMonitorProfileMessage(const QString& line)
{
    return line == "ColorManager: Using multi-monitor code path" ||
           line == "ColorManager: Using single-monitor code path" || line == "CreateMonitorProfile: forcing sRGB" ||
           line.startsWith("Loading colorspace: ");
}

TEST(Log, EachMessageOfAWindowsRunIsWrittenAsItStands)
{
    Pref::AnalyticsEnabled.Set(false);
    const QString photo = WritePhotograph("a.jpg", {640, 480});
    // If the run appended to this text, the first piece of the split below would be "an earlier
    // run", which is no known message, so the loop also checks that old contents are replaced.
    const QString log = WriteFile(HomePath("velumine.log"), "an earlier run");
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Quit");
    const ProgramRun run =
        RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    // No line end, time or level is added: the messages follow one another directly.
    const QString text = QString::fromUtf8(ReadFile(log));
    EXPECT_FALSE(text.contains('\n')) << text.toStdString();
    // The lookahead matches no characters, so the split cuts before each prefix and leaves it in
    // its piece.
    const QRegularExpression messageStart("(?=ColorManager: |CreateMonitorProfile: |Loading colorspace: )");
    const QStringList messages = text.split(messageStart, Qt::SkipEmptyParts);
    // An empty log would give the loop below nothing to check.
    EXPECT_GE(messages.size(), 2);
    for (const QString& message : messages)
        EXPECT_TRUE(IsMonitorProfileMessage(message)) << message.toStdString();
}

TEST(Log, QtsDebugMessagesGoToTheLogAloneInAReleaseBuild)
{
    Pref::AnalyticsEnabled.Set(false);
    const QString photo = WritePhotograph("a.jpg", {640, 480});
    auto environment = ProgramEnvironment();
    environment.insert("BUTTON", "Quit");
    // As the crop tool writes the share of the crop that stays while the photograph is turned: a bare number.
    environment.insert("DEBUG_MESSAGE", "0.984655");
    // Collects the lines that are a number as a whole: "0.984655" counts, "crop 0.984655" does
    // not.
    const auto numbers = [](const QString& text) {
        QStringList found;
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
            bool isNumber = false;
            line.trimmed().toDouble(&isNumber);
            if (isNumber)
                found << line;
        }
        return found;
    };
#ifdef NDEBUG
    constexpr bool kRelease = true;
#else
    constexpr bool kRelease = false;
#endif
    for (const bool logged : {false, true}) {
        SCOPED_TRACE(logged ? "with a log" : "without a log");
        const QString log = HomePath("velumine.log");
        QFile::remove(log);
        if (logged)
            WriteFile(log, "");
        const ProgramRun run =
            RunProgram(BuildPath("testbin/driven_velumine"), {"-launchmode:external", photo}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(numbers(run.errors).isEmpty(), kRelease) << run.errors.toStdString();
        EXPECT_TRUE(numbers(run.output).isEmpty()) << run.output.toStdString();
        if (logged && kRelease) {
            EXPECT_FALSE(numbers(QString::fromUtf8(ReadFile(log))).isEmpty());
        }
        // The program neither creates a missing log nor removes an existing one.
        EXPECT_EQ(QFileInfo::exists(log), logged);
    }
}

} // namespace
