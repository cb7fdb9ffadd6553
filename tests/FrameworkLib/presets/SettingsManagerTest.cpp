/*
 * The settings manager is run from user action to result: saving, editing, exporting, deleting,
 * applying and keeping recent presets. The fixture itself serves as the editing session that
 * supplies the current parameters, and a scripted user answers the dialogs. Outcomes are read from
 * the preset files, the browser, the favourites file and the messages told. Many tests make a step
 * fail or be refused and then require that nothing was lost.
 */
#include "FrameworkLib/presets/SettingsManager.h"

#include "Doubles.h"
#include "FrameworkLib/params/EditingSessionLink.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/RecentPresets.h"
#include "FrameworkLib/product/Locale.h"
#include "support/FullDisk.h"
#include "support/PresetTest.h"

#include <QDateTime>
#include <QSignalSpy>

namespace {

const QString kVivid = ">/Slide__Vivid.f1s";
const QString kWarm = "</Mine__Warm.f1s";

// The contrast shows whose parameters a file holds: 77 is the session's, 10 Vivid's and 20 Warm's.
class SettingsManagerTest : public PresetTest, public IEditingSession {
protected:
    SettingsManagerTest()
    {
        m_session.Attach(*this);
        m_current.SetValue(Key::Contrast, 77);
        WritePreset(Factory("Velumine"), "Slide", "Vivid", 10);
        m_warmFile = WritePreset(User("Velumine"), "Mine", "Warm", 20);
        // Created after both presets are written, so that its first index already holds them.
        m_manager = std::make_unique<SettingsManager>(PresetRoots::Current);
        m_manager->SetSession(&m_session);
        m_manager->SetDialogs(m_user);
        m_manager->Library().SetBrowser(&m_browser);
        // Warm starts as a favourite, so each test can also see whether its mark survives.
        m_manager->ToggleFavorite(kWarm);
    }

    MediaParams CurrentParameters() const override { return m_current; }

    // File, browser and favourites file are checked together, since an operation stopped halfway
    // could leave them disagreeing.
    void ExpectWarmUntouched()
    {
        EXPECT_EQ(ContrastIn(m_warmFile), 20);
        EXPECT_TRUE(m_browser.items.value(kWarm).favorite);
        EXPECT_EQ(ReadFile(User("Velumine/Fav.dat")), kWarm.toUtf8() + '\n');
    }

    EditingSessionLink m_session;
    MediaParams m_current;
    QString m_warmFile;
    ListBrowser m_browser;
    // Shared with the manager, so a test can change the answers between two calls.
    std::shared_ptr<ScriptedUser> m_user = std::make_shared<ScriptedUser>();
    std::unique_ptr<SettingsManager> m_manager;
};

} // namespace

TEST_F(SettingsManagerTest, SavingWritesIndexesAndSelects)
{
    m_user->types = {"  Warm / Cool ", "My Presets", "Both"};
    m_manager->SaveCurrent();

    // The outer blanks are trimmed and "/" becomes "-5-", which keeps the name from opening a
    // subfolder.
    const QString key = "</My Presets__Warm -5- Cool.f1s";
    EXPECT_EQ(m_user->proposed.name, "New Preset");
    // mid(1) drops the root sign and leaves the path below the user's folder.
    EXPECT_EQ(ContrastIn(User("Velumine" + key.mid(1))), 77);
    EXPECT_EQ(m_browser.applied, key);
    EXPECT_TRUE(ReadFile(User("Velumine/manifest.xml")).contains("tooltip=\"Both\" user=\"YES\""));

    m_user->types = {"Copy", "Mine", ""};
    m_manager->SaveToUserPreset(kVivid);
    // Contrast 10 shows that the preset named by the key was copied and not the session's
    // parameters.
    EXPECT_EQ(ContrastIn(User("Velumine/Mine__Copy.f1s")), 10);
    // Vivid's category Slide is absent because its preset is the factory's; Mine appears once
    // although two presets use it.
    EXPECT_EQ(m_manager->UserCategories(), (QStringList{"Mine", "My Presets"}));
    EXPECT_TRUE(m_user->questions.isEmpty());
}

TEST_F(SettingsManagerTest, NoFileIsReplacedUnaskedEvenUnderAnotherSpelling)
{
    // The trailing blank is trimmed, so the name leads to the existing Mine__Warm.f1s and has to
    // raise the question.
    m_user->types = {"Warm ", "Mine", ""};
    m_user->agrees = false;
    m_manager->SaveCurrent();
    m_manager->SaveToUserPreset(kVivid);
    EXPECT_EQ(m_user->questions.size(), 2);
    ExpectWarmUntouched();

    m_user->agrees = true;
    m_manager->SaveCurrent();
    EXPECT_EQ(ContrastIn(m_warmFile), 77);
    // The replaced preset keeps its single entry instead of gaining a second one.
    EXPECT_EQ(m_browser.items.size(), 2);
}

