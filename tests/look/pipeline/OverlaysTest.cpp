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
        SetTextureSource([this](const QString& path, QSize size, const MediaParams&, int) {
            const std::lock_guard lock(m_mutex);
            m_requests.push_back(size);
            Picture texture = MakePicture(41, 67, path == "/busy");
            if (path == "/white" || path == "/black")
                std::fill_n(texture.At(0, 0), texture.ByteCount() / 2, path == "/white" ? 32768 : 0);
            else if (path != "/busy")
                return std::shared_ptr<OVImageBuffer>();
            return std::make_shared<OVImageBuffer>(texture);
        });
    }
    ~Overlays() override { SetTextureSource({}); }

    static QString Layer(const QString& file, const QString& opacity = "1", const QString& zoom = "1")
    {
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
        EXPECT_GT(LargestDifference(whole, Render(Job(m_picture, mode))), 5000);
        EXPECT_EQ(LargestDifference(whole, Render(job, 7)), 0);
    }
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
        EXPECT_NEAR(*smooth.At(350, 45), 16384, 2);
        job.params.SetValue(Key::GrainStrength, 100);
        EXPECT_GT(LargestDifference(smooth, Render(job)), 100);

        job.params.SetValue(Key::BorderLayer, Layer("/black"));
        for (const FourCC key : {Key::TextureOpacity, Key::ProtectCenter, Key::OutputIntensity})
            job.params.SetValue(key, 50);
        const Picture framed = Render(job);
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
    EXPECT_EQ(m_requests.size(), 1U);
    for (const QString& layer : {Layer("/missing"), Layer("/busy", "nan"), Layer("/busy", "1", "1e30"),
                                 Layer("/busy", "1", "1e-9"), QString("/busy*^*0")})
        EXPECT_EQ(LargestDifference(plain, render(layer)), 0) << qPrintable(layer);

    // A zoom that is no finite number above 0 is rendered as 1.
    const Picture whole = render(Layer("/busy"));
    EXPECT_GT(LargestDifference(plain, whole), 1000);
    for (const char* zoom : {"x", "-1", "0", "inf", "nan"})
        EXPECT_EQ(LargestDifference(whole, render(Layer("/busy", "1", zoom))), 0) << zoom;
}

} // namespace
