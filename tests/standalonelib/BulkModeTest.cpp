#include "FrameworkLib/params/SettingFile.h"
#include "look/filter/LookKeys.h"
#include "raw/fixtures/TestDng.h"
#include "support/LookTest.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"

namespace {

class BulkModeTest : public LookTest {
protected:
    static void SavePreset(const QString& folder, const QString& name, MediaParams set)
    {
        set.SetValue(Key::NamesByLanguage, QVariantMap{{"en-us", name}});
        set.SetValue(Key::CategoriesByLanguage, QVariantMap{{"en-us", "Film"}});
        ASSERT_TRUE(SaveSettingFile(set, HomePath(folder + '/' + name + ".f1s"), "Velumine"));
    }

    static MediaParams Look(FourCC mode, int vignette = 0)
    {
        MediaParams set;
        set.SetValue(Key::FilterMode, mode);
        if (vignette != 0)
            set.SetValue(Key::VignetteAmount, vignette);
        return set;
    }

    static ProgramRun Bulk(const QString& fields) { return RunProgram(BuildPath("bin/velumine"), {"-bulk=" + fields}); }
    static QStringList Files(const QString& folder) { return QDir(HomePath(folder)).entryList(QDir::Files); }

    static int LargestDifference(const QImage& a, const QImage& b)
    {
        EXPECT_EQ(a.size(), b.size());
        int largest = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue})
                    largest =
                        std::max(largest, std::abs((a.pixelColor(x, y).*channel)() - (b.pixelColor(x, y).*channel)()));
            }
        }
        return largest;
    }
};

TEST_F(BulkModeTest, RendersEveryImageWithEveryPresetAndGoesOnPastBadFiles)
{
    WritePhotograph("in/beach.a.jpg");
    WritePhotograph("in/sub/beach.jpg");
    WritePhotograph("in/my%20%3.png");
    WriteFile(HomePath("in/corrupt.jpg"), "junk");
    const QByteArray whole = ReadFile(WritePhotograph("whole.jpg", {640, 480}));
    WriteFile(HomePath("in/cut.jpg"), whole.left(whole.size() * 3 / 4)); // Found out only by decoding it.
    SavePreset("presets", "Dark", Look(FilterMode::BlackAndWhite, 80));
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "out/beach - Film__Dark.f1s.jpg\nout/beach - Film__Warm.f1s.jpg\n"
                          "out/my%20%3 - Film__Dark.f1s.png\nout/my%20%3 - Film__Warm.f1s.png\n"
                          "out/beach - Film__Dark.f1s (2).jpg\nout/beach - Film__Warm.f1s (2).jpg\n");
    EXPECT_EQ(run.errors.count("out/corrupt - "), 2) << run.errors.toStdString();
    EXPECT_EQ(run.errors.count("cut.jpg is corrupt."), 2) << run.errors.toStdString();
    EXPECT_EQ(Files("out").size(), 6);
    EXPECT_EQ(Files("in").size(), 4) << "no sidecars";

    const QColor grey = QImage(HomePath("out/beach - Film__Dark.f1s.jpg")).pixelColor(20, 30);
    EXPECT_LE(grey.saturation(), 4);

    SavePreset("alone", "Warm", Look(FilterMode::ColorFilm));
    EXPECT_EQ(Bulk("in/beach.a.jpg:alone:out2").exitCode, 0);
    EXPECT_EQ(QImage(HomePath("out2/beach - Film__Warm.f1s.jpg")), QImage(HomePath("out/beach - Film__Warm.f1s.jpg")));
}

TEST_F(BulkModeTest, DefaultValuesChangeNothingAndRawFilesBecomeTiff)
{
    QDir().mkpath(HomePath("in"));
    const QString picture = WritePhotograph("a.png");
    ASSERT_EQ(QProcess::execute("vips", {"copy", picture, HomePath("in/a.tif")}), 0);
    TestDng().Write(HomePath("in/r.dng"));
    MediaParams defaults;
    SavePreset("presets", "Plain", MediaParams::WithDefaults(defaults));

    const ProgramRun run = Bulk("in:presets:out");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(RunExifTool(HomePath("out/r - Film__Plain.f1s.tiff"), {"-ImageSize"}), "96 64");
    ASSERT_EQ(QProcess::execute("vips", {"copy", HomePath("out/a - Film__Plain.f1s.tif"), HomePath("back.png")}), 0);
    EXPECT_LE(LargestDifference(QImage(HomePath("back.png")), TestPicture()), 2);
}

TEST_F(BulkModeTest, ARunThatCannotStartSaysWhy)
{
    WritePhotograph("in/a.jpg");
    WriteFile(HomePath("empty/notes.txt"), "text");
    SavePreset("presets", "Warm", Look(FilterMode::ColorFilm));
    SavePreset("broken", "Good", Look(FilterMode::ColorFilm));
    WriteFile(HomePath("broken/Half.f1s"), ReadFile(HomePath("broken/Good.f1s")).chopped(40));

    const std::pair<const char*, const char*> cases[] = {
        {"", "three fields"},
        {"in:presets", "three fields"},
        {"{in}:presets:out", "{in does not exist"},
        {"empty:presets:out", "no images"},
        {"empty/notes.txt:presets:out", "wrong file format"},
        {"in:empty:out", "no presets"},
        {"in:broken:out", "Half.f1s"},
        {"in:presets:in/a.jpg/out", "Cannot create"},
    };
    for (const auto& [fields, reason] : cases) {
        const ProgramRun run = Bulk(fields);
        EXPECT_EQ(run.exitCode, 1) << fields;
        EXPECT_TRUE(run.errors.contains(reason)) << run.errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(HomePath("out")));
}

} // namespace
