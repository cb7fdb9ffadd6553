// Values as a preset file holds them, rendered by the shipped program in bulk mode: those beyond what the controls
// offer follow the formulas of their operations, and those that are not finite numbers read as the key's default.

#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/filter/LookKeys.h"
#include "support/LookTest.h"
#include "support/Photographs.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cmath>
#include <map>

namespace {

using Values = std::map<FourCC, QString>;

class FileValuesTest : public LookTest {
protected:
    /// A preset file "Film/`name`" that holds exactly `values`, as text, the way any program could write it.
    static void WritePreset(const QString& folder, const QString& name, const Values& values)
    {
        QString parameters;
        for (const auto& [key, text] : values)
            parameters += QString("<param keyid=\"%1\">%2</param>\n").arg(key.Value()).arg(text.toHtmlEscaped());
        WriteFile(HomePath(folder + '/' + name + ".f1s"),
                  QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<setting set=\"Velumine 7\" filter=\"Velumine\" ovxml_version=\"1\">\n"
                          "<languages><lang locale=\"en_us\" name=\"%1\" category=\"Film\" desc=\"\"/></languages>\n"
                          "<parameters>\n%2</parameters>\n</setting>\n")
                      .arg(name.toHtmlEscaped(), parameters)
                      .toUtf8());
    }

    /// Renders every picture of "in" with every preset of `presets` into "out/`presets`", each preset in a run of its
    /// own (a run carries the values of one preset into those that come after it), with the grain's clock held still
    /// so that grain comes out the same in every render.
    static void Render(const QString& presets)
    {
        for (const QString& file : QDir(HomePath(presets)).entryList({"*.f1s"}, QDir::Files)) {
            const QString alone = "alone/" + presets + '/' + QFileInfo(file).completeBaseName();
            QDir().mkpath(HomePath(alone));
            QFile::copy(HomePath(presets + '/' + file), HomePath(alone + '/' + file));
            RenderTogether(alone, "out/" + presets);
        }
    }

    static void RenderTogether(const QString& presets, const QString& output)
    {
        const QProcessEnvironment environment =
            WithPreload(ProgramEnvironment(), BuildPath("benchbin/libheld_clock.so"));
        const ProgramRun run =
            RunProgram(BuildPath("bin/velumine"), {"-bulk=in:" + presets + ':' + output}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    }

    static QImage Rendered(const QString& presets, const QString& name)
    {
        const QImage image(HomePath("out/" + presets + "/picture - Film__" + name + ".f1s.png"));
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        return image.convertToFormat(QImage::Format_RGB32);
    }

    static QString Code(FourCC code) { return QString::number(code.Value()); }
};

/// Red, green and blue bands over a ramp from dark to light, so that tones, hues and edges all show.
QImage Scene()
{
    QImage image(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int level = 20 + x * 2;
            const int band = y / 16;
            image.setPixel(x, y,
                           qRgb(band == 0 ? level : level / 3, band == 1 ? level : level / 2, band >= 2 ? level : 40));
        }
    }
    return image;
}

