/*
 * Checks the factory presets both as stored data and as pictures that the shipped program renders
 * from them. The data tests load the files that PresetRoots lists and compare them with the
 * registry's ranges, the panel presets they name and one another. The rendering tests write a
 * colour chart into the home folder, run the program in bulk mode on it and compare the pictures
 * it reports. The last test instead runs the tool that builds presets from text on faulty input,
 * and expects it to name the line.
 */
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/params/SettingXml.h"
#include "FrameworkLib/presets/PanelPresetFiles.h"
#include "FrameworkLib/presets/PresetRoots.h"
#include "look/filter/LookKeys.h"
#include "support/Files.h"
#include "support/LookTest.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>

namespace {

using FactoryPresetsTest = LookTest;

// Each parameter holds a reference to a panel preset, which can be resolved only together with the
// folder name beside it.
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

/// Reading a file bounds its values to what the controls offer; no factory file may lose anything by that.
void ExpectWithinTheControlsRanges(const QString& path)
{
    // Parsed straight from the XML and not through LoadSettingFile, so that a value out of range
    // is still there to differ from its bounded copy.
    MediaParams asStored;
    ASSERT_TRUE(ReadSettingXml(ReadFile(path), asStored)) << path.toStdString();
    MediaParams bounded = asStored;
    BoundToRanges(bounded);
    EXPECT_EQ(bounded.Values(), asStored.Values()) << path.toStdString();
}

/// A box that shows a preset's name stands above exactly that preset's values; one that does not shows "Custom",
/// never a name marked as changed by the user, as nobody has changed the look that was just applied.
void ExpectTruthfulBoxes(const MediaParams& look, bool mayBeCustom)
{
    for (const auto& [key, folder] : kPanels) {
        const auto reference = PartialPresetRef::Parse(folder, GetParamText(look, key));
        // With mayBeCustom false nothing is skipped, so a panel without a loadable preset fails
        // below.
        if (mayBeCustom && reference.GetKind() != PartialPresetRef::Kind::Factory) {
            EXPECT_EQ(reference.DisplayText(), "Custom") << folder;
            continue;
        }
        MediaParams preset;
        // A failed ASSERT leaves only this function: the remaining panels go unchecked, but the
        // calling test goes on.
        ASSERT_TRUE(!reference.IsCustom() && LoadSettingFile(reference.FilePath(), preset)) << folder;
        ExpectWithinTheControlsRanges(reference.FilePath());
        // Only what the panel preset itself stores is compared; identity keys describe the file
        // and may differ from the look's.
        for (const FourCC parameter : preset.Values().keys())
            EXPECT_TRUE(MediaParams::IsIdentityKey(parameter) || look.GetValue(parameter) == preset.GetValue(parameter))
                << parameter.ToString().toStdString();
    }
}

/// Twelve hues from left to right, each from dark to light, in a pale and a strong half.
QImage ColorChart()
{
    QImage chart(192, 128, QImage::Format_RGB32);
    for (int y = 0; y < chart.height(); ++y) {
        // The integer divisions make the steps: 192 / 16 gives twelve columns with hues 0 to 330,
        // and eight rows in each half with lightness 16 to 240. At x = 100, y = 70 the hue is 6 *
        // 30 = 180, the saturation 130 and the lightness 16.
        for (int x = 0; x < chart.width(); ++x)
            chart.setPixelColor(x, y, QColor::fromHsl(x / 16 * 30, y < 64 ? 40 : 130, 16 + y % 64 / 8 * 32));
    }
    return chart;
}

/// Of the channel that differs most, in codes of 255.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const auto difference = [&](int (*of)(QRgb)) { return std::abs(of(a.pixel(x, y)) - of(b.pixel(x, y))); };
            // Pixels (10, 20, 30) and (14, 20, 21) differ by 4, 0 and 9, and count as 9. The loops
            // follow the size of a, so b must be at least as large.
            sum += std::max({difference(qRed), difference(qGreen), difference(qBlue)});
        }
    }
    return sum / (a.width() * a.height());
}

} // namespace

TEST_F(FactoryPresetsTest, TheDefaultsNameExistingPanelPresets)
{
    // An empty look stores nothing, so the references read from it are the defaults.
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
        ExpectWithinTheControlsRanges(roots.FilePath(file));
        const auto header = GetSettingHeader(look, "Velumine");
        ASSERT_TRUE(header);
        EXPECT_FALSE(header->category.isEmpty() || header->description.isEmpty());
        ExpectTruthfulBoxes(look, true);

        const FourCC mode = GetParamCode(look, Key::FilterMode);
        // Counted in the file's text, because a parameter missing there would read as its default
        // from the loaded look and go unnoticed. The two numbers have to follow when the set of
        // stored parameters changes.
        EXPECT_EQ(ReadFile(roots.FilePath(file)).count("<param "), mode == FilterMode::ColorFilm ? 149 : 139);
        modes << mode;
    }
    // This also fails when no factory file was listed and the loop checked nothing.
    EXPECT_EQ(modes, (QSet{FilterMode::ColorFilm, FilterMode::BlackAndWhite}));
}

TEST_F(FactoryPresetsTest, ALookLeavesNothingOfTheOnesBeforeIt)
{
    const PresetRoots roots = PresetRoots::Current();
    // Kept across the loop, so that each look is merged over what all earlier ones left.
    MediaParams current;
    for (const SettingEntry& file : roots.ListFactoryFiles()) {
        MediaParams look;
        ASSERT_TRUE(LoadSettingFile(roots.FilePath(file), look));
        current.MergeFrom(look);

        // What belongs to the other mode may stay, for it has no effect.
        const FourCC mode = GetParamCode(look, Key::FilterMode);
        // Goes through the registry and not through the look's own values: a key that this look
        // omits but an earlier one set would otherwise be missed.
        for (const auto& [key, definition] : ParameterRegistry::Definitions())
            EXPECT_TRUE(!ParameterRegistry::IsPersistentForFilterMode(key, mode) ||
                        current.GetValue(key) == look.GetValue(key))
                << (definition.displayName + " in " + file.path).toStdString();
    }
}

