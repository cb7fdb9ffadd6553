/*
 * Checks that a parameter set holds only what was put in it and reads the rest from the registry,
 * which values a persistent copy keeps for each filter mode, and how four characters become a key.
 */
#include "FrameworkLib/params/MediaParams.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/filter/LookKeys.h"
#include "support/LookTest.h"
#include "support/Printers.h"

using MediaParamsTest = LookTest;

constexpr FourCC kStranger{"Zzzz"};

TEST_F(MediaParamsTest, AbsentKeysReadAsTheirDefaultsAndCopiesAreIndependent)
{
    MediaParams set;
    EXPECT_EQ(GetParamInt(set, Key::VignetteSize), 20);
    EXPECT_EQ(GetParamCode(set, Key::FilterMode), FilterMode::ColorFilm);
    EXPECT_FALSE(set.GetValue(kStranger).isValid());
    // Reading an unknown key must not register it.
    EXPECT_FALSE(ParameterRegistry::IsRegistered(kStranger));

    set.SetValue(Key::VignetteSize, 7);
    MediaParams copy = set;
    // Fills in only the absent keys, so the 7 stays.
    MediaParams::WithDefaults(copy);
    EXPECT_EQ(GetParamInt(copy, Key::VignetteSize), 7);
    EXPECT_EQ(copy.Values().size(), 166);
    EXPECT_EQ(set.Values().size(), 1);
    EXPECT_FALSE(ParametersEqual(set, copy));

    set.MergeFrom(copy);
    EXPECT_TRUE(ParametersEqual(set, copy));
    // Merging also removes keys that the source lacks, except the setting's category and name.
    set.MergeFrom({});
    EXPECT_EQ(set.Values().keys(), (QList{Key::SettingCategory, Key::SettingName}));
}

TEST_F(MediaParamsTest, ThePersistentCopyDependsOnTheMode)
{
    MediaParams set;
    MediaParams::WithDefaults(set);
    set.SetValue(kStranger, 1);
    const auto survivors = [&](bool stripUserFlags) {
        const MediaParams saved = MediaParams::PersistentCopy(set, stripUserFlags);
        QStringList names;
        for (const FourCC key : {Key::RedSaturation, Key::ColorConverter, kStranger, Key::CropAndRotation,
                                 Key::InputOrientation, Key::SettingModified, Key::NamesByLanguage}) {
            if (saved.Contains(key))
                names << key.ToString();
        }
        return names.join(' ');
    };

    // ColorFilm drops BWcc, BlackAndWhite drops CSbr, and an unknown or absent mode keeps both,
    // along with the unregistered Zzzz. SEmo goes when user flags are stripped.
    EXPECT_EQ(survivors(false), "CSbr SEmo SEls");
    set.SetValue(Key::FilterMode, FilterMode::BlackAndWhite);
    EXPECT_EQ(survivors(true), "BWcc SEls");
    set.SetValue(Key::FilterMode, FourCC{"v9xx"});
    EXPECT_EQ(survivors(true), "CSbr BWcc Zzzz SEls");
    set.Remove(Key::FilterMode);
    EXPECT_EQ(survivors(false), "CSbr BWcc Zzzz SEmo SEls");
}

TEST(FourCharCode, NeedsExactlyFourLatinCharacters)
{
    // The first character takes the top byte: F is 0x46, i 0x69, M 0x4D and O 0x4F.
    EXPECT_EQ(StringToFourCharCode("FiMO").Value(), 0x46694D4FU);
    for (const char* text : {"", "FiM", "FiMOx", "FiM€"})
        EXPECT_TRUE(StringToFourCharCode(text).IsNull()) << text;
}
