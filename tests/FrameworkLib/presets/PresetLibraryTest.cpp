/*
 * A preset library is started again and again over real factory and user folders, with files
 * changed between the starts. Each start fills the browser from the manifest if it is usable and
 * from a folder scan otherwise; a later check compares the index with the folders and reports
 * through a signal. The tests follow the result in three places that must agree: the browser, the
 * manifest and the favourites file. The last test calls the check directly with an index that
 * changes under it.
 */
#include "FrameworkLib/presets/PresetLibrary.h"

#include "Doubles.h"
#include "support/FullDisk.h"
#include "support/PresetTest.h"

#include <QSignalSpy>

namespace {

// A key is a root sign, ">" for the factory and "<" for the user, followed by the path below that
// root.
const QString kVivid = ">/Slide/Slide__Vivid.f1s";
const QString kWarm = "</Mine__Warm.f1s";

class PresetLibraryTest : public PresetTest {
protected:
    PresetLibraryTest()
    {
        WritePreset(Factory("Velumine/Slide"), "Slide", "Vivid");
        WritePreset(User("Velumine"), "Mine", "Warm", 0, FilterMode::BlackAndWhite);
        Start();
    }

    // Acts as a program start: the files and the browser outlive the old library, so anything the
    // new one knows beforehand comes from disk.
    void Start()
    {
        m_library = std::make_unique<PresetLibrary>(PresetRoots::Current);
        m_library->SetBrowser(&m_browser);
    }

    void StartAndCheck()
    {
        Start();
        // The spy is attached only after the start, which works because the check reports later,
        // while wait() runs the event loop.
        ASSERT_TRUE(QSignalSpy(m_library.get(), &PresetLibrary::manifestChecked).wait());
    }

    // Declared before the library, which holds a pointer to it, and therefore destroyed after it.
    ListBrowser m_browser;
    std::unique_ptr<PresetLibrary> m_library;
    const QString m_manifest = User("Velumine/manifest.xml");
    const QString m_favorites = User("Velumine/Fav.dat");
};

} // namespace

TEST_F(PresetLibraryTest, TheManifestSparesTheNextStartEveryPresetFile)
{
    // Paths are stored without their root sign; the `user` attribute says which root they belong
    // to.
    EXPECT_EQ(ReadFile(m_manifest), R"(<?xml version="1.0" encoding="UTF-8"?>
<en-us>
    <s cat="Mine" set="Warm" tooltip="" user="YES" recent="NO" filterMode="1983144567" path="/Mine__Warm.f1s"/>
    <s cat="Slide" set="Vivid" tooltip="" user="NO" recent="NO" filterMode="1983144806" path="/Slide/Slide__Vivid.f1s"/>
</en-us>)");

    // With the file unreadable, the filter mode expected below can only come from the manifest.
    WriteFile(User("Velumine/Mine__Warm.f1s"), "would not parse");
    StartAndCheck();
    EXPECT_EQ(m_browser.items[kWarm].filterMode, FilterMode::BlackAndWhite);
}

TEST_F(PresetLibraryTest, TheBrowserIsFilledInTheOrderOfTheScanAndThenOfTheManifest)
{
    // Folders are walked files first, each by name; a user's root after the factory's.
    WritePreset(Factory("Velumine"), "Film", "Same");
    WritePreset(User("Velumine"), "film", "Same");
    WritePreset(User("Velumine/A"), "Film", "Same");
    // Without a manifest the next start has to scan.
    QFile::remove(m_manifest);
    Start();
    // In the user's root "Mine" precedes "film" because capitals sort first, and folder A comes
    // last although its name would sort before both files.
    const QStringList scanned{">/Film__Same.f1s", kVivid, kWarm, "</film__Same.f1s", "</A/Film__Same.f1s"};
    EXPECT_EQ(m_browser.added, scanned);

    // This browser tells its keys in key order, so that is how the manifest lists them.
    Start();
    EXPECT_EQ(m_browser.added,
              (QStringList{"</A/Film__Same.f1s", kWarm, "</film__Same.f1s", ">/Film__Same.f1s", kVivid}));
}