TEST_F(SettingsManagerTest, FailedWritesAreReportedAndLoseNothing)
{
    m_user->folder = HomePath("presets/export");
    // The export target already exists, so a failed export must not have emptied or shortened it.
    const QString exported = WriteFile(m_user->folder + "/Mine__Warm.f1s", "older export");
    {
        const FullDisk disk(100);
        m_user->types = {"Warm", "Mine", ""};
        m_manager->SaveCurrent();
        m_user->types = {"Renamed", "Mine", ""};
        m_manager->EditSetting(kWarm);
        m_manager->ExportSetting(kWarm);
    }
    const QString notWritten = "The file could not be written.";
    EXPECT_EQ(m_user->told, (QStringList{notWritten, notWritten, "The preset file could not be exported."}));
    EXPECT_EQ(ReadFile(exported), "older export");
    EXPECT_EQ(m_browser.items.size(), 2);
    ExpectWarmUntouched();
}

TEST_F(SettingsManagerTest, EditingMovesTheFileAndItsFavouriteMark)
{
    // With name and category unchanged the target is the preset's own file, so there is nothing to
    // ask about.
    m_user->types = {"Warm", "Mine", "Only the description"};
    m_manager->EditSetting(kWarm);
    EXPECT_TRUE(m_user->questions.isEmpty());
    ExpectWarmUntouched();

    m_user->types = {"Hot", ".Hidden", ""};
    m_manager->EditSetting(kWarm);
    EXPECT_FALSE(QFile::exists(m_warmFile));
    // A leading dot would hide the file on Unix systems; it is written as an underscore.
    EXPECT_EQ(ContrastIn(User("Velumine/_Hidden__Hot.f1s")), 20);
    EXPECT_EQ(m_browser.OrderedKeys(), (QStringList{"</_Hidden__Hot.f1s", kVivid}));
    // The mark moved with the file: the new key is there and the old one is gone.
    EXPECT_EQ(ReadFile(User("Velumine/Fav.dat")), "</_Hidden__Hot.f1s\n");
}

TEST_F(SettingsManagerTest, ADamagedPresetIsNeitherAppliedNorRewritten)
{
    // Without its last 30 bytes the file is cut off before its end and cannot be loaded.
    const QByteArray damaged = ReadFile(m_warmFile).chopped(30);
    WriteFile(m_warmFile, damaged);
    // These answers point back at the damaged file and the user agrees by default, so only the
    // failed load can stop a rewrite.
    m_user->types = {"Warm", "Mine", ""};
    const QSignalSpy sent(m_manager.get(), &SettingsManager::newParametersFromSettingsManager);

    EXPECT_FALSE(m_manager->ApplySetting(kWarm));
    // A failed load must also leave the parameters passed in as they were; the last check finds
    // their contrast still at 77.
    EXPECT_FALSE(m_manager->LoadSettingParameters("</deleted.f1s", m_current));
    m_manager->EditSetting(kWarm);
    m_manager->SaveToUserPreset(kWarm);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(ReadFile(m_warmFile), damaged);
    EXPECT_EQ(GetParamInt(m_current, Key::Contrast), 77);
}

TEST_F(SettingsManagerTest, ExportCopiesTheBytesAndNeverOntoItself)
{
    m_user->folder = HomePath("presets");
    m_manager->ExportSetting(kWarm);
    EXPECT_EQ(ReadFile(HomePath("presets/Mine__Warm.f1s")), ReadFile(m_warmFile));

    m_user->folder = HomePath("presets/alias");
    // Through this link the export target is the preset file itself under another path. Opening it
    // for writing would empty the source before it was read, so the manager has to notice that
    // both are one file; it still reports success.
    QFile::link(User("Velumine"), m_user->folder);
    m_manager->ExportSetting(kWarm);
    EXPECT_EQ(m_user->told.count("The preset file was exported successfully."), 2);
    ExpectWarmUntouched();
}

