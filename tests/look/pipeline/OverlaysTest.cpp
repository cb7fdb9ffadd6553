/*
 * Checks how the light, dust and border layers are composited over a picture, with textures made
 * in memory by a source that the fixture installs. Layer writes the text that a look stores for
 * one layer, Job puts it under the layer's key, and Render asks the installed source for the
 * texture by path and size. The source is set for the whole process and captures the fixture, so
 * it has to be taken out again when the fixture ends.
 */
#include "LookPipelineFixture.h"
#include "look/overlay/TextureSource.h"

#include <gmock/gmock.h>

#include <mutex>

namespace {

/// Renders with made-up textures: "/white", "/black" and "/busy". No other file can be read.
class Overlays : public LookPipeline {
protected:
    Overlays()
    {
        // The sizes asked for are kept in order, so that a test can see which texture was loaded
        // first and how large.
        SetTextureSource([this](const QString& path, QSize size, const MediaParams&, int) {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(size);
            Picture texture = MakePicture(41, 67, path == "/busy");
            if (path == "/white" || path == "/black")
                std::fill_n(texture.At(0, 0), texture.ByteCount() / 2, path == "/white" ? 32768 : 0);
            else if (path != "/busy")
                return std::shared_ptr<OVImageBuffer>();
            // The buffer is built from the texture only after the fill, so the plain paths come
            // out as one value throughout: 32768 for white and 0 for black.
            return std::make_shared<OVImageBuffer>(texture);
        });
    }
    // The lambda holds this, so leaving it installed would let a later render call into a
    // destroyed fixture.
    ~Overlays() override { SetTextureSource({}); }

    static QString Layer(const QString& file, const QString& opacity = "1", const QString& zoom = "1")
    {
        // Thirteen fields, the fourth the opacity and the last the zoom. The blanks are replaced
        // after the arguments are in, so a path with a blank in it would be torn into two fields.
        return QString("%1 0 0 %2 1 0 0 0 0 0 1 0 %3").arg(file, opacity, zoom).replace(' ', "*^*");
    }