TEST_F(PresetLibraryTest, FavouritesSurviveEveryKindOfRescan)
{
    ASSERT_TRUE(m_library->SetFavorite(kVivid, true) && m_library->SetFavorite(kWarm, true));
    // One key per line in key order, so Warm leads although Vivid was marked first.
    const QByteArray both = (kWarm + '\n' + kVivid + '\n').toUtf8();
    EXPECT_EQ(ReadFile(m_favorites), both);

    // A preset that is copied in together with its mark keeps it; a mark without a preset goes.
    const QString copied = WritePreset(User("Velumine/Sub"), "Mine", "Küste");
    // The added lines mix "\r\n" and "\n"; a carriage return left on the key would keep the mark
    // from matching its preset.
    WriteFile(m_favorites, both + "</Sub/Mine__Küste.f1s\r\n</gone.f1s\n");
    StartAndCheck();
    EXPECT_TRUE(m_browser.items.value("</Sub/Mine__Küste.f1s").favorite);
    EXPECT_FALSE(ReadFile(m_favorites).contains("gone"));

    QFile::remove(copied);
    StartAndCheck();
    EXPECT_EQ(m_browser.OrderedKeys(), (QStringList{kWarm, kVivid}));
    ASSERT_TRUE(m_library->Store()); // The rebuild left the manifest to the next write.

    WritePreset(Factory("Velumine"), "New", "Arrival");
    StartAndCheck();
    EXPECT_EQ(m_browser.items.size(), 3);

    // Ninety bytes end inside the first entry, so the manifest no longer parses and the start
    // falls back to a scan, which must take the marks from the favourites file.
    WriteFile(m_manifest, ReadFile(m_manifest).left(90));
    Start();
    EXPECT_TRUE(m_browser.items[kWarm].favorite && m_browser.items[kVivid].favorite);
    EXPECT_EQ(ReadFile(m_favorites), both);

    {
        const FullDisk disk;
        EXPECT_FALSE(m_library->SetFavorite(kWarm, false));
    }
    // A mark that could not be stored is taken back in the browser, so that it agrees with the
    // file.
    EXPECT_TRUE(m_browser.items[kWarm].favorite);
    EXPECT_EQ(ReadFile(m_favorites), both);
}

TEST_F(PresetLibraryTest, AStaleManifestIsRemovedAndWrittenAgainByTheNextWrite)
{
    // A listed preset removed by hand: the index is rebuilt without it, and the rebuild writes no manifest.
    QFile::remove(User("Velumine/Mine__Warm.f1s"));
    StartAndCheck();
    EXPECT_EQ(m_browser.OrderedKeys(), QStringList{kVivid});
    EXPECT_FALSE(QFile::exists(m_manifest));
    EXPECT_TRUE(m_library->Store());
    EXPECT_TRUE(ReadFile(m_manifest).contains("Vivid") && !ReadFile(m_manifest).contains("Warm"));

    // A user file copied in besides: the scan that follows the rebuild writes it at once.
    WritePreset(Factory("Velumine"), "New", "Arrival");
    WritePreset(User("Velumine"), "Mine", "Cold");
    StartAndCheck();
    EXPECT_EQ(m_browser.items.size(), 3);
    EXPECT_TRUE(ReadFile(m_manifest).contains("Arrival") && ReadFile(m_manifest).contains("Cold"));

    // Only a user file copied in: the manifest stays, and the scan rewrites it.
    WritePreset(User("Velumine"), "Mine", "Hot");
    StartAndCheck();
    EXPECT_EQ(m_browser.items.size(), 4);
    EXPECT_TRUE(ReadFile(m_manifest).contains("Hot"));
}

TEST_F(PresetLibraryTest, AManifestThatCannotBeTrustedIsNotUsed)
{
    // The altered name is a tracer: an entry read from the manifest would show it, while one read
    // from the preset file says "Warm".
    const QByteArray sound = ReadFile(m_manifest).replace("set=\"Warm\"", "set=\"From the manifest\"");
    // In turn: a path out of the root, one without its leading slash, one that is no preset file,
    // another language, and a missing attribute. The last damages only Vivid's entry, yet Warm
    // must also come from its file, so one bad entry rejects the whole manifest.
    const std::pair<const char*, const char*> damages[] = {
        {"/Mine__Warm.f1s", "/../../x.f1s"},
        {"/Mine__Warm.f1s", "x.f1s"},
        {"/Mine__Warm.f1s", "/Fav.dat"},
        {"en-us", "ja-jp"},
        {"cat=\"Slide\"", ""},
    };
    for (const auto& [from, to] : damages) {
        // QByteArray::replace changes its object, so each case works on a copy of the sound text.
        WriteFile(m_manifest, QByteArray(sound).replace(from, to));
        Start();
        EXPECT_EQ(m_browser.OrderedKeys(), (QStringList{kWarm, kVivid})) << to;
        EXPECT_EQ(m_browser.items[kWarm].name, "Warm") << to;
    }
}

