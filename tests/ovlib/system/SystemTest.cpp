/*
 * Checks the small services of ovlib/system against fixed values: random numbers, nested progress,
 * results carried by exceptions, a stopwatch, string bundles and the log. The expected random
 * values follow from multiplying the state by 16807 modulo 2^31 - 1, so they break as soon as a
 * draw takes more or fewer steps than before. The tests of the log file run in child processes,
 * whose exit code brings the verdict back.
 */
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
    // Seed 1 starts from 2 and returns the first step, 2 x 16807 = 33614. Seeds -1 and 2147483646
    // act as the starts 2147483646 and 1, not as zero, which the multiplication could never leave.
    ParkMillerRandom random;
    EXPECT_EQ(random.Seed(-1), 2147466840);
    EXPECT_EQ(random.Seed(2147483646), 16807);
    EXPECT_EQ(random.Seed(1), 33614);
    // The draws go on from the last seed, so their order counts: 33614 steps to 564950498, which
    // divided by 2^31 - 1 gives 0.26308.
    EXPECT_EQ(random.NextDouble(), 0.2630755762863325);
    EXPECT_EQ(random.NextState(), 1097816499);
    EXPECT_EQ(random.NextInt(100), 16);

    double sum = 0, squares = 0;
    for (int i = 0; i < 10000; ++i) {
        const double value = random.NextGaussian(0, 2);
        sum += value;
        squares += value * value;
    }
    // Over 10000 draws of deviation 2 the mean strays by about 0.02 and the mean square by about
    // 0.06, well within these bounds.
    EXPECT_NEAR(sum / 10000, 0, 0.1);
    EXPECT_NEAR(squares / 10000, 4, 0.2);
}

TEST(ParkMillerRandom, AStateWordDrawsTheSameSequence)
{
    int state = 0;
    EXPECT_EQ(SeedRandomState(state, 1), 33614);
    EXPECT_EQ(RandomIntInRange(state, 0, 100), 98);
    EXPECT_EQ(state, 564950498);
    // The upper end is excluded: the state has become 1097816499, which is odd, so a remainder by
    // two would have given 6.
    EXPECT_EQ(RandomIntInRange(state, 5, 6), 5);

    // Seed 7 starts from 8 and steps to 134456; the states that follow, s1 .. s10, are 16807^k x 134456 mod 2^31 - 1.
    constexpr int s[] = {0,         112318345, 96298702,  1437098323, 562936852, 1614206529,
                         808220352, 925388789, 932805149, 1025516143, 146064579};
    // The leading 0 in s only fills a place, so that s[k] is the state after k draws.
    constexpr double kModulus = 2147483647.0;
    const auto fraction = [](int step) { return static_cast<float>(step) * 0x1p-31F; };
    EXPECT_EQ(SeedRandomState(state, 7), 134456);

    EXPECT_EQ(RandomFraction(state), s[1] / kModulus);
    EXPECT_EQ(RandomDoubleInRange(state, -2, 3), s[2] / kModulus * 5 - 2);
    EXPECT_EQ(RandomFloatInRange(state, 1, 2), fraction(s[3]) * 1.F + 1.F);
    EXPECT_EQ(RandomFloatScaled(state, 2.5F), fraction(s[4]) * 2.5F);
    // Four draws have taken exactly four steps; a pair or a point below takes two, x before y.
    EXPECT_EQ(state, s[4]);
    EXPECT_EQ(RandomIntPair(state, {10, 1000}), Vector2<int>(s[5] % 10, s[6] % 1000));
    EXPECT_EQ(RandomDoublePair(state, 3, 4), Vector2<double>(s[7] / kModulus * 3, s[8] / kModulus * 4));
    EXPECT_EQ(RandomPointInRect(state, {5, 6}), Vector2<float>(fraction(s[9]) * 5.F, fraction(s[10]) * 6.F));
    EXPECT_EQ(state, s[10]);
    EXPECT_TRUE(RandomBool(state, 0.16));  // 333570732 / (2^31 - 1) = 0.1553
    EXPECT_FALSE(RandomBool(state, 0.64)); // 1390974054 / (2^31 - 1) = 0.6477
    EXPECT_EQ(NextRandomState(state), 593944336);
}

// The log is chosen once for the process, at its first message, so each of these runs in a process of its own.

TEST(Logger, StartsTheUsersLogAfreshAndWritesEachTextAsItStands)
{
    // This style runs the test program anew for the child, so no earlier test has chosen its log.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const QString log = WriteFile(HomePath("velumine.log"), "an earlier run");
            LogMessage("100%s");
            LogMessage("more");
            LogMessage("ended\n");
            std::exit(ReadFile(log) == "100%smoreended\n" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ProgressRange, NestedRangesMapOntoTheRoot)
{
    ProgressRecorder root;
    ProgressRange outer(&root, 0.5, 1);
    // The inner range covers 0.5 to 0.75 of the root, and its middle is 0.625. The ending of the
    // inner range adds no report.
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
    // Success throws nothing, and Catching then gives Success back.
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
    // Stopping a second time, after a further pause, must not move the end that the first stop
    // set.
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

TEST(Logger, ReportsAnAssertionWithTheAlertsQuestionUntilTheApplicationTakesOver)
{
    testing::internal::CaptureStderr();
    Logger::Instance().ReportAssertion("worker.cpp", 56, "Work");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Assertion failed. Continue displaying assertions?\n"
              "Assertion failed on line 56 in file worker.cpp (function Work)\n");
}
