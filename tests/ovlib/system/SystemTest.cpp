#include "ovlib/TestImages.h"
#include "ovlib/system/Logger.h"
#include "ovlib/system/ParkMillerRandom.h"
#include "ovlib/system/Progress.h"
#include "ovlib/system/Stopwatch.h"
#include "ovlib/system/StringResources.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdlib>
#include <thread>

TEST(ParkMillerRandom, KeepsItsSequence)
{
    ParkMillerRandom random;
    EXPECT_EQ(random.Seed(-1), 2147466840);
    EXPECT_EQ(random.Seed(2147483646), 16807);
    EXPECT_EQ(random.Seed(1), 33614);
    EXPECT_EQ(random.NextDouble(), 0.2630755762863325);
    EXPECT_EQ(random.NextState(), 1097816499);
    EXPECT_EQ(random.NextInt(100), 16);

    double sum = 0, squares = 0;
    for (int i = 0; i < 10000; ++i) {
        const double value = random.NextGaussian(0, 2);
        sum += value;
        squares += value * value;
    }
    EXPECT_NEAR(sum / 10000, 0, 0.1);
    EXPECT_NEAR(squares / 10000, 4, 0.2);
}

TEST(ParkMillerRandom, AStateWordDrawsTheSameSequence)
{
    int state = 0;
    EXPECT_EQ(SeedRandomState(state, 1), 33614);
    EXPECT_EQ(RandomIntInRange(state, 0, 100), 98);
    EXPECT_EQ(state, 564950498);
    EXPECT_EQ(RandomIntInRange(state, 5, 6), 5);

    ParkMillerRandom random(7);
    SeedRandomState(state, 7);
    EXPECT_EQ(RandomFraction(state), random.NextDouble());
    EXPECT_EQ(RandomDoubleInRange(state, -2, 3), random.NextDouble(-2, 3));
    EXPECT_EQ(RandomFloatInRange(state, 1, 2), random.NextFloat(1, 2));
    EXPECT_EQ(RandomIntPair(state, {10, 1000}), random.NextIntPair({10, 1000}));
    EXPECT_EQ(RandomPointInRect(state, {5, 6}), random.NextPointInRect({5, 6}));
    EXPECT_EQ(RandomBool(state, 0.5), random.NextBool(0.5));
    EXPECT_EQ(NextRandomState(state), random.NextState());
}

// The log is chosen once for the process, at its first message, so each of these runs in a process of its own.

TEST(Logger, StartsTheUsersLogAfreshAndWritesEachMessageAsALine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString log = WriteFile(HomePath("velumine.log"), "an earlier run");
            LogMessage("100%s");
            LogMessage("more");
            LogMessage("ended\n");
            std::exit(ReadFile(log) == "100%s\nmore\nended\n" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ProgressRange, NestedRangesMapOntoTheRoot)
{
    ProgressRecorder root;
    ProgressRange outer(&root, 0.5, 1);
    ProgressRange(&outer, 0, 0.5).SetProgress(0.5);
    EXPECT_EQ(root.reports, std::vector{0.625});
}

TEST(Logger, MakesNoLogUnasked)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LogMessage("anything");
            std::exit(QFile::exists(HomePath("velumine.log")) ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(OVResult, SurvivesTheTripThroughAnException)
{
    for (const OVResult result : {OVResult::Success, OVResult::Aborted, OVResult::OutOfMemory, OVResult::Failure})
        EXPECT_EQ(OVResult::Catching([&] { result.ThrowIfNotSucceeded(); }), result);
    EXPECT_THROW(OVResult(42).ThrowIfNotSucceeded(), RenderException);
}

TEST(Stopwatch, StandsStillOnceStopped)
{
    constexpr std::chrono::milliseconds kPause{3};
    Stopwatch watch;
    watch.Restart();
    std::this_thread::sleep_for(kPause);
    watch.Stop();
    const unsigned elapsed = watch.ElapsedMilliseconds();
    EXPECT_GE(elapsed, kPause.count());

    std::this_thread::sleep_for(kPause);
    watch.Stop();
    EXPECT_EQ(watch.ElapsedMilliseconds(), elapsed);
    watch.Reset();
    EXPECT_EQ(watch.ElapsedMilliseconds(), 0u);
}

TEST(StringResources, TellAMissingBundleFromAMissingText)
{
    RegisterStringResources("filter", {{7, "Seven"}});
    EXPECT_EQ(GetStringResource(7, "filter"), "Seven");
    EXPECT_EQ(GetStringResource(8, "filter"), "can't find");
    EXPECT_EQ(GetStringResource(7, "other"), "string not found");
}