TEST_F(FileValuesTest, ValuesBeyondTheControlsFollowTheFormulasOfTheirOperations)
{
    WriteImage("in/picture.png", Scene());
    const QString colorFilm = Code(FilterMode::ColorFilm), blackAndWhite = Code(FilterMode::BlackAndWhite);
    const auto with = [](Values values, const Values& more) {
        for (const auto& [key, text] : more)
            values[key] = text;
        return values;
    };
    // The basic panel, which black and white converts before it blends, and what comes after it.
    const Values basic{{Key::Contrast, "60"}, {Key::Vibrance, "50"}};
    const Values look = with(
        basic,
        {{Key::VignetteAmount, "80"}, {Key::Ink1Strength, "70"}, {Key::Ink2Strength, "50"}, {Key::BlurOpacity, "40"}});
    const struct {
        const char* name;
        Values values;
    } presets[] = {
        // The output intensity: 0 keeps the picture as loaded (in black and white, as converted), -20 is 0 and 150
        // is 100.
        {"film at 0", with(look, {{Key::FilterMode, colorFilm}, {Key::OutputIntensity, "0"}})},
        {"film at -20", with(look, {{Key::FilterMode, colorFilm}, {Key::OutputIntensity, "-20"}})},
        {"film at 100", with(look, {{Key::FilterMode, colorFilm}})},
        {"film at 150", with(look, {{Key::FilterMode, colorFilm}, {Key::OutputIntensity, "150"}})},
        {"plain grey", with(basic, {{Key::FilterMode, blackAndWhite}})},
        {"grey at 0", with(look, {{Key::FilterMode, blackAndWhite}, {Key::OutputIntensity, "0"}})},
        // Push processing's contrast is held to -1, which -3 gives.
        {"push -6", {{Key::PushProcessing, "-6"}}},
        {"push -3", {{Key::PushProcessing, "-3"}}},
        {"no push", {}},
        // Squareness below -100 is the squarest superellipse.
        {"square -150", {{Key::VignetteAmount, "100"}, {Key::VignetteSquareness, "-150"}}},
        {"square -100", {{Key::VignetteAmount, "100"}, {Key::VignetteSquareness, "-100"}}},
        // Grain of half a pixel is drawn one pixel large, at half strength.
        {"grain 0.5",
         {{Key::AutomaticGrainSize, "false"}, {Key::AbsoluteGrainSize, "0.5"}, {Key::GrainStrength, "100"}}},
        {"grain 1 at half",
         {{Key::AutomaticGrainSize, "false"}, {Key::AbsoluteGrainSize, "1"}, {Key::GrainStrength, "50"}}},
        {"grain 1", {{Key::AutomaticGrainSize, "false"}, {Key::AbsoluteGrainSize, "1"}, {Key::GrainStrength, "100"}}},
    };
    for (const auto& preset : presets)
        WritePreset("beyond", preset.name, preset.values);
    Render("beyond");

    const auto rendered = [](const char* name) { return Rendered("beyond", name); };
    EXPECT_LE(LargestDifference(rendered("film at 0"), Scene()), 1);
    EXPECT_GT(LargestDifference(rendered("film at 100"), Scene()), 40);
    EXPECT_EQ(rendered("film at -20"), rendered("film at 0"));
    EXPECT_EQ(rendered("film at 150"), rendered("film at 100"));
    EXPECT_LE(LargestDifference(rendered("grey at 0"), rendered("plain grey")), 1);

    EXPECT_EQ(rendered("push -6"), rendered("push -3"));
    EXPECT_GT(LargestDifference(rendered("push -6"), rendered("no push")), 10);
    EXPECT_EQ(rendered("square -150"), rendered("square -100"));
    EXPECT_EQ(rendered("grain 0.5"), rendered("grain 1 at half"));
    EXPECT_GT(LargestDifference(rendered("grain 0.5"), rendered("grain 1")), 4);
}

TEST_F(FileValuesTest, AHalationSpreadOf140GlowsFromBlack)
{
    // On an even grey x every pixel's glow is the smoothstep of (x - t) / (1 - t), t = 0.7 - 0.005 x spread, and is
    // screened on at full opacity: x + glow (1 - x). At 140 the threshold is 0, where the controls' most, 100, has
    // 0.2.
    constexpr int kGrey = 128;
    QImage grey(64, 48, QImage::Format_RGB32);
    grey.fill(qRgb(kGrey, kGrey, kGrey));
    WriteImage("in/picture.png", grey);
    for (const int spread : {100, 140})
        WritePreset("glow", QString::number(spread),
                    {{Key::HalationOpacity, "100"}, {Key::HalationSpread, QString::number(spread)}});
    Render("glow");

    // The look works in ProPhoto RGB, whose curve is a power of 1.8; a grey stays grey through the primaries.
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const auto encoded = [](double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; };
    const double x = std::pow(linear(kGrey / 255.0), 1 / 1.8);
    for (const int spread : {100, 140}) {
        const double threshold = 0.7 - 0.005 * spread;
        const double u = (x - threshold) / (1 - threshold);
        const double glowing = x + u * u * (3 - 2 * u) * (1 - x);
        const QImage image = Rendered("glow", QString::number(spread));
        EXPECT_NEAR(qGreen(image.pixel(30, 20)), 255 * encoded(std::pow(glowing, 1.8)), 1.01) << spread;
    }
}

