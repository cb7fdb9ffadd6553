#include "UILib/preferences/UserFolderRelocation.h"

#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Printers.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class UserFolderRelocationTest : public testing::Test {
protected:
    static QString Old(const QString& path) { return HomePath("old/Orvella/Velumine 7/" + path); }
    static QString New(const QString& path) { return HomePath("new/Orvella/Velumine 7/" + path); }

    static void WriteInBoth(const QStringList& paths)
    {
        for (const QString& path : paths) {
            WriteFile(Old(path), "from the old folder, and long");
            WriteFile(New(path), "kept");
        }
    }

    RelocationFailures Copy(QList<ReplaceAnswer> answers = {}, const QString& newLocation = HomePath("new"))
    {
        return CopyUserContent(HomePath("old"), newLocation, [&](const QString& name) {
            asked << name;
            return answers.value(asked.size() - 1, ReplaceAnswer::Skip);
        });
    }

    QStringList asked;
};

TEST_F(UserFolderRelocationTest, CopiesAllButReportsAndHiddenFilesAndSurvivesALinkBackUp)
{
    const QStringList copied{"a.f1s", "Reports/b.txt", "Textures/Border/c.jpg"};
    const QStringList skipped{"reports/d.txt", "Textures/reports/e.txt", ".f", ".git/g"};
    for (const QString& path : copied + skipped)
        WriteFile(Old(path), path.toUtf8());
    QFile::link(Old(""), Old("Textures/loop"));

    EXPECT_TRUE(Copy().files.isEmpty());
    for (const QString& path : copied + skipped) {
        EXPECT_EQ(ReadFile(New(path)), copied.contains(path) ? path.toUtf8() : QByteArray());
        EXPECT_EQ(ReadFile(Old(path)), path.toUtf8());
    }
    EXPECT_FALSE(QFileInfo::exists(New("Textures/loop")));
}

TEST_F(UserFolderRelocationTest, AsksAboutFavouritesEvenAfterReplaceAllAndNeverAboutTheIndex)
{
    WriteInBoth({"manifest.xml", "V/a", "V/b", "V/c", "V/Fav.dat"});
    Copy({ReplaceAnswer::Skip, ReplaceAnswer::ReplaceAll, ReplaceAnswer::Skip});

    EXPECT_EQ(asked, QStringList({"a", "b", "Fav.dat"}));
    for (const QString path : {"manifest.xml", "V/a", "V/b", "V/c", "V/Fav.dat"})
        EXPECT_EQ(ReadFile(New(path)) == "kept", path == "V/a" || path == "V/Fav.dat") << qPrintable(path);
}

TEST_F(UserFolderRelocationTest, StopEndsTheCopy)
{
    WriteInBoth({"a", "b"});
    WriteFile(Old("c"), "c");
    Copy({ReplaceAnswer::Replace, ReplaceAnswer::Stop});

    EXPECT_NE(ReadFile(New("a")), "kept");
    EXPECT_EQ(ReadFile(New("b")), "kept");
    EXPECT_FALSE(QFileInfo::exists(New("c")));
}

TEST_F(UserFolderRelocationTest, TheSameFolderUnderAnotherNameLosesNothing)
{
    WriteFile(Old("V/a"), "a");
    EXPECT_TRUE(Copy({}, HomePath("old") + '/').folder.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(ReadFile(Old("V/a")), "a");
}

TEST_F(UserFolderRelocationTest, FailuresAreNamedAndLeaveTheTargetIntact)
{
    WriteInBoth({"a"});
    EXPECT_EQ((FullDisk(), Copy({ReplaceAnswer::Replace})).files, QStringList{Old("a")});
    EXPECT_EQ(ReadFile(New("a")), "kept");

    WriteFile(HomePath("blocked/Orvella"), "a file");
    EXPECT_EQ(Copy({}, HomePath("blocked")).folder, HomePath("blocked/Orvella/Velumine 7"));
    EXPECT_FALSE(QFileInfo::exists(HomePath("blocked/a")));
}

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

TEST(UserFolderChoice, IsCutOnlyAtTheMakersOwnFolder)
{
    EXPECT_EQ(UserFolderForChoice("/data/Orvella"), "/data/");
    EXPECT_EQ(UserFolderForChoice("/Orvella/x/Orvella/Velumine 7"), "/Orvella/x/");
    EXPECT_EQ(UserFolderForChoice("/data/MyOrvellaBackup"), "/data/MyOrvellaBackup");
    EXPECT_EQ(UserFolderForChoice("/data/orvella"), "/data/orvella");
}

} // namespace
