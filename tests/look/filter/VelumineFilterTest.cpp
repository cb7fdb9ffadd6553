#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Preferences.h"
#include "look/filter/LookKeys.h"
#include "look/filter/PointText.h"
#include "support/LookTest.h"
#include "support/Printers.h"

using VelumineFilterTest = LookTest;

TEST_F(VelumineFilterTest, FillsASetWithExactlyItsDefaults)
{
    MediaParams set;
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
    EXPECT_EQ(GetParamText(set, FourCC{"CFd1"}), "RGB: 255 0 0 ");
    EXPECT_EQ(GetParamText(set, FourCC{"CFwc"}), "RGB: 234 224 184");
}

TEST_F(VelumineFilterTest, TheHostKeepsTheModesKeysAndThePlainNames)
{
    MediaParams set;
    m_facade->filter->FillWithDefaults(set);
    set.SetValue(Key::FilterMode, FilterMode::BlackAndWhite);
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
    Pref::UserFolder.Set("/moved");
    EXPECT_EQ(filter.LegacyPresetFolders("Tone"), (QStringList{"/moved/Orvella/Velumine 6/Tone", usual}));
    Pref::UserFolder.Remove();

    MediaParams set;
    SetSettingHeader(set, {"Soft", "Portrait", ""});
    filter.UpgradeNaming(set);
    filter.UpgradeNaming(set);
    EXPECT_EQ(LocalizedCategory(set), "Portrait - Upgraded");
}

TEST(PointText, AnythingButTwoWordsIsTheCentre)
{
    EXPECT_EQ(ParsePointText("0.25   0.75"), (RelativePoint{0.25F, 0.75F}));
    EXPECT_EQ(ParsePointText("left nan"), (RelativePoint{0, 0}));
    for (const char* text : {"", "0.1", "0.1 0.2 0.3"})
        EXPECT_EQ(ParsePointText(text), (RelativePoint{0.5F, 0.5F})) << text;
}