TEST_F(FileValuesTest, NumbersThatAreNotFiniteReadAsTheKeysDefault)
{
    WriteImage("in/picture.png", Scene());
    // Every panel at work, so that each value shows in the picture; a key's own companions where it needs them.
    const Values busy{{Key::VignetteAmount, "60"},
                      {Key::VignetteDistortionAmount, "40"},
                      {Key::InfraredColorContrast, "50"},
                      {Key::HalationOpacity, "50"},
                      {Key::SharpenAmount, "50"},
                      {Key::BlurOpacity, "30"},
                      {Key::EnableStrip1, "true"},
                      {Key::EnableStrip2, "true"},
                      {Key::EnableStrip3, "true"},
                      {Key::Ink1Strength, "40"},
                      {Key::Ink2Strength, "40"},
                      {Key::FilterDensity, "40"},
                      {Key::CoolingWarming, "30"},
                      {Key::GrainStrength, "60"},
                      {Key::Clarity, "30"}};
    const std::map<FourCC, Values> companions{{Key::AbsoluteGrainSize, {{Key::AutomaticGrainSize, "false"}}}};
    const auto contextOf = [&](FourCC key) {
        Values values = busy;
        if (key.ToString().startsWith("BK"))
            values[Key::BokehAmount] = "60";
        if (const auto found = companions.find(key); found != companions.end())
            values.insert(found->second.begin(), found->second.end());
        values.erase(key);
        return values;
    };

    // Each key of numbers: the int and double ones, the colours and the texts made of numbers.
    std::vector<std::pair<FourCC, QStringList>> cases;
    for (const auto& [key, definition] : ParameterRegistry::Definitions()) {
        const auto type = definition.type;
        if (key == Key::FilterMode) // not a number but a mode, which has its own message
            continue;
        if (type == ParameterType::Int || type == ParameterType::Double)
            cases.push_back({key, {"nan", "inf", "-inf"}});
        else if (ParameterRegistry::HoldsNumbers(key)) {
            // A colour's three numbers, or the last number of a point or a list.
            QStringList words = definition.defaultValue.toString().split(' ', Qt::SkipEmptyParts);
            const bool color = words.first().endsWith(':') && words.size() == 4;
            QStringList odd;
            for (const char* word : {"nan", "inf", "-inf"}) {
                for (int i = color ? 1 : words.size() - 1; i < words.size(); ++i)
                    words[i] = word;
                odd << words.join(' ');
            }
            cases.push_back({key, odd});
        }
    }
    ASSERT_GT(cases.size(), 100U);

    std::map<QString, QString> baselineOf; // preset name -> the preset of the same look with the key at its default
    std::map<Values, QString> baselines;
    for (const auto& [key, texts] : cases) {
        const Values context = contextOf(key);
        auto& baseline = baselines[context];
        if (baseline.isEmpty()) {
            baseline = "default " + QString::number(baselines.size());
            WritePreset("odd", baseline, context);
        }
        for (int i = 0; i < texts.size(); ++i) {
            Values values = context;
            values[key] = texts[i];
            const QString name = key.ToString() + ' ' + QString::number(i);
            WritePreset("odd", name, values);
            baselineOf[name] = baseline;
        }
    }
    Render("odd");

    for (const auto& [key, texts] : cases) {
        for (int i = 0; i < texts.size(); ++i) {
            const QString name = key.ToString() + ' ' + QString::number(i);
            EXPECT_EQ(Rendered("odd", name), Rendered("odd", baselineOf[name]))
                << key.ToString().toStdString() << " = " << texts[i].toStdString();
        }
    }
}

TEST_F(FileValuesTest, AFieldThatIsNotAFiniteNumberIsRepairedAndTheRestOfItsTextStands)
{
    WriteImage("in/picture.png", Scene());
    // Two focus regions off the middle, the second current; and a border layer switched on.
    const auto regions = [](const QString& second) {
        return Values{{Key::BokehAmount, "60"}, {Key::FocusRegions, "2 1 1 -0.2 -0.1 0.1 0.15 0.3 0.2 " + second}};
    };
    const auto border = [](const QString& zoom) {
        return Values{{Key::BorderLayer, "GrungeFrame1_rgb.jpg*^*0*^*0*^*1*^*1*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*" + zoom}};
    };
    const struct {
        const char* name;
        Values values;
        const char* sameAs;
    } presets[] = {
        {"regions", regions("1 0.25 0.1 0.12 0.2 0.5 0.3"), nullptr},
        {"regions in the middle", regions("1 0 0 0.12 0.2 0.5 0.3"), nullptr},
        {"regions with defaults", regions("1 0.25 0.1 0.2 0.2 0 0.4"), nullptr},
        // A centre that is not a number puts the region in the middle; a radius, angle or feather takes its default.
        {"centre nan", regions("1 0.25 nan 0.12 0.2 0.5 0.3"), "regions in the middle"},
        {"centre inf", regions("1 inf 0.1 0.12 0.2 0.5 0.3"), "regions in the middle"},
        {"sizes", regions("1 0.25 0.1 nan -inf inf 1e999"), "regions with defaults"},
        {"border", border("1"), nullptr},
        {"border nan", border("nan"), "border"},
        {"border inf", border("inf"), "border"},
        {"border 0", border("0"), "border"},
        {"border below 0", border("-2"), "border"},
        {"plain", {}, nullptr},
    };
    for (const auto& preset : presets)
        WritePreset("repaired", preset.name, preset.values);
    Render("repaired");

    for (const auto& preset : presets) {
        if (preset.sameAs) {
            EXPECT_EQ(LargestDifference(Rendered("repaired", preset.name), Rendered("repaired", preset.sameAs)), 0)
                << preset.name;
        }
    }
    // What they are compared with shows the regions and the border as written, not the default region or no border.
    EXPECT_GT(LargestDifference(Rendered("repaired", "regions"), Rendered("repaired", "regions in the middle")), 8);
    EXPECT_GT(LargestDifference(Rendered("repaired", "regions"), Rendered("repaired", "regions with defaults")), 8);
    EXPECT_GT(LargestDifference(Rendered("repaired", "border"), Rendered("repaired", "plain")), 8);
}

} // namespace
