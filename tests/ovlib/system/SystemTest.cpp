#include "ovlib/system/Logger.h"
#include "ovlib/system/ParkMillerRandom.h"
#include "ovlib/system/Progress.h"
#include "support/Files.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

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

TEST(Logger, StartsTheUsersLogAfreshAndAddsNothing)
{
    const QString log = WriteFile(HomePath("velumine.log"), "an earlier run");
    LogMessage("100%s");
    LogMessage("more");
    EXPECT_EQ(ReadFile(log), "100%smore");
}

TEST(ProgressRange, NestedRangesMapOntoTheRoot)
{
    struct : ProgressUpdateSink {
        void SetProgress(double fraction) override { last = fraction; }
        double last = 0;
    } root;
    ProgressRange outer(&root, 0.5, 1);
    ProgressRange(&outer, 0, 0.5).SetProgress(0.5);
    EXPECT_EQ(root.last, 0.625);
}
