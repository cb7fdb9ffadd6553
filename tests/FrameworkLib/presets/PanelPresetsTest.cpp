/*
 * Presets of a single panel are exercised on real files: references are parsed and resolved,
 * folders listed, and presets renamed through an editor that asks the scripted user. Each test
 * writes its own files first, then compares the returned references with what is on disk. Failed
 * renames matter as much as successful ones, since they must leave the old file in place.
 */
#include "FrameworkLib/presets/PanelPresetFiles.h"

#include "Doubles.h"
#include "support/FullDisk.h"
#include "support/PresetTest.h"

namespace {

using Kind = PartialPresetRef::Kind;

class PanelPresetsTest : public PresetTest {
protected:
    static QString WriteTonePreset(const QString& folder, const QString& name, int contrast = 0)
    {
        return WritePreset(folder, "", name, contrast, FilterMode::ColorFilm, "Tone");
    }

    // Declared before the editor, which is constructed with it.
    ScriptedUser m_user;
    PanelPresetEditor m_editor{"Tone", m_user};
};

} // namespace

TEST_F(PanelPresetsTest, ReferencesResolveOnlyToPresetsOfTheirPanel)
{
    EXPECT_EQ(PartialPresetRef::Parse("Tone", "Factory: -8-Neutral").FilePath(), "") << "without factory data";

    WriteTonePreset(Factory("Tone"), "*Neutral");
    WriteTonePreset(User("Tone"), "Warm Glow");
    WriteTonePreset(User("Other"), "Outside");
    // Written without the panel argument, so the reference to it parses but is shown as "Custom".
    WritePreset(User("Tone"), "", "Whole");

    // "-8-" is the escaped form of "*", and runs of blanks shrink to one. A path that leaves the
    // folder, or a missing blank after the colon, turns the whole reference into "Custom: Custom".
    const struct {
        const char *text, *normalized, *shown;
    } cases[] = {
        {"Factory: -8-Neutral", "Factory: -8-Neutral", "*Neutral"},
        {"Custom_Factory: -8-Neutral", "Custom_Factory: -8-Neutral", "*Neutral*"},
        {"User:   Warm    Glow  ", "User: Warm Glow", "Warm Glow"},
        {"User: Whole", "User: Whole", "Custom"},
        {"User: ../Other/Outside", "Custom: Custom", "Custom"},
        {"Factory:Warm", "Custom: Custom", "Custom"},
        {"", "Factory: ", "Custom"},
    };
    for (const auto& [text, normalized, shown] : cases) {
        EXPECT_EQ(PartialPresetRef::Parse("Tone", text).ToString(), normalized);
        EXPECT_EQ(PartialPresetRef::Parse("Tone", text).DisplayText(), shown) << text;
    }
}

TEST_F(PanelPresetsTest, AreListedByTheirBaseNames)
{
    for (const char* name : {"b", "B", "a b", "a"})
        WriteTonePreset(User("Tone"), name);
    QStringList names;
    for (const PanelPreset& preset : ListPanelPresets(Kind::User, "Tone"))
        names << preset.header.name;
    // Sorting whole file names would put "a b.f1s" before "a.f1s", because a blank sorts before a
    // dot. Capitals precede small letters, hence "B" first.
    EXPECT_EQ(names, (QStringList{"B", "a", "a b", "b"}));

    // Name, type and value make one entry; the trailing "b" has no type or value and is dropped.
    EXPECT_EQ(PanelPresetValue(Key::NamesByLanguage, "a -=- int -=- 5 -=- b"), (QVariantMap{{"a", 5}}));
}

TEST_F(PanelPresetsTest, RenamingRemovesTheOldFileOnlyOnceTheNewOneIsThere)
{
    const QString oldFile = WriteTonePreset(User("Tone"), "Soft", 30);
    const PartialPresetRef soft(Kind::User, "Tone", "Soft");
    m_user.types = {"Softer", "Skin", ""};
    {
        // Writes fail while this object lives; the inner block ends it before the second attempt.
        const FullDisk disk(100);
        EXPECT_FALSE(m_editor.Rename(soft));
    }
    EXPECT_EQ(m_user.told, QStringList{"The file could not be written."});
    EXPECT_EQ(ContrastIn(oldFile), 30);

    const auto softer = m_editor.Rename(soft);
    ASSERT_TRUE(softer);
    EXPECT_EQ(softer->ToString(), "User: Skin__Softer");
    EXPECT_EQ(ContrastIn(User("Tone/Skin__Softer.f1s")), 30);
    EXPECT_FALSE(QFile::exists(oldFile));

    // The answers still say Skin and Softer, so source and target are one file. Removing the "old"
    // file here would lose the preset.
    EXPECT_TRUE(m_editor.Rename(*softer)) << "in place";
    EXPECT_EQ(ContrastIn(softer->FilePath()), 30);

    WriteFile(softer->FilePath(), "damaged");
    m_user.types = {"Other", "Skin", ""};
    EXPECT_FALSE(m_editor.Rename(*softer));
    // The unreadable source stays, and no Skin__Other.f1s is left beside it.
    EXPECT_EQ(QDir(User("Tone")).entryList(QDir::Files), QStringList{"Skin__Softer.f1s"});
}

TEST_F(PanelPresetsTest, RenamingProposesTheDescriptionOfTheUsersLanguageOnly)
{
    // The reader takes another language's texts for a language that the file lacks; the proposal does not.
    const PartialPresetRef soft(Kind::User, "Tone", "Soft");
    for (const auto& [languages, proposed] :
         {std::pair{QStringList{"ja-jp", "en-us"}, QString("Gentle en-us")}, {QStringList{"ja-jp"}, QString()}}) {
        MediaParams set;
        for (const QString& language : languages)
            SetLanguageHeader(set, language, {"Soft", "", "Gentle " + language});
        LocalizeSettingHeader(set);
        ASSERT_TRUE(SaveSettingFile(set, soft.FilePath(), "Tone"));
        // Cancelling makes Rename return false, but by then the user has already been shown the
        // proposal.
        m_user.types = std::nullopt;
        EXPECT_FALSE(m_editor.Rename(soft));
        EXPECT_EQ(m_user.proposed.description, proposed) << languages.join(' ').toStdString();
    }
}
