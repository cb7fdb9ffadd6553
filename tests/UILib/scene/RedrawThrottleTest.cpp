/*
 * Checks when a throttle turns requests into redraws, first against a clock set by hand and then
 * with its own timer.
 */
#include "UILib/scene/RedrawThrottle.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(RedrawThrottle, ABurstIsRedrawnOnceAtTheFirstTickAfterMoreThanTenMilliseconds)
{
    qint64 now = 0;
    int redraws = 0;
    RedrawThrottle throttle([&] { ++redraws; }, [&] { return now; });

    // Ten requests within 5 ms; the ticks (requests too) at 10 and 20 ms.
    for (int i = 0; i < 10; ++i) {
        now = i / 2;
        throttle.Request();
    }
    EXPECT_TRUE(throttle.IsWaiting());
    // At 10 exactly ten milliseconds have passed, so it waits on; the request at 21 opens a new
    // wait, which 31 leaves pending and 32 ends.
    for (const auto& [at, expected] : {std::pair{10, 0}, {20, 1}, {21, 1}, {31, 1}, {32, 2}}) {
        now = at;
        throttle.Request();
        EXPECT_EQ(redraws, expected) << at;
    }
    EXPECT_FALSE(throttle.IsWaiting());
}

TEST(RedrawThrottle, ItsTimerKeepsTickingUntilTheRedraw)
{
    int redraws = 0;
    RedrawThrottle throttle([&] { ++redraws; });
    throttle.Request();
    ASSERT_TRUE(QTest::qWaitFor([&] { return redraws == 1; }));
    EXPECT_FALSE(throttle.IsWaiting());
}
