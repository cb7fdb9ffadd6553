#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PresetRoots.h"
#include "LookPipelineFixture.h"
#include "look/operations/LookMargin.h"

namespace {

/// Halation, the focus blur and sharpening as far as their controls go.
constexpr std::pair<FourCC, double> kWidest[] = {{Key::HalationOpacity, 100}, {Key::HalationSpread, 100},
                                                 {Key::BlurOpacity, 100},     {Key::BlurRadius, 100},
                                                 {Key::SharpenAmount, 100},   {Key::SharpenRadius, 100}};

const IntRect kPictures[] = {{0, 0, 6000, 4000}, {0, 0, 1732, 1155}, {0, 0, 240, 160}, {0, 0, 4000, 12000}};

/// A factory look renders in tiles as it always did, at any size: none comes near the margin that makes one tile.
TEST_F(LookPipeline, NoFactoryLookHasAWideMarginAndTheWidestControlsDo)
{
    const PresetRoots roots = PresetRoots::Current();
    const std::vector<SettingEntry> files = roots.ListFactoryFiles();
    ASSERT_GT(files.size(), 100U);
    for (const SettingEntry& file : files) {
        MediaParams look;
        ASSERT_TRUE(LoadSettingFile(roots.FilePath(file), look)) << file.path.toStdString();
        for (const IntRect& picture : kPictures)
            EXPECT_FALSE(IsWideLookMargin(look, picture)) << file.path.toStdString();
    }

    MediaParams widest;
    for (const auto& [key, value] : kWidest)
        widest.SetValue(key, value);
    for (const IntRect& picture : kPictures)
        EXPECT_TRUE(IsWideLookMargin(widest, picture));
}

/// Such a look renders the picture as one tile: in any number of parts it comes out as in one, where tiles would each
/// hold most of the picture and see different parts of it.
TEST_F(LookPipeline, TheWidestHalationAndFocusRenderAsOneTile)
{
    const Picture picture = MakePicture(480, 320, true);
    for (const FourCC mode : kModes) {
        RenderJob job = Job(picture, mode, {{Key::Clarity, 40}});
        for (const auto& [key, value] : kWidest)
            job.params.SetValue(key, value);
        const Picture alone = Render(job, 1);
        EXPECT_GT(LargestDifference(alone, picture), 2000);
        for (const int parts : {3, 8})
            EXPECT_EQ(LargestDifference(Render(job, parts), alone), 0) << parts << " parts";
    }
}

} // namespace
