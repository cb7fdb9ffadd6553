#include "look/pipeline/LookPipelineFixture.h"

#include <gmock/gmock.h>

#include <mutex>

namespace {

/// Every value that reaches the render's delegate, in order, with the number of times the render had asked whether
/// to stop when it reported it.
struct ProgressLog : ProgressAbortDelegate {
    void SetProgress(double fraction) override
    {
        const std::lock_guard lock(mutex);
        values.push_back(fraction);
        asksAtValue.push_back(asks);
    }

    bool IsAborted() const override
    {
        ++asks;
        return false;
    }

    std::mutex mutex;
    std::vector<double> values;
    mutable std::atomic<int> asks = 0;
    std::vector<int> asksAtValue;
};

/// The share of a block that the statistics stage takes before the main stage, whose weight is 1.
constexpr double kStatisticsShare = 0.02 / 1.02;

class LookProgress : public LookPipeline {
protected:
    static std::shared_ptr<ProgressLog> Logged(RenderJob job)
    {
        const auto log = std::make_shared<ProgressLog>();
        job.delegate = log;
        Render(job);
        return log;
    }

    static std::vector<double> ProgressOf(const RenderJob& job) { return Logged(job)->values; }

    /// The main stage's progress of a tile, from the values that the render reported while it ran.
    static std::vector<double> MainStageProgress(const RenderJob& job)
    {
        std::vector<double> main;
        for (const double value : ProgressOf(job)) {
            if (value > kStatisticsShare + 1e-12)
                main.push_back((value - kStatisticsShare) / (1 - kStatisticsShare));
        }
        main.erase(std::ranges::unique(main).begin(), main.end()); // A value may be told again.
        return main;
    }

    static std::vector<double> Within(const std::vector<double>& values, double from, double to)
    {
        std::vector<double> inside;
        std::ranges::copy_if(values, std::back_inserter(inside),
                             [&](double v) { return v > from + 1e-9 && v < to - 1e-9; });
        return inside;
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

TEST_F(LookProgress, BlackAndWhiteLeavesTheGapsOfItsPlanUnreported)
{
    // One tile, 20 rows of patches.
    const Picture picture = MakePicture(300, 640);
    for (const Values& look : {Values{}, Values{{Key::SharpenAmount, 50.0}}}) {
        const std::vector<double> main = MainStageProgress(Job(picture, FilterMode::BlackAndWhite, look));
        for (const auto& [from, to] : {std::pair{0.15, 0.2}, {0.3, 0.35}, {0.8, 0.9}})
            EXPECT_THAT(Within(main, from, to), testing::IsEmpty()) << from;
        EXPECT_THAT(Within(main, 0.9, 1), testing::Not(testing::IsEmpty()));
        EXPECT_DOUBLE_EQ(main.back(), 1);
    }

    // The focus takes 0.35 to 0.5, half for its blur and half for its sharpening.
    const std::vector<double> focus =
        MainStageProgress(Job(picture, FilterMode::BlackAndWhite, {{Key::SharpenAmount, 50.0}}));
    EXPECT_THAT(Within(focus, 0.35 - 1e-6, 0.5 + 1e-6),
                testing::ElementsAre(testing::DoubleNear(0.35, 1e-9), testing::DoubleNear(0.425, 1e-9),
                                     testing::DoubleNear(0.5, 1e-9)));
}

TEST_F(LookProgress, ColourFilmGivesItsFocusTheEighthTenth)
{
    const std::vector<double> main =
        MainStageProgress(Job(MakePicture(300, 640), FilterMode::ColorFilm, {{Key::SharpenAmount, 50.0}}));
    EXPECT_THAT(Within(main, 0.7, 0.8), testing::ElementsAre(testing::DoubleNear(0.75, 1e-9)));
    EXPECT_THAT(Within(main, 0, 0.7), testing::SizeIs(testing::Ge(19)));
    EXPECT_THAT(Within(main, 0.8, 1), testing::SizeIs(testing::Ge(19)));
}

TEST_F(LookProgress, EveryOperationAsksWhetherToStopOnEveryRow)
{
    // A look of pixel steps on one tile: between two rows of patches, 32 rows of pixels, each operation has asked
    // at least once a row.
    const auto log = Logged(Job(MakePicture(300, 640), FilterMode::ColorFilm, {{Key::VignetteAmount, 40}}));
    int bands = 0;
    for (std::size_t i = 1; i + 1 < log->values.size(); ++i) {
        if (log->values[i - 1] > kStatisticsShare) {
            EXPECT_GE(log->asksAtValue[i] - log->asksAtValue[i - 1], 32) << i;
            ++bands;
        }
    }
    EXPECT_GE(bands, 18);
}

TEST_F(LookProgress, EachPanelReportsInItsShare)
{
    // One tile of 20 rows of patches. A look of pixel steps moves along the shares of its plan a twentieth of their
    // length a row, so the black-and-white values show every share and every gap; the colour film's shares leave no
    // gap, and show where the steps that read neighbours report their bounds: the halation within the infrared film's
    // 0.6 to 0.7 (0.4 to 0.7 of it), the focus in 0.7 to 0.8, each half-way too.
    const Picture picture = MakePicture(300, 640);
    // Held as a vector: a list of values in braces would not outlive the table that it stands in.
    using Look = std::vector<std::pair<FourCC, QVariant>>;
    const Look halation{{Key::EnableInfrared, true}, {Key::InfraredColorContrast, 50}, {Key::HalationOpacity, 50}};
    struct Case {
        FourCC mode;
        Look look;
        double from, to;
        std::vector<double> expected;
    };
    const std::vector<Case> cases{
        {FilterMode::BlackAndWhite,
         {},
         0,
         1,
         {0.04, 0.08, 0.12, 0.21, 0.25, 0.29, 0.38, 0.42, 0.46, 0.5, 0.54, 0.58, 0.62, 0.66, 0.7, 0.74, 0.78, 0.92,
          0.96}},
        {FilterMode::ColorFilm, {{Key::SharpenAmount, 50.0}}, 0.69, 0.81, {0.7, 0.75, 0.8}},
        {FilterMode::ColorFilm, halation, 0.63, 0.6705, {0.64, 0.655, 0.67}},
    };
    for (const Case& c : cases) {
        RenderJob job = Job(picture, c.mode);
        for (const auto& [key, value] : c.look)
            job.params.SetValue(key, value);
        std::vector<double> main = MainStageProgress(job);
        // The last row before a step and the step's start may tell one place in two roundings.
        main.erase(std::ranges::unique(main, [](double a, double b) { return std::abs(a - b) < 1e-12; }).begin(),
                   main.end());
        std::vector<testing::Matcher<double>> expected;
        for (const double value : c.expected)
            expected.push_back(testing::DoubleNear(value, 1e-9));
        EXPECT_THAT(Within(main, c.from, c.to), testing::ElementsAreArray(expected)) << c.from;
    }
}
