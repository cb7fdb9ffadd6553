/*
 * Copies small folder trees from an old user folder to a new one and checks which files arrive,
 * which questions are asked and what is reported as failed. A test writes its files through the
 * path helpers, runs the copy with a prepared list of answers, and compares the names asked about
 * and the contents on both sides. The last test covers how a chosen path is cut back to a user
 * folder.
 */
#include "UILib/preferences/UserFolderRelocation.h"

#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Printers.h"

#include <QDir>

#include <dirent.h>

#include <gtest/gtest.h>

namespace {

class UserFolderRelocationTest : public testing::Test {
protected:
    // An empty path gives the product folder itself, with a slash at its end. The copy is given
    // only the part before "Orvella", so the code under test has to add the rest.
    static QString Old(const QString& path) { return HomePath("old/Orvella/Velumine 7/" + path); }
    static QString New(const QString& path) { return HomePath("new/Orvella/Velumine 7/" + path); }

    // The two sides differ in content, so a target that still reads "kept" was not replaced. Each
    // path written here is a conflict that can raise a question.
    static void WriteInBoth(const QStringList& paths)
    {
        for (const QString& path : paths) {
            WriteFile(Old(path), "from the old folder, and long");
            WriteFile(New(path), "kept");
        }
    }

    // The name is noted first, so the count less one is the index of its answer. Questions beyond
    // the list are skipped: with two answers given, the third looks up index 2 and gets Skip.
    RelocationFailures Copy(QList<ReplaceAnswer> answers = {}, const QString& newLocation = HomePath("new"))
    {
        return CopyUserContent(HomePath("old"), newLocation, [&](const QString& name) {
            asked << name;
            return answers.value(asked.size() - 1, ReplaceAnswer::Skip);
        });
    }

    QStringList asked;
};

// The excluded folder name is matched with its case and at any depth: "Reports/b.txt" is copied,
// while "reports/d.txt" and "Textures/reports/e.txt" are not. Names with a leading dot are left
// out, be it a file or a folder.
TEST_F(UserFolderRelocationTest, CopiesAllButReportsAndHiddenFilesAndSurvivesALinkBackUp)
{
    const QStringList copied{"a.f1s", "Reports/b.txt", "Textures/Border/c.jpg"};
    const QStringList skipped{"reports/d.txt", "Textures/reports/e.txt", ".f", ".git/g"};
    for (const QString& path : copied + skipped)
        WriteFile(Old(path), path.toUtf8());
    // Points back to the product folder that contains it, so following it would never come to an
    // end.
    QFile::link(Old(""), Old("Textures/loop"));

    EXPECT_TRUE(Copy().files.isEmpty());
    for (const QString& path : copied + skipped) {
        // The content of each file is its own path, which would reveal a mix-up; a skipped file is
        // expected to read as empty in the new place.
        EXPECT_EQ(ReadFile(New(path)), copied.contains(path) ? path.toUtf8() : QByteArray());
        EXPECT_EQ(ReadFile(Old(path)), path.toUtf8());
    }
    EXPECT_FALSE(QFileInfo::exists(New("Textures/loop")));
}

// Five conflicts lead to three questions. The first of a, b and c is skipped, ReplaceAll given for
// the second covers the third as well, and "Fav.dat" is still asked about. The index,
// manifest.xml, is replaced without a question, so only the first name asked and "V/Fav.dat" keep
// their content.
TEST_F(UserFolderRelocationTest, AsksAboutFavouritesEvenAfterReplaceAllAndNeverAboutTheIndex)
{
    // A folder's own files come before those of its sub-folders, in whichever order the file system lists them.
    WriteInBoth({"manifest.xml", "a", "b", "c", "V/Fav.dat"});
    Copy({ReplaceAnswer::Skip, ReplaceAnswer::ReplaceAll, ReplaceAnswer::Skip});

    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[2], "Fav.dat");
    for (const QString path : {"manifest.xml", "a", "b", "c", "V/Fav.dat"})
        EXPECT_EQ(ReadFile(New(path)) == "kept", path == asked[0] || path == "V/Fav.dat") << qPrintable(path);
}