TEST_F(PresetLibraryTest, AScanTellsRecentPresetsAndSurvivesLinkLoops)
{
    WritePreset(User("Velumine/Recently Used"), "R", "a");
    WritePreset(User("Velumine/Recently Used/Kept"), "R", "b");
    QFile::rename(WritePreset(User("Velumine"), "Mine", "Loud"), User("Velumine/LOUD.F1S"));
    WriteFile(User("Velumine/broken.f1s"), "<setting");
    // The link leads back to the folder being scanned; following it would meet the same presets
    // again and again.
    QFile::link(User("Velumine"), User("Velumine/Recently Used/loop"));
    m_library->ScanUserFolder();

    // Vivid, Warm, the two R presets and LOUD.F1S make five; the broken file and the link add
    // nothing.
    EXPECT_EQ(m_browser.items.size(), 5);
    EXPECT_TRUE(m_browser.items.value("</Recently Used/R__a.f1s").IsRecent());
    // Only presets directly in Recently Used count as recent; one in a folder below it is an
    // ordinary user preset.
    EXPECT_TRUE(m_browser.items.value("</Recently Used/Kept/R__b.f1s").IsUser());
    EXPECT_TRUE(m_browser.items.contains("</LOUD.F1S"));
}

TEST_F(PresetLibraryTest, AnotherUserFolderBringsItsOwnPresetsAndFavourites)
{
    ASSERT_TRUE(m_library->SetFavorite(kVivid, true));
    const QString moved = HomePath("presets/moved/Orvella/Velumine 7/Velumine");
    WritePreset(moved, "Other", "Cold");
    WriteFile(moved + "/Fav.dat", "</Other__Cold.f1s\n");
    // The preference names only the base folder; the presets are looked up in the subfolders below
    // it.
    Pref::UserFolder.Set(HomePath("presets/moved"));
    m_library->SwitchUserFolder();

    EXPECT_EQ(m_browser.OrderedKeys(), (QStringList{"</Other__Cold.f1s", kVivid}));
    EXPECT_TRUE(m_browser.items["</Other__Cold.f1s"].favorite);
    // Marks belong to the user folder, even those on factory presets: Vivid loses its mark here
    // and keeps it in the old folder's file.
    EXPECT_FALSE(m_browser.items[kVivid].favorite);
    EXPECT_EQ(ReadFile(m_favorites), kVivid.toUtf8() + '\n');
}

TEST_F(PresetLibraryTest, TheCheckGoesByTheIndexAsItIsWhenItLooksAndNotAsItWas)
{
    const PresetRoots roots = PresetRoots::Current();
    std::vector<SettingEntry> index = m_library->Entries();
    const QString warm = roots.user + "/Mine__Warm.f1s";
    ASSERT_EQ(index.size(), 2u);
    ASSERT_TRUE(QFile::exists(warm));

    // The user deletes Warm while the folders are being listed: its entry goes with its file.
    bool deleted = false;
    // The first function answers whether a key is indexed at this moment, the second hands out the
    // current entries.
    const ManifestIndex live{
        [&](const QString& key) {
            // std::exchange returns the previous value, so the deletion happens on the first
            // question only, before that question is answered.
            if (!std::exchange(deleted, true)) {
                QFile::remove(warm);
                std::erase_if(index, [](const SettingEntry& entry) { return entry.Key() == kWarm; });
            }
            return std::ranges::any_of(index, [&](const auto& entry) { return entry.Key() == key; });
        },
        [&] { return index; }};
    const ManifestCheck check = CheckManifest(roots, live);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(check.stale);
    EXPECT_FALSE(check.lacksUserFiles);

    // A file that the index lacks, and an entry whose file is gone, still count.
    WritePreset(User("Velumine"), "Mine", "Cold");
    // Only Vivid is left in the index, so this adds a copy of its entry, which the next line
    // points at a file that does not exist. That makes the index stale, while Cold is the user
    // file it lacks.
    SettingEntry& gone = index.emplace_back(index.front());
    gone.path = "/Gone.f1s";
    const ManifestCheck later = CheckManifest(roots, index);
    EXPECT_TRUE(later.stale);
    EXPECT_TRUE(later.lacksUserFiles);
}
