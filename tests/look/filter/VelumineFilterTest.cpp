/*
 * Exercises the filter that the fixture's facade holds: its own set and names, its colour
 * transforms, its defaults, and the ways a setting's text becomes a MediaParams. Most tests fill
 * or read a set and then compare single keys. The same parameter is read from a preset file, from
 * JSON and through the filter's XML reading, which must agree except where a case names another
 * value for JSON. The folder preference is shared beyond the filter, so the test that sets it also
 * removes it.
 */
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/params/SettingText.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "look/curves/ToneCurveKeys.h"
#include "look/filter/LookKeys.h"
#include "look/filter/PointText.h"
#include "support/Files.h"
#include "support/LookTest.h"
#include "support/Printers.h"

#include <cmath>

using VelumineFilterTest = LookTest;

TEST_F(VelumineFilterTest, KeepsItsKindAndNamesItsOwnSetWhateverTheMode)
{
    EXPECT_EQ(CreateFilter(100)->kind, 100);
    EXPECT_EQ(m_facade->filter->kind, 0);

    Filter& filter = *m_facade->filter;
    // A reference into the filter, not a copy: what the setters below write shows through it
    // without asking again.
    const MediaParams& own = *filter.CurrentParams(kFilterOwnSet);
    // Every mode passed here leads to the one set, so the setters below may name different modes
    // and still change the same values.
    EXPECT_EQ(filter.CurrentParams(FilterMode::BlackAndWhite), &own);
    EXPECT_EQ(GetParamText(own, Key::SettingName), "Factory Default");
    EXPECT_EQ(GetParamText(own, Key::SettingCategory), "Default");
    EXPECT_TRUE(own.Contains(Key::SettingModified) && own.Contains(Key::IsUserSetting));
    EXPECT_FALSE(filter.IsSettingModified(own, {}) || filter.IsUserSetting(own, {}));

    filter.SetName("Soft Glow", FilterMode::ColorFilm);
    filter.SetCategory("Portrait", FilterMode::BlackAndWhite);
    filter.SetModified(true);
    filter.SetUserSetting(true, FilterMode::ColorFilm);
    EXPECT_TRUE(filter.IsUserSetting(own, FilterMode::ColorFilm));
    EXPECT_EQ(filter.DashedSettingDisplayName(own), "Velumine 7 - Soft Glow (modified)");
    EXPECT_EQ(GetParamText(own, Key::SettingCategory), "Portrait");
    // Nothing is checked after this call; the test only asks that it returns.
    filter.OnUpgradeListEntry("Tone/Warm.f1s");
}

TEST_F(VelumineFilterTest, HoldsFloatTransformsIntoProPhotoRgb)
{
    // sRGB red and Adobe RGB green, through each space's primaries and white, Bradford to D50, ProPhoto RGB's
    // primaries and its gamma of 1.8.
    const auto& filter = dynamic_cast<const VelumineFilter&>(*m_facade->filter);
    const struct {
        const ColorManager::Transform& transform;
        std::array<float, 3> color;
        std::array<float, 3> proPhoto;
    } cases[] = {
        {filter.SrgbToProPhoto(), {1, 0, 0}, {0.70225F, 0.27572F, 0.10355F}},
        {filter.AdobeRgbToProPhoto(), {0, 1, 0}, {0.29821F, 0.90351F, 0.23501F}},
    };
    // Taken by value, so that the colour can be transformed in place although the cases are const.
    for (auto [transform, color, proPhoto] : cases) {
        ASSERT_TRUE(transform);
        transform->TransformRow(color.data(), color.data(), 1);
        // The tolerance is a little less than one step of 8 bits, 1 / 255 or about 0.0039.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(color[c], proPhoto[c], 3e-3) << c;
    }
}

