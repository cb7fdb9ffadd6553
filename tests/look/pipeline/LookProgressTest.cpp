#include "look/pipeline/LookPipelineFixture.h"

#include <gmock/gmock.h>

#include <mutex>

namespace {

/// Every value that reaches the render's delegate, in order.
struct ProgressLog : ProgressAbortDelegate {
    void SetProgress(double fraction) override
    {
        const std::lock_guard lock(mutex);
        values.push_back(fraction);
    }

    std::mutex mutex;
    std::vector<double> values;
};

/// The share of a block that the statistics stage takes before the main stage, whose weight is 1.
constexpr double kStatisticsShare = 0.02 / 1.02;

class LookProgress : public LookPipeline {
protected:
    static std::vector<double> ProgressOf(RenderJob job)
    {
        const auto log = std::make_shared<ProgressLog>();
        job.delegate = log;
        Render(job);
        return log->values;
    }
};

} // namespace

TEST_F(LookProgress, TheStatisticsReportEverySampledRow)
{
    // 0 as the task starts, then one for each row sampled, 10 apart.
    const auto values = ProgressOf(Job(MakePicture(300, 200), FilterMode::ColorFilm, {{Key::Shadows, 50}}));
    std::vector<double> statistics;
    std::ranges::copy_if(values, std::back_inserter(statistics), [](double v) { return v < kStatisticsShare - 1e-12; });
    std::vector<double> expected{0};
    for (int row = 0; row < 200; row += 10)
        expected.push_back(kStatisticsShare * row / 200);
    ASSERT_THAT(statistics, testing::Pointwise(testing::DoubleNear(1e-12), expected));
    EXPECT_DOUBLE_EQ(values.back(), 1);
}
