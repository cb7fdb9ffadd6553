#include "FrameworkLib/product/SafeFile.h"

#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Printers.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(SafeFile, AFullDiskLeavesTheOldFileAndNothingElse)
{
    const QString path = WriteFile(HomePath("full/file"), "old");
    for (const int size : {100, 100'000}) { // Within the write buffer, and beyond it.
        QString error;
        const bool replaced = [&] {
            const FullDisk disk;
            return ReplaceFile(path, QByteArray(size, 'n'), &error);
        }();
        EXPECT_FALSE(replaced) << size;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(QDir(HomePath("full")).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
    }
    EXPECT_TRUE(ReplaceFile(path, "n"));
    EXPECT_EQ(ReadFile(path), "n");
}

TEST(SafeFile, SeesThroughLinksAndDoesNotWaitOnAPipe)
{
    const QString path = WriteFile(HomePath("real/file"), "x");
    QFile::link(HomePath("real"), HomePath("alias"));
    EXPECT_TRUE(IsSameFile(path, HomePath("alias/file")));
    EXPECT_FALSE(IsSameFile(HomePath("missing"), HomePath("missing")));

    ASSERT_EQ(mkfifo(qPrintable(HomePath("pipe")), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(HomePath("pipe")));
}