TEST_F(VelumineFilterTest, ItsBaseReadingConvertsTheOlderCurvesToo)
{
    const QString text = QString("<setting name='Old' category='Mine'><parameters><param keyid=\"%1\">"
                                 "RGBCurve: 3 0 0 0 0 0 0 0.5 0.3 1 1</param></parameters></setting>")
                             .arg(Key::CurveRgb.Value());
    const auto& filter = dynamic_cast<const VelumineFilter&>(*m_facade->filter);
    // Runs one way of reading on a fresh set of defaults, so that the curve one reading leaves
    // cannot reach the next.
    const auto read = [&](auto reading) {
        MediaParams set;
        filter.FillWithDefaults(set);
        QString filterName, errors;
        EXPECT_TRUE(reading(set, filterName, errors)) << errors.toStdString();
        return GetParamText(set, Key::CurveRgb);
    };
    const QString converted = read([&](MediaParams& set, QString& name, QString& errors) {
        return filter.ReadSettingXml(text, name, set, errors);
    });
    // The qualified name bypasses the virtual call and runs the base class's reading, which leaves
    // the curve as written.
    const QString plain = read([&](MediaParams& set, QString& name, QString& errors) {
        return filter.Filter::ReadSettingXml(text, name, set, errors);
    });
    EXPECT_EQ(plain, "RGBCurve: 3 0 0 0 0 0 0 0.5 0.3 1 1");
    // Without this, the last comparison would also hold if neither reading converted anything.
    EXPECT_NE(converted, plain);
    EXPECT_EQ(read([&](MediaParams& set, QString& name, QString& errors) {
                  return filter.ReadBaseSettingXml(text, name, set, errors);
              }),
              converted);
}

TEST_F(VelumineFilterTest, FillsASetWithExactlyItsDefaults)
{
    MediaParams set;
    // A key that is no default and a value that is not the default: the first must go and the
    // second be reset. Were the set only added to, the count of ints below would be 88 instead of
    // 87.
    set.SetValue(FourCC{"Zzzz"}, 1);
    set.SetValue(Key::RandomSeed, 7);
    m_facade->filter->FillWithDefaults(set);

    QMap<int, int> keysByType;
    for (const QVariant& value : set.Values())
        ++keysByType[value.userType()];
    const QMap<int, int> expected{{QMetaType::Bool, 22},
                                  {QMetaType::Int, 87},
                                  {QMetaType::Double, 17},
                                  {QMetaType::QVariantMap, 3},
                                  {QMetaType::QString, 37}};
    EXPECT_EQ(keysByType, expected);
    EXPECT_FALSE(set.Contains(Key::BaseOutputIntensity));
    EXPECT_EQ(GetParamInt(set, Key::RandomSeed), 1);
    // Texts are compared to the last space: the first colour ends with one, the second does not.
    EXPECT_EQ(GetParamText(set, FourCC{"CFd1"}), "RGB: 255 0 0 ");
    EXPECT_EQ(GetParamText(set, FourCC{"CFwc"}), "RGB: 234 224 184");
}

TEST_F(VelumineFilterTest, TheHostKeepsTheModesKeysAndThePlainNames)
{
    MediaParams set;
    m_facade->filter->FillWithDefaults(set);
    set.SetValue(Key::FilterMode, FilterMode::BlackAndWhite);
    // Removes the other keys from the set in place, which is why the checks ask what it still
    // contains.
    Filter::KeepModeKeys(set);

    for (const FourCC key : {Key::ColorConverter, Key::SettingName, Key::SettingModified, Key::IsUserSetting})
        EXPECT_TRUE(set.Contains(key)) << key.ToString().toStdString();
    for (const FourCC key : {Key::RedSaturation, Key::NamesByLanguage, Key::CropAndRotation})
        EXPECT_FALSE(set.Contains(key)) << key.ToString().toStdString();
}

TEST_F(VelumineFilterTest, FindsAndMarksThePreviousVersionsPresets)
{
    const Filter& filter = *m_facade->filter;
    const QString usual = UserAppSupportFolder() + "/Orvella/Velumine 6/Tone";
    EXPECT_EQ(filter.LegacyPresetFolders("Tone"), QStringList{usual});
    // From here on the moved folder comes first and the usual one stays as the second choice. The
    // check that follows is an EXPECT, so a failure still reaches the Remove below and the
    // preference does not leak into other tests.
    Pref::UserFolder.Set("/moved");
    EXPECT_EQ(filter.LegacyPresetFolders("Tone"), (QStringList{"/moved/Orvella/Velumine 6/Tone", usual}));
    Pref::UserFolder.Remove();

    MediaParams set;
    SetSettingHeader(set, {"Soft", "Portrait", ""});
    filter.UpgradeNaming(set);
    // Run twice on purpose: the suffix must be added only once.
    filter.UpgradeNaming(set);
    EXPECT_EQ(LocalizedCategory(set), "Portrait - Upgraded");
}