TEST_F(UserFolderRelocationTest, WalksFilesAndFoldersInTheOrderTheFileSystemListsThem)
{
    const QStringList names{"e", "a", "Fav.dat", "d", "b", "c", "f", "g"};
    // Every file exists on both sides and every question is skipped, so the list of questions is a
    // record of the walk.
    for (const QString& folder : {QString(), QString("P/"), QString("Q/")}) {
        for (const QString& name : names)
            WriteInBoth({folder + name});
    }
    Copy();

    // As the directory itself gives its entries, without sorting.
    const auto listed = [](const QString& folder) {
        QStringList entries;
        DIR* directory = opendir(QFile::encodeName(folder).constData());
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_name[0] != '.')
                entries << QFile::decodeName(entry->d_name);
        }
        closedir(directory);
        return entries;
    };
    // The product folder's own files come first, then the files of each sub-folder, with both
    // levels in listing order.
    QStringList expected;
    for (const QString& entry : listed(Old(""))) {
        if (QFileInfo(Old(entry)).isFile())
            expected << entry;
    }
    for (const QString& folder : listed(Old(""))) {
        if (QFileInfo(Old(folder)).isDir())
            expected += listed(Old(folder));
    }
    EXPECT_EQ(asked, expected);
    // Made in an order of their own, they are listed in one that is not by name on any usual file system.
    QStringList sorted = expected.mid(0, names.size());
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_NE(expected.mid(0, names.size()), sorted) << "the file system lists by name, which shows nothing";
}

// Replace goes to the first question and Stop to the second, so the third file is neither asked
// about nor changed. "V/d" has no counterpart and would need no question; its absence shows that
// the walk itself ended.
TEST_F(UserFolderRelocationTest, StopEndsTheCopy)
{
    // The new file lies in a sub-folder, which is walked after the files beside it.
    WriteInBoth({"a", "b", "c"});
    WriteFile(Old("V/d"), "d");
    Copy({ReplaceAnswer::Replace, ReplaceAnswer::Stop});

    ASSERT_EQ(asked.size(), 2);
    for (const QString path : {"a", "b", "c"})
        EXPECT_EQ(ReadFile(New(path)) == "kept", path != asked[0]) << qPrintable(path);
    EXPECT_FALSE(QFileInfo::exists(New("V/d")));
}

TEST_F(UserFolderRelocationTest, TheSameFolderUnderAnotherNameLosesNothing)
{
    WriteFile(Old("V/a"), "a");
    // The added slash makes the two locations differ as text while they are the same folder.
    // Copying a file onto itself could empty it.
    EXPECT_TRUE(Copy({}, HomePath("old") + '/').folder.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(ReadFile(Old("V/a")), "a");
}

TEST_F(UserFolderRelocationTest, FailuresAreNamedAndLeaveTheTargetIntact)
{
    WriteInBoth({"a"});
    // The comma operator creates the FullDisk object before the copy starts, and as a temporary it
    // lives until the whole expression is done, so it covers the copy.
    EXPECT_EQ((FullDisk(), Copy({ReplaceAnswer::Replace})).files, QStringList{Old("a")});
    EXPECT_EQ(ReadFile(New("a")), "kept");

    // A file stands where the maker's folder is needed, and the failure names the whole product
    // folder that could not be made.
    WriteFile(HomePath("blocked/Orvella"), "a file");
    EXPECT_EQ(Copy({}, HomePath("blocked")).folder, HomePath("blocked/Orvella/Velumine 7"));
    EXPECT_FALSE(QFileInfo::exists(HomePath("blocked/a")));
}

// B cannot be made, yet A and C both are, on either side of it by name. No file is copied into
// them, and the failure reported is the product folder, not B.
TEST_F(UserFolderRelocationTest, AFolderThatCannotBeMadeStopsTheCopyButNotTheOtherFolders)
{
    for (const QString path : {"A/a", "B/b", "C/c"})
        WriteFile(Old(path), "old");
    WriteFile(New("B"), "a file where a folder should be");

    EXPECT_EQ(Copy().folder, HomePath("new/Orvella/Velumine 7"));
    EXPECT_TRUE(QFileInfo(New("A")).isDir() && QFileInfo(New("C")).isDir());
    for (const QString path : {"A/a", "C/c"})
        EXPECT_FALSE(QFileInfo::exists(New(path))) << qPrintable(path);
}

TEST_F(UserFolderRelocationTest, AMissingOldProductFolderIsMadeEmptyAndNothingIsCopied)
{
    const RelocationFailures failures = Copy();
    EXPECT_TRUE(failures.folder.isEmpty() && failures.files.isEmpty());
    EXPECT_TRUE(QFileInfo(Old("")).isDir() && QFileInfo(New("")).isDir());
    EXPECT_TRUE(asked.isEmpty());
}

// The cut is made at the last path component that is exactly "Orvella", and the slash before it
// stays. A name that merely contains the word, or is written in another case, leaves the path as
// it is.
TEST(UserFolderChoice, IsCutOnlyAtTheMakersOwnFolder)
{
    EXPECT_EQ(UserFolderForChoice("/data/Orvella"), "/data/");
    EXPECT_EQ(UserFolderForChoice("/Orvella/x/Orvella/Velumine 7"), "/Orvella/x/");
    EXPECT_EQ(UserFolderForChoice("/data/MyOrvellaBackup"), "/data/MyOrvellaBackup");
    EXPECT_EQ(UserFolderForChoice("/data/orvella"), "/data/orvella");
}

} // namespace