    const Picture m_picture = MakePicture(700, 90);
    std::mutex m_mutex;
    std::vector<QSize> m_requests;
};

TEST_F(Overlays, AnyTilingGivesTheSamePixels)
{
    for (const FourCC mode : kModes) {
        const RenderJob job = Job(m_picture, mode,
                                  {{Key::LightLeakLayer, Layer("/busy", "0.7", "2")},
                                   {Key::TexturesLayer, Layer("/busy", "0.5", "0.6")},
                                   {Key::BorderLayer, Layer("/busy")}});
        const Picture whole = Render(job);
        // The layers must visibly change the picture, or the equality that follows would also hold
        // for overlays that do nothing.
        EXPECT_GT(LargestDifference(whole, Render(Job(m_picture, mode))), 5000);
        EXPECT_EQ(LargestDifference(whole, Render(job, 7)), 0);
    }
    // The first request is for the light leak at zoom 2: 700 x 90 becomes 1400 x 180.
    EXPECT_EQ(m_requests.front(), QSize(1400, 180));
}

TEST_F(Overlays, LightThenDustThenGrainThenBorder)
{
    for (const FourCC mode : kModes) {
        RenderJob job = Job(m_picture, mode,
                            {{Key::LightLeakLayer, Layer("/white")},
                             {Key::TexturesLayer, Layer("/black", "0.5")},
                             {Key::ProtectCenter, 0}});
        const Picture smooth = Render(job);
        // White light gives 32768, and black dust at opacity 0.5 over it leaves half, 16384.
        EXPECT_NEAR(*smooth.At(350, 45), 16384, 2);
        job.params.SetValue(Key::GrainStrength, 100);
        EXPECT_GT(LargestDifference(smooth, Render(job)), 100);

        job.params.SetValue(Key::BorderLayer, Layer("/black"));
        for (const FourCC key : {Key::TextureOpacity, Key::ProtectCenter, Key::OutputIntensity})
            job.params.SetValue(key, 50);
        const Picture framed = Render(job);
        // The range runs from the first value of row 45 to just past its last. Grain laid after
        // the border, or a border weakened by one of the three controls at 50, would leave values
        // above 0.
        EXPECT_THAT(std::vector(framed.At(0, 45), framed.At(700, 45)), testing::Each(0));
    }
}

TEST_F(Overlays, ALayerThatCannotBeUsedIsLeftOut)
{
    const auto render = [&](const QString& layer, bool enabled = true) {
        return Render(
            Job(m_picture, FilterMode::ColorFilm, {{Key::BorderLayer, layer}, {Key::EnableTexture, enabled}}));
    };
    // Switched off, the overlays are not composited, though their textures are loaded.
    const Picture plain = render(Layer("/busy"), false);
    // The list grows with each load, so this count has to come before the other renders.
    EXPECT_EQ(m_requests.size(), 1U);
    for (const QString& layer : {Layer("/missing"), Layer("/busy", "nan"), Layer("/busy", "1", "1e30"),
                                 Layer("/busy", "1", "1e-9"), QString("/busy*^*0")})
        EXPECT_EQ(LargestDifference(plain, render(layer)), 0) << qPrintable(layer);

    // A zoom that is no finite number above 0 is rendered as 1.
    const Picture whole = render(Layer("/busy"));
    // The reference for the zooms below must itself differ from the plain picture, or a layer left
    // out would pass for one rendered at 1.
    EXPECT_GT(LargestDifference(plain, whole), 1000);
    for (const char* zoom : {"x", "-1", "0", "inf", "nan"})
        EXPECT_EQ(LargestDifference(whole, render(Layer("/busy", "1", zoom))), 0) << zoom;
}

TEST_F(Overlays, EachLayerReportsInItsShareOfTheOverlaysPartOfEveryRowOfPatches)
{
    struct Log final : ProgressAbortDelegate {
        void SetProgress(double fraction) override
        {
            const std::lock_guard lock(mutex);
            values.push_back(fraction);
        }
        bool IsAborted() const override { return false; }
        std::mutex mutex;
        std::vector<double> values;
    };
    // One tile of 20 rows of patches; the light and the dust share the tenth from 0.8 of a row's part of the main
    // stage, in which each reports 0, 0.3, 0.6 and 1 of its half. The statistics take their share first.
    constexpr double kStatisticsShare = 0.02 / 1.02;
    RenderJob job = Job(MakePicture(300, 640), FilterMode::ColorFilm,
                        {{Key::LightLeakLayer, Layer("/white")}, {Key::TexturesLayer, Layer("/black", "0.5")}});
    const auto log = std::make_shared<Log>();
    job.delegate = log;
    Render(job);

    std::vector<double> firstRow;
    for (const double value : log->values) {
        // Takes the statistics' share off and stretches the rest so that one row of patches is 1
        // long. A main stage at 0.04 is reported as about 0.0588 and comes back as 0.04 x 20 =
        // 0.8.
        const double main = (value - kStatisticsShare) / (1 - kStatisticsShare) * 20;
        // Keeps rising values strictly inside the first row, so a place that is reported twice
        // counts once.
        if (main > 1e-9 && main < 1 - 1e-9 && (firstRow.empty() || main > firstRow.back() + 1e-12))
            firstRow.push_back(main);
    }
    std::vector<testing::Matcher<double>> expected;
    // The light's 0, 0.3, 0.6 and 1 fall at 0, 0.15, 0.3 and 0.5 of the tenth, and the dust's go
    // on from 0.5, where its 0 meets the light's 1. The row is thus expected at 0.8, 0.815, 0.83,
    // 0.85, 0.865 and 0.88.
    for (const double share : {0.0, 0.15, 0.3, 0.5, 0.65, 0.8})
        expected.push_back(testing::DoubleNear(0.8 + 0.1 * share, 1e-9));
    expected.push_back(testing::DoubleNear(0.9, 1e-9)); // The last report of the dust, and the end of the overlays.
    EXPECT_THAT(firstRow, testing::ElementsAreArray(expected));
}

} // namespace