TEST_F(SettingsManagerTest, DeletingAsksFirstAndSparesFactoryPresets)
{
    // deleteSelectedSetting takes its key from the browser's selection.
    m_browser.selected = kWarm;
    m_user->agrees = false;
    m_manager->deleteSelectedSetting();
    EXPECT_EQ(m_user->questions,
              QStringList{"Are you sure you want to delete 'Warm'? This operation cannot be undone."});
    // The selection is cleared even though the user refused.
    EXPECT_EQ(m_browser.selected, "");
    ExpectWarmUntouched();

    m_user->agrees = true;
    m_manager->DeleteSetting(kWarm);
    // The user would agree here too, so Vivid stays only because it is a factory preset.
    m_manager->DeleteSetting(kVivid);
    EXPECT_FALSE(QFile::exists(m_warmFile));
    EXPECT_EQ(m_browser.OrderedKeys(), QStringList{kVivid});
}

TEST_F(SettingsManagerTest, RecentlyUsedKeepsTheElevenNewestAndTheNewOne)
{
    const QString folder = User("Velumine/Recently Used");
    // Twenty presets, named for 10 to 29 January. Each is written under one fixed name and then
    // renamed, as the time is read from the file name.
    for (int day = 10; day < 30; ++day)
        QFile::rename(WritePreset(folder, "R", "x"), folder + QString("/2001_01_%1_08_00_00.f1s").arg(day));
    // This name holds no time, so it is pruned along with the oldest.
    WritePreset(folder, "R", "notes");
    // The files were placed without the manager's knowledge; the scan brings them into the index.
    m_manager->scanForImportedSettings();

    SetSettingHeader(m_current, {"Warm", "Mine", ""});
    m_current.SetValue(Key::SettingModified, true);
    m_manager->SaveRecentlyUsed();

    const QStringList files = SettingFilesIn(folder);
    // The days 19 to 29 make eleven, and the new preset is the twelfth. Together with Vivid and
    // Warm the browser then shows 14.
    ASSERT_EQ(files.size(), 12);
    EXPECT_EQ(files.first(), "2001_01_19_08_00_00.f1s");
    EXPECT_EQ(m_browser.items.size(), 14);
    // The names begin with the year, so the last one in order is the preset just saved.
    const SettingEntry newest = m_browser.items["</Recently Used/" + files.last()];
    EXPECT_TRUE(newest.description.startsWith("Based on Mine | Warm (modified)\n\nApplied on: "));

    m_user->types = {"Keeper", "Gifts", ""};
    m_user->folder = HomePath("presets");
    // Unlike an ordinary export, that of a recent preset asks for name and category first, and the
    // answers form the file name.
    m_manager->ExportSetting(newest.Key());
    EXPECT_EQ(m_user->proposed.name, "Exported Preset Name");
    EXPECT_EQ(ContrastIn(HomePath("presets/Gifts__Keeper.f1s")), 77);
}

TEST_F(SettingsManagerTest, ARecentSaveThatCannotBeWrittenCostsNoEarlierPreset)
{
    const QString folder = User("Velumine/Recently Used");
    // Thirteen dated presets are more than the eleven that are kept, so pruning before a
    // successful write would show. The day doubles as contrast to make the contents differ.
    for (int day = 10; day < 23; ++day)
        QFile::rename(WritePreset(folder, "R", "x", day), folder + QString("/2001_01_%1_08_00_00.f1s").arg(day));
    WritePreset(folder, "R", "notes");
    // The save's own name is taken, whichever of these seconds it falls in.
    const QDateTime now = QDateTime::currentDateTime();
    for (int second = 0; second < 3; ++second)
        QFile::rename(WritePreset(folder, "R", "y", second), folder + '/' + RecentPresetFileName(now.addSecs(second)));
    m_manager->scanForImportedSettings();

    // Maps each file name to its bytes, so one comparison finds removed, added and overwritten
    // files alike.
    const auto contents = [&] {
        std::map<QString, QByteArray> files;
        for (const QString& name : SettingFilesIn(folder))
            files[name] = ReadFile(folder + '/' + name);
        return files;
    };
    const auto before = contents();
    const auto items = m_browser.items;
    {
        const FullDisk disk;
        m_manager->SaveRecentlyUsed();
    }
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(m_browser.items.keys(), items.keys());
}

