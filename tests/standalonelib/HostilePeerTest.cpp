// The shipped program as the server of a plug-in that sends what no plug-in would, and then dies.

#include "standalonelib/hostile/HostilePeer.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"
#include "support/VirtualDisplay.h"

#include <QDir>
#include <QScopeGuard>

#include <gmock/gmock.h>

using namespace std::chrono_literals;

namespace {

/// The server's promise: it ends this soon after the plug-in's death, whatever is on its screen.
constexpr auto kBound = 22s;

const BadRecord kBadRecords[] = {
    BadRecord::UnknownSelector,
    BadRecord::NameOutsideTheFolder,
    BadRecord::UnterminatedName,
    BadRecord::RandomBytes,
};

/// What the program's entry ends with after an error that reaches it: -1, and its alert.
constexpr int kUnexpectedError = 255;
constexpr char kUnexpectedErrorAlert[] = "Orvella: A general error occurred at runtime. Please try again.";

HostileRun Attack(BadRecord kind, std::chrono::milliseconds peerLife, const QProcessEnvironment& environment)
{
    std::mt19937 random(static_cast<unsigned>(kind) + 1);
    return RunHostilePeer(BuildPath("bin/velumine"), {MakeBadRecord(kind, random)}, peerLife, environment, 40s);
}

QString Outside()
{
    return QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath("outside");
}

} // namespace

TEST(HostilePeer, WithoutAScreenTheServerRefusesABadRecordAtOnce)
{
    // Offscreen is what a server started from a script or a test gets: nobody could close a message box there.
    for (const bool offscreen : {false, true}) {
        auto environment = ProgramEnvironment();
        environment.remove("DISPLAY");
        if (offscreen)
            environment.insert("QT_QPA_PLATFORM", "offscreen");
        for (const BadRecord kind : kBadRecords) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << ", offscreen " << offscreen);
            const HostileRun run = Attack(kind, 30s, environment);
            ASSERT_TRUE(run.started);
            EXPECT_TRUE(run.endedWhilePeerLived) << run.errors.toStdString();
            EXPECT_LT(run.afterRecords, 10s);
            EXPECT_EQ(run.exitCode, kUnexpectedError) << run.errors.toStdString();
            EXPECT_THAT(run.errors.toStdString(), testing::HasSubstr(kUnexpectedErrorAlert));
            EXPECT_FALSE(QFile::exists(Outside()));
            // What the peer made is gone too once it has died.
            EXPECT_EQ(run.leftovers, QStringList());
        }
    }
}

TEST(HostilePeer, AMessageBoxWaitsForTheUserOnlyWhileThePeerLives)
{
    const auto forgetDisplay = qScopeGuard([] { qunsetenv("DISPLAY"); }); // The tests after this one have none.
    const VirtualDisplay display;
    auto environment = ProgramEnvironment();
    environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
    // One after the other: the peer is forked, and a fork beside other threads that allocate can leave the child
    // waiting for ever on a lock that one of them held (as under the address sanitiser's allocator).
    for (const BadRecord kind : kBadRecords) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        const HostileRun run = Attack(kind, 2s, environment);
        ASSERT_TRUE(run.started);
        EXPECT_FALSE(run.endedWhilePeerLived) << "the message box was not up";
        EXPECT_TRUE(run.ended) << "still running " << run.afterPeer.count() << " ms after the peer's death";
        EXPECT_LT(run.afterPeer, kBound);
        EXPECT_EQ(run.exitCode, kUnexpectedError);
        EXPECT_EQ(run.leftovers, QStringList());
    }
}
