#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PanelPresetFiles.h"
#include "FrameworkLib/presets/PresetRoots.h"
#include "look/filter/LookKeys.h"
#include "support/Files.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <QProcess>
#include <QSet>

namespace {

using FactoryPresetsTest = LookTest;

const std::pair<FourCC, const char*> kPanels[] = {
    {Key::ColorFilterPreset, "ColorFilter"},
    {Key::ColorConversionPreset, "ColorConversion"},
    {Key::ColorSaturationPreset, "ColorSaturation"},
    {Key::TonePreset, "Tone"},
    {Key::SplitToningPreset, "SplitToning"},
    {Key::VignettePreset, "Vignette"},
    {Key::FocusPreset, "Focus"},
    {Key::GrainPreset, "Grain"},
    {Key::InfraredPreset, "IR"},
    {Key::LensPreset, "BokehLens"},
};

/// A box that shows a preset's name stands above exactly that preset's values.
void ExpectTruthfulBoxes(const MediaParams& look, bool mayBeCustom)
{
    for (const auto& [key, folder] : kPanels) {
        const auto reference = PartialPresetRef::Parse(folder, GetParamText(look, key));
        if (mayBeCustom && reference.GetKind() != PartialPresetRef::Kind::Factory)
            continue;
        MediaParams preset;
        ASSERT_TRUE(!reference.IsCustom() && LoadSettingFile(reference.FilePath(), preset)) << folder;
        for (const FourCC parameter : preset.Values().keys())
            EXPECT_TRUE(MediaParams::IsIdentityKey(parameter) || look.GetValue(parameter) == preset.GetValue(parameter))
                << parameter.ToString().toStdString();
    }
}

} // namespace

TEST_F(FactoryPresetsTest, TheDefaultsNameExistingPanelPresets)
{
    ExpectTruthfulBoxes({}, false);
}

TEST_F(FactoryPresetsTest, EveryLookIsCompleteAndDescribed)
{
    const PresetRoots roots = PresetRoots::Current();
    QSet<FourCC> modes;
    for (const SettingEntry& file : roots.ListFactoryFiles()) {
        SCOPED_TRACE(file.path.toStdString());
        MediaParams look;
        ASSERT_TRUE(LoadSettingFile(roots.FilePath(file), look));
        const auto header = GetSettingHeader(look, "Velumine");
        ASSERT_TRUE(header);
        EXPECT_FALSE(header->category.isEmpty() || header->description.isEmpty());
        ExpectTruthfulBoxes(look, true);

        const FourCC mode = GetParamCode(look, Key::FilterMode);
        EXPECT_EQ(ReadFile(roots.FilePath(file)).count("<param "), mode == FilterMode::ColorFilm ? 149 : 139);
        modes << mode;
    }
    EXPECT_EQ(modes, (QSet{FilterMode::ColorFilm, FilterMode::BlackAndWhite}));
}

TEST(WritePresets, AMistakeStopsTheBuildAtItsLine)
{
    for (const char* line :
         {"Contrst = 5", "Contrast = much", "Contrast = 1.5", "Exposure = x", "RGB = 0 0, 2 1", "[A]"}) {
        WriteFile(HomePath("data/looks/Test.txt"), QByteArray("[A]\n") + line);
        QProcess tool;
        tool.start(WRITE_PRESETS, {HomePath("data"), HomePath("out")});
        ASSERT_TRUE(tool.waitForFinished());
        EXPECT_EQ(tool.exitCode(), 1) << line;
        EXPECT_TRUE(tool.readAllStandardError().contains("Test.txt:2: ")) << line;
    }
}