TEST_F(FactoryPresetsTest, EveryLookRendersInBulkAndNoTwoAreAlike)
{
    QDir().mkpath(HomePath("in"));
    ASSERT_TRUE(ColorChart().save(HomePath("in/chart.png")));
    const QString looks = BuildPath("share/Orvella/Velumine 7/Velumine");
    QStringList files;
    for (const QFileInfo& category : QDir(looks).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:" + category.filePath() + ":sheet"});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.errors, "");
        files << run.output.split('\n', Qt::SkipEmptyParts);
    }
    // One picture for each look; compared before the loop below appends the chart to the same
    // list.
    EXPECT_EQ(files.size(), PresetRoots::Current().ListFactoryFiles().size());

    // Shrinking averages the grain away, which alone does not make a look.
    std::map<QString, QImage> seen;
    // The untouched chart takes part too, so a look that hardly changes the picture fails as well.
    for (const QString& file : files << "in/chart.png") {
        const QImage picture = QImage(HomePath(file)).scaledToWidth(48, Qt::SmoothTransformation);
        ASSERT_FALSE(picture.isNull()) << file.toStdString();
        for (const auto& [otherFile, other] : seen)
            EXPECT_GT(MeanDifference(picture, other), 5) << (file + " and " + otherFile).toStdString();
        // Stored only after the comparisons, so that no picture meets itself.
        seen[file] = picture;
    }
}

/// What the colour window shows of a black-and-white look is all that reaches its colour picture.
TEST_F(FactoryPresetsTest, ABlackAndWhiteLookSwitchedToColorRendersAsTheColorSettingsItShows)
{
    // Grain is seeded anew for every render; without it, equal settings give equal pixels.
    const auto withoutGrain = [](MediaParams look) {
        look.SetValue(Key::EnableGrain, false);
        look.SetValue(Key::BokehGrainStrength, 0);
        return look;
    };
    const PresetRoots roots = PresetRoots::Current();
    int looks = 0;
    for (const SettingEntry& file : roots.ListFactoryFiles()) {
        MediaParams look;
        ASSERT_TRUE(LoadSettingFile(roots.FilePath(file), look));
        if (GetParamCode(look, Key::FilterMode) != FilterMode::BlackAndWhite)
            continue;
        look.SetValue(Key::FilterMode, CodeToInt(FilterMode::ColorFilm));

        // Holds only what colour mode keeps, so a black-and-white value that still influenced the
        // switched look would make the two pictures differ.
        MediaParams shown;
        for (const FourCC key : look.Values().keys()) {
            if (MediaParams::IsIdentityKey(key) ||
                ParameterRegistry::IsPersistentForFilterMode(key, FilterMode::ColorFilm))
                shown.SetValue(key, look.GetValue(key));
        }
        // The category folder is dropped here, so looks of equal file name would overwrite each
        // other, and the count of rendered files would then fall short.
        const QString name = QFileInfo(file.path).fileName();
        ASSERT_TRUE(SaveSettingFile(withoutGrain(look), HomePath("switched/" + name), "Velumine"));
        ASSERT_TRUE(SaveSettingFile(withoutGrain(shown), HomePath("shown/" + name), "Velumine"));
        ++looks;
    }
    ASSERT_GT(looks, 0);

    QDir().mkpath(HomePath("in"));
    ASSERT_TRUE(ColorChart().save(HomePath("in/chart.png")));
    QStringList rendered;
    for (const QString folder : {"switched", "shown"}) {
        const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:" + folder + ":out-" + folder});
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
        // Keeps the list of the last run only; the file names in it serve for both output folders.
        rendered = run.output.split('\n', Qt::SkipEmptyParts);
    }
    ASSERT_EQ(rendered.size(), looks);
    for (const QString& file : rendered) {
        const QString name = QFileInfo(file).fileName();
        const QImage switched(HomePath("out-switched/" + name));
        // Two null images compare equal, so a picture that could not be read must be ruled out
        // first.
        ASSERT_FALSE(switched.isNull()) << name.toStdString();
        EXPECT_TRUE(switched == QImage(HomePath("out-shown/" + name))) << name.toStdString();
    }
}

TEST_F(FactoryPresetsTest, AMistakeStopsTheBuildAtItsLine)
{
    MediaParams dust;
    // Storing the default explicitly gives the file this one parameter to hold.
    dust.SetValue(Key::TexturesLayer, GetParamText(dust, Key::TexturesLayer));
    ASSERT_TRUE(SaveSettingFile(dust, HomePath("out/Textures/dust.f1s"), "DustScratch"));

    for (const char* line : {"Contrst = 5", "Contrast = much", "Contrast = 1.5", "Exposure = x", "RGB = 0 0, 2 1",
                             "[A]", "Textures Layer = dirt", "Border Layer = dust", "Textures Layer = dust, 0.5"}) {
        WriteFile(HomePath("data/looks/Test.txt"), QByteArray("[A]\n") + line);
        QProcess tool;
        tool.start(WRITE_PRESETS, {HomePath("data"), HomePath("out")});
        ASSERT_TRUE(tool.waitForFinished());
        EXPECT_EQ(tool.exitCode(), 1) << line;
        EXPECT_TRUE(tool.readAllStandardError().contains("Test.txt:2: ")) << line;
    }
}