TEST_F(VelumineFilterTest, OnlyTheLensBlursCostlyValuesAreBoundedAndTextsOfNumbersMustBeFinite)
{
    const struct {
        FourCC key;
        QString text;
        QVariant read;
        QVariant fromDatabase = {}; ///< when the library's JSON reads otherwise: a number it cannot read is 0 there
    } cases[] = {
        {Key::BokehZoom, "-24", 0},
        {Key::BokehZoom, "250", 100},
        {Key::BokehAmount, "1000", 100},
        {Key::BokehCreamy, "-400", -100},
        {Key::BokehGrainStrength, "5000", 100},
        {Key::BokehGrainSize, "-3", 0},
        {Key::BokehZoom, "37", 37},
        // The rest as they stand: each operation holds its values to what its formula allows.
        {Key::HalationSpread, "1e9", 1e9},
        {Key::HalationSpread, "0", 0.0},
        {Key::HalationSpread, "12.5", 12.5},
        {Key::SharpenRadius, "-5", -5.0},
        {Key::GrainStrength, "1e30", 1e30},
        {Key::AbsoluteGrainSize, "0.5", 0.5},
        {Key::Exposure, "-9", -9.0},
        {Key::OutputIntensity, "0", 0},
        {Key::PushProcessing, "-6", -6.0},
        {Key::FilterMode, "ColorFilm", CodeToInt(FilterMode::ColorFilm), 0},
        {Key::RandomSeed, "123456789", 123456789},
        // What cannot be read leaves the default.
        {Key::Exposure, "nan", 0.0},
        {Key::OutputIntensity, "-inf", 100, 0},
        {Key::DyeColor1, "RGB: nan 0 0 ", "RGB: 255 0 0 "},
        {Key::VignetteCenter, "inf 0.5", "0.5 0.5"},
        {Key::DyeColor1, "RGB: 1 2 3 ", "RGB: 1 2 3 "},
    };
    for (const auto& [key, text, read, fromDatabase] : cases) {
        const QString param = QString("<param keyid=\"%1\">%2</param>").arg(key.Value()).arg(text);
        const QString path =
            WriteFile(HomePath("odd.f1s"), ("<setting set=\"Velumine 7\" filter=\"Velumine\"><parameters>" + param +
                                            "</parameters></setting>")
                                               .toUtf8());
        // Starts empty, so where a value cannot be read the loading itself has to supply the
        // default.
        MediaParams fromFile;
        ASSERT_TRUE(LoadSettingFile(path, fromFile));
        EXPECT_EQ(fromFile.GetValue(key), read) << key.ToString().toStdString() << " " << text.toStdString();

        MediaParams fromJson;
        bool isNumber = false;
        const bool finite = std::isfinite(text.toDouble(&isNumber));
        // JSON has no notation for numbers that are not finite, so these are quoted like any other
        // text: 12.5 goes in bare, "nan" and "ColorFilm" as strings.
        const QString json = QString("{\"%1\": %2}").arg(key.ToString(), isNumber && finite ? text : '"' + text + '"');
        ASSERT_TRUE(MediaParamsFromText(json, SettingFormat::Json, fromJson));
        // An invalid QVariant, the member's default, means that JSON reads the same as the file.
        EXPECT_EQ(fromJson.GetValue(key), fromDatabase.isValid() ? fromDatabase : read)
            << key.ToString().toStdString() << " " << json.toStdString();

        MediaParams older;
        m_facade->filter->FillWithDefaults(older);
        QString errors, filterName;
        // The returned bool is not looked at, since this reading may fail on a value such as
        // "nan"; what counts is that the key then keeps the default filled in above.
        m_facade->filter->ReadSettingXml("<setting><parameters>" + param + "</parameters></setting>", filterName, older,
                                         errors);
        EXPECT_EQ(older.GetValue(key), read) << key.ToString().toStdString() << " " << text.toStdString();
    }
}

TEST(PointText, AnythingButTwoWordsIsTheCentre)
{
    // Several spaces in a row separate two words just as one does.
    EXPECT_EQ(ParsePointText("0.25   0.75"), (RelativePoint{0.25F, 0.75F}));
    // With two words the count is right, so each word that gives no usable number becomes 0
    // instead of the whole point falling back to the centre.
    EXPECT_EQ(ParsePointText("left nan"), (RelativePoint{0, 0}));
    for (const char* text : {"", "0.1", "0.1 0.2 0.3"})
        EXPECT_EQ(ParsePointText(text), (RelativePoint{0.5F, 0.5F})) << text;
}