TEST_F(SettingsManagerTest, PruningReadsEachNameAsALocalTimeOnceEveryF1sIsTakenOut)
{
    // Where the clocks skip from 02:00 to 03:00 on the last Sunday of March.
    const QByteArray zone = qgetenv("TZ");
    // In this POSIX form CET lies one hour ahead of UTC, and summer time runs from the last Sunday
    // of March to the last Sunday of October, where the clocks go back at 03:00.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // Makes the C library take up the changed variable.
    tzset();

    const QString folder = User("Velumine/Recently Used");
    QStringList names;
    // Eleven ordinary times, of which the oldest has to give way to the one in February.
    for (int day = 10; day <= 20; ++day)
        names << QString("2021_01_%1_08_00_00.f1s").arg(day);
    names << "2021_02_03_14_05_09.f1s.f1s" // the newest time stamp
          << "2021_02_03_14_05_09.f1s"     // the same time once more: neither pruned nor counted
          << "2021_03_28_02_30_00.f1s"     // an hour that the clocks skipped
          << "2021_02_03_14_05_10.F1S";    // a suffix that is not ".f1s"
    for (const QString& name : names)
        QFile::rename(WritePreset(folder, "R", "x"), folder + '/' + name);
    m_manager->scanForImportedSettings();
    m_manager->SaveRecentlyUsed();

    QStringList kept = SettingFilesIn(folder);
    // Fifteen files less three pruned, plus the new one. The twelve old ones kept hold only eleven
    // different times: the days 11 to 20 and the one in February, which two files share.
    ASSERT_EQ(kept.size(), 13);
    kept.removeLast(); // The new one, named by this moment.
    // The skipped hour is not a valid local time and the capital suffix stays in the name, so both
    // count as undated and go despite their late dates.
    const QStringList pruned{"2021_01_10_08_00_00.f1s", "2021_03_28_02_30_00.f1s", "2021_02_03_14_05_10.F1S"};
    for (const QString& name : pruned)
        names.removeOne(name);
    names.sort();
    EXPECT_EQ(kept, names);
    for (const QString& name : pruned)
        EXPECT_FALSE(m_browser.items.contains("</Recently Used/" + name)) << name.toStdString();

    // The variable belongs to the whole process, so later tests need it back; a null value means
    // that it was not set at all.
    zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
    tzset();
}

TEST_F(SettingsManagerTest, AnImagesParametersOnlyHighlightTheirPreset)
{
    const auto params = std::make_shared<MediaParams>();
    ASSERT_TRUE(m_manager->LoadSettingParameters(kWarm, *params));
    // Modified parameters no longer match the preset they came from, so nothing is highlighted.
    params->SetValue(Key::SettingModified, true);
    m_manager->onNewParameters(params);
    EXPECT_EQ(m_browser.selected, "");

    params->SetValue(Key::SettingModified, false);
    m_manager->onNewParameters(params);
    EXPECT_EQ(m_browser.selected, kWarm);
    // The preset is highlighted but not selected as if the user had picked it: the image already
    // has these parameters.
    EXPECT_EQ(m_browser.applied, "");
}

TEST_F(SettingsManagerTest, SavingTheLookKeepsTheOtherLanguagesAndEmptydescKeepsTheDescriptions)
{
    // The checks need a current language other than de-de, or both texts would share one key.
    const QString mine = CurrentLocaleName();
    const QVariantMap descriptions{{mine, "Gentle"}, {"de-de", "Sanft"}};
    m_current.SetValue(Key::NamesByLanguage, QVariantMap{{mine, "Soft"}, {"de-de", "Weich"}});
    m_current.SetValue(Key::CategoriesByLanguage, QVariantMap{{mine, "Portrait"}, {"de-de", "Bildnis"}});
    m_current.SetValue(Key::DescriptionsByLanguage, descriptions);

    // Reads the saved file back, so the checks see what was written and not what is in memory.
    const auto saved = [](const QString& file) {
        MediaParams set;
        EXPECT_TRUE(LoadSettingFile(User("Velumine/" + file), set));
        return set;
    };
    m_user->types = {"Warmer", "Mine", "Mine, warmer"};
    m_manager->SaveCurrent();
    MediaParams set = saved("Mine__Warmer.f1s");
    // The typed text replaces only the current language's entry; "Weich" stays.
    EXPECT_EQ(set.GetValue(Key::NamesByLanguage).toMap(), (QVariantMap{{mine, "Warmer"}, {"de-de", "Weich"}}));
    EXPECT_EQ(set.GetValue(Key::CategoriesByLanguage).toMap(), (QVariantMap{{mine, "Mine"}, {"de-de", "Bildnis"}}));
    EXPECT_EQ(set.GetValue(Key::DescriptionsByLanguage).toMap(),
              (QVariantMap{{mine, "Mine, warmer"}, {"de-de", "Sanft"}}));

    // "emptydesc" typed as the description is not stored as text: all descriptions are saved as
    // the session has them, while the name is still replaced.
    m_user->types = {"Plain", "Mine", "emptydesc"};
    m_manager->SaveCurrent();
    set = saved("Mine__Plain.f1s");
    EXPECT_EQ(set.GetValue(Key::DescriptionsByLanguage).toMap(), descriptions);
    EXPECT_EQ(set.GetValue(Key::NamesByLanguage).toMap().value(mine), "Plain");
}
