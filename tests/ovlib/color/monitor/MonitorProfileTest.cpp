/*
 * Puts a profile on the root window of the X screen and checks which profile the colour manager
 * then picks and what it writes to its log. The log file is chosen once per process, at the first
 * message, so it must be prepared before the first call into the colour manager. One test calls
 * from several threads and reads the order of messages. The other runs each combination of
 * preferences in a process of its own.
 */
#include "ovlib/color/ColorManager.h"
#include "ovlib/color/OutputProfiles.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSettings>

#include <xcb/xcb.h>

#include <thread>
#include <utility>

namespace {

/// Hands the screen a monitor profile, as a colour manager of the desktop does.
void SetScreenProfile(const std::vector<unsigned char>& bytes)
{
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(x));
    const char name[] = "_ICC_PROFILE";
    // The length leaves out the terminating zero, and false asks the server to create the atom if
    // it does not exist yet.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(x, xcb_intern_atom(x, false, sizeof name - 1, name), nullptr);
    ASSERT_TRUE(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    // Format 8 means that the length counts single bytes. The old profile is replaced, not added
    // to.
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_CARDINAL, 8, bytes.size(), bytes.data());
    // Replies are allocated by the library and freed by the caller.
    std::free(atom);
    // A round trip, so that the property is set before the program looks.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    xcb_disconnect(x);
}

} // namespace

TEST(MonitorProfile, CallersOnSeveralThreadsTakeTurns)
{
    // The log is opened once a process, in the home of its first test.
    static bool loggedBefore = false;
    // A repeated run in the same process would look at a log file that nobody writes to any more,
    // so it is skipped.
    if (std::exchange(loggedBefore, true))
        GTEST_SKIP() << "the log of this process lies in the home of this test's first run";
    const QString log = WriteFile(HomePath("velumine.log"), "");
    SetScreenProfile(*OutputProfiles::ProfileFor(ColorSpaceId::AdobeRGB));

    constexpr int kThreads = 8;
    constexpr int kCalls = 25;
    std::vector<std::jthread> threads;
    std::atomic<int> adobe = 0;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int call = 0; call < kCalls; ++call) {
                const auto profile = ColorManager::CreateMonitorProfile();
                // Adds 1 for each call that found the Adobe profile. The expected name is the
                // colour manager's own, "AdobeRGB (1998)", not the description in the profile,
                // which has a space after "Adobe".
                adobe += ColorManager::ColorSpaceName(ColorSpaceId::Embedded, profile->Bytes()) == "AdobeRGB (1998)";
            }
        });
    }
    // Destroying the threads joins them, so the count and the log are complete before they are
    // read.
    threads.clear();
    EXPECT_EQ(adobe, kThreads * kCalls);

    // Each call tells of its path and then of the profile it loaded, before the next call begins.
    const QString text = QString::fromUtf8(ReadFile(log));
    const QRegularExpression step("ColorManager: Using multi-monitor code path|Loading colorspace: ");
    QString order;
    // Reduces the log to one letter per message, P for the path and L for the load. Calls that
    // take turns give PLPL, while two that overlap could give PPLL. With 8 threads of 25 calls
    // there must be exactly 200 pairs.
    for (auto match = step.globalMatch(text); match.hasNext();)
        order += match.next().captured().startsWith("Loading") ? 'L' : 'P';
    EXPECT_EQ(order, QString("PL").repeated(kThreads * kCalls));
}

TEST(MonitorProfile, TheLogTellsThePathTakenAndNamesOnlyAProfileFoundForTheScreen)
{
    struct Case {
        bool forceSrgb;
        bool multiMonitor;
        const char* log;
        const char* profile;
    };
    // The texts are the whole log, so the third case has its two messages directly after each
    // other. The single-monitor path finds the same profile but does not log its name.
    const Case cases[] = {
        {true, true, "CreateMonitorProfile: forcing sRGB", "sRGB"},
        {false, false, "ColorManager: Using single-monitor code path", "AdobeRGB (1998)"},
        {false, true, "ColorManager: Using multi-monitor code pathLoading colorspace: Adobe RGB (1998)",
         "AdobeRGB (1998)"},
    };
    // In this style the child process starts the test program anew instead of continuing from a
    // fork, so no log has been chosen yet when the block runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child first fills the log with old text. As the log must then equal the expected text
    // exactly, the old content has to be gone. The preferences are synced before the profile is
    // requested. The child exits with 0 only if log, name and, when sRGB is forced, the built-in
    // profile object all match. The log is also printed to stderr, where the empty pattern accepts
    // it.
    for (const Case& c : cases) {
        // The log is chosen once a process, at its first message.
        EXPECT_EXIT(
            {
                const QString log = WriteFile(HomePath("velumine.log"), "an earlier run");
                SetScreenProfile(*OutputProfiles::ProfileFor(ColorSpaceId::AdobeRGB));
                QSettings preferences;
                preferences.setValue("Force sRGB Default Color Space", c.forceSrgb);
                preferences.setValue("ColorManager MultiMonitor", c.multiMonitor);
                preferences.sync();
                const auto profile = ColorManager::CreateMonitorProfile();
                const bool builtInWhenForced =
                    !c.forceSrgb || profile == ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::SRGB);
                const bool named = ColorManager::ColorSpaceName(ColorSpaceId::Embedded, profile->Bytes()) == c.profile;
                const QByteArray logged = ReadFile(log);
                std::fprintf(stderr, "%s", logged.constData());
                std::exit(logged == c.log && named && builtInWhenForced ? 0 : 1);
            },
            testing::ExitedWithCode(0), "")
            << c.log;
    }
}
