/*
 * Checks that a file is replaced either wholly or not at all, and that no temporary file stays
 * beside it. New content goes through a temporary file whose name starts with a dot, which is why
 * the folder listings ask for hidden files. Failures come from a simulated full disk or a small
 * mounted one. Further tests cover links, permissions, long names, creating a file only under a
 * free name, and sweeping up what killed writes left behind.
 */
#include "FrameworkLib/product/SafeFile.h"

#include "support/Files.h"
#include "support/FullDisk.h"
#include "support/Printers.h"
#include "support/SmallDisk.h"

#include <QDir>

#include <numeric>

#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

TEST(SafeFile, AFullDiskLeavesTheOldFileAndNothingElse)
{
    const QString path = WriteFile(HomePath("full/file"), "old");
    // Within the write buffer, beyond it, and large enough to be written in slices.
    for (const int size : {100, 100'000, 20 << 20}) {
        QString error;
        // The lambda keeps the FullDisk object alive for this one call, so the checks below and
        // the final ReplaceFile run after it is gone.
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
    // Two equal paths are not enough: with nothing there, there is no file to be the same.
    EXPECT_FALSE(IsSameFile(HomePath("missing"), HomePath("missing")));

    // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
    // read has to fail at once, or the test would hang.
    ASSERT_EQ(mkfifo(qPrintable(HomePath("pipe")), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(HomePath("pipe")));
}

TEST(SafeFile, OnARealFullDiskTellsSoAndLeavesOnlyTheOldFile)
{
    const QString disk = HomePath("small");
    // Mounting needs rights that a test run may lack; without them the test is skipped.
    if (!MountSmallDisk(disk, 64 << 10))
        GTEST_SKIP() << "no right to mount a file system";
    const QString path = WriteFile(disk + "/file", "old");
    // Both sizes, 1 MiB and 20 MiB, are far beyond the 64 KiB of the disk, so neither can fit.
    for (const int size : {1 << 20, 20 << 20}) {
        FileWriteError error;
        EXPECT_FALSE(ReplaceFile(path, QByteArray(size, 'n'), &error)) << size;
        EXPECT_TRUE(error.IsDiskFull()) << error.text.toStdString();
        EXPECT_EQ(ReadFile(path), "old");
        EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
    }
    // The checks in the loop are EXPECTs, which carry on after a failure, so the disk is unmounted
    // even then.
    UnmountSmallDisk(disk);
}

/// Content of `size` bytes in which no block repeats the one before it.
QByteArray Numbered(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // `i * 7` alone repeats every 256 bytes, so a block written at the wrong offset would go
    // unnoticed. The second term grows by one every 4093 bytes, just short of 4096: byte 0 is 0,
    // while byte 4096 is (28672 + 1) & 0xff = 1.
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 4093) & 0xff);
    return bytes;
}

TEST(SafeFile, LargeContentInPiecesArrivesWholeOnEveryDisk)
{
    constexpr int kMiB = 1 << 20;
    // Sizes at and around the chunks it is written in, none of them a whole number of blocks but the first; pieces
    // that end inside a chunk and one that spans several; empty pieces, which point nowhere.
    const std::vector<std::vector<int>> cases = {
        {8 * kMiB}, {8 * kMiB + 1}, {3, 9 * kMiB, 0, 7 * kMiB + 4095, 17}, {0, kMiB - 1, 24 * kMiB + 1001, 0}};
    const QString small = HomePath("tmpfs");
    // Without the right to mount, the test still runs in the home folder. The 64 MiB leave room
    // for the old and the new file side by side, at most about 16 + 25 MiB here.
    const bool mounted = MountSmallDisk(small, 64 * kMiB);
    for (const QString& folder : mounted ? QStringList{HomePath("large"), small} : QStringList{HomePath("large")}) {
        const QString path = WriteFile(folder + "/file", "old");
        for (const std::vector<int>& sizes : cases) {
            const QByteArray whole = Numbered(std::accumulate(sizes.begin(), sizes.end(), 0));
            std::vector<std::string_view> pieces;
            // The pieces are views into `whole`, which must outlive the call that writes them. A
            // size of zero gives a view with a null pointer.
            for (int start = 0; const int size : sizes) {
                pieces.push_back(size == 0 ? std::string_view() : std::string_view(whole.constData() + start, size));
                start += size;
            }
            ASSERT_TRUE(ReplaceFileWithPieces(path, pieces)) << folder.toStdString();
            // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of content.
            EXPECT_TRUE(ReadFile(path) == whole) << folder.toStdString() << ' ' << whole.size();
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"file"});
        }
    }
    if (mounted)
        UnmountSmallDisk(small);
}

TEST(SafeFile, KeepsPermissionsReplacesLinksAndTakesLongNames)
{
    const QString path = WriteFile(HomePath("kept/file"), "old");
    // Replacing puts a new file in place of the old one, so the mode has to be carried over; the
    // mask 07777 below drops the file type from what stat reports.
    ASSERT_EQ(chmod(qPrintable(path), 0640), 0);
    ASSERT_TRUE(ReplaceFile(path, "new"));
    EXPECT_EQ(ReadFile(path), "new");
    struct stat status {};
    ASSERT_EQ(stat(qPrintable(path), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // A link in the file's place is what gets replaced, whether it leads to a file or nowhere: what it leads to keeps
    // its bytes. A link in the way to the folder is no concern.
    const QString elsewhere = WriteFile(HomePath("elsewhere/notes.txt"), "mine");
    for (const QString& target : {elsewhere, HomePath("elsewhere/missing")}) {
        ASSERT_TRUE(QFile::link(target, HomePath("kept/link")));
        ASSERT_TRUE(ReplaceFile(HomePath("kept/link"), "new"));
        EXPECT_FALSE(QFileInfo(HomePath("kept/link")).isSymLink());
        EXPECT_EQ(ReadFile(HomePath("kept/link")), "new");
        ASSERT_TRUE(QFile::remove(HomePath("kept/link")));
    }
    EXPECT_EQ(ReadFile(elsewhere), "mine");
    EXPECT_EQ(QDir(HomePath("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"});
    // Here the link is the folder, not the file: the write goes through it and lands in kept/file.
    ASSERT_TRUE(QFile::link(HomePath("kept"), HomePath("alias")));
    ASSERT_TRUE(ReplaceFile(HomePath("alias/file"), "through"));
    EXPECT_EQ(ReadFile(path), "through");

    // As long as a name may be: the temporary name beside it must be shortened.
    const QString longest = HomePath("kept/" + QString(125, QChar(0xe9)) + ".jpg");
    // The 125 letters take two bytes each in UTF-8, so with ".jpg" the name is 254 bytes long, one
    // below the 255 that Linux file systems commonly allow. Counted in characters it is only 129,
    // so the shortening has to go by bytes.
    EXPECT_TRUE(ReplaceFile(longest, "x"));
    EXPECT_EQ(ReadFile(longest), "x");
    // Just the two files, "file" and the long name: the links were removed in the loop, and a
    // leftover temporary file would make three.
    EXPECT_EQ(QDir(HomePath("kept")).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(SafeFile, ANewFileTakesOnlyANameThatNothingHas)
{
    const QString folder = HomePath("new");
    const QString elsewhere = WriteFile(HomePath("elsewhere/notes.txt"), "mine");
    WriteFile(folder + "/photo.jpg", "photograph");
    QFile::link(elsewhere, folder + "/link.jpg");
    QFile::link(HomePath("elsewhere/missing"), folder + "/nowhere.jpg");
    QDir().mkpath(folder + "/folder.jpg");
    // Four ways for a name to be taken: by a file, by a link to a file, by a link to nothing and
    // by a folder. A test that follows links would call nowhere.jpg free.
    for (const char* name : {"photo.jpg", "link.jpg", "nowhere.jpg", "folder.jpg"}) {
        EXPECT_TRUE(IsNameTaken(folder + '/' + name)) << name;
        // The refusal must hold for content of a few bytes as well as for content large enough to
        // be written in slices.
        for (const int size : {10, 20 << 20}) {
            FileWriteError error;
            const QByteArray bytes(size, 'n');
            EXPECT_FALSE(CreateFileWithPieces(folder + '/' + name, std::array{std::string_view(bytes)}, &error))
                << name;
            EXPECT_NE(error.code, 0) << name;
        }
    }
    EXPECT_EQ(ReadFile(folder + "/photo.jpg"), "photograph");
    EXPECT_EQ(ReadFile(elsewhere), "mine");
    EXPECT_TRUE(QFileInfo(folder + "/nowhere.jpg").isSymLink());
    // Had the write followed the dangling link, this file would now exist.
    EXPECT_FALSE(QFileInfo::exists(HomePath("elsewhere/missing")));

    EXPECT_FALSE(IsNameTaken(folder + "/free.jpg"));
    FileWriteError error;
    EXPECT_TRUE(
        CreateFileWithPieces(folder + "/free.jpg", std::array{std::string_view("a"), std::string_view()}, &error))
        << error.text.toStdString();
    EXPECT_EQ(ReadFile(folder + "/free.jpg"), "a");
    QStringList expected{"free.jpg", "link.jpg", "nowhere.jpg", "photo.jpg"};
    // Without QDir::System, Qt leaves a dangling link out of the list. The folder is absent
    // because only files are asked for.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
}

TEST(SafeFile, RemovesOnlyItsOwnTemporaryFilesThatNoWriteHolds)
{
    const QString folder = HomePath("left");
    // These names come near the pattern of a dot, the file's name, ".velumine-" and six letters or
    // digits, but miss it: no marker, three characters instead of six, no leading dot, a "!" among
    // the six, or no file name before the marker.
    const QStringList kept{"photo.jpg",
                           "photo.jpg.Ab12Cd",
                           ".photo.jpg.velumine-abc",
                           "photo.jpg.velumine-Ab12Cd",
                           ".photo.jpg.velumine-Ab12C!",
                           ".velumine-Ab12Cd"};
    for (const QString& name : kept)
        WriteFile(folder + '/' + name, "user's");
    WriteFile(folder + "/.photo.jpg.velumine-Ab12Cd", "killed");
    WriteFile(folder + "/sub/.a.tif.velumine-000000", "killed");

    // One that a running write holds.
    const QString held = WriteFile(folder + "/.b.png.velumine-Zz99Yy", "being written");
    QFile writing(held);
    ASSERT_TRUE(writing.open(QIODevice::ReadOnly));
    // An flock belongs to the opened file, not to the process, so this lock also stands against a
    // second opening in the same process. That lets one test play both the running write and the
    // sweep.
    ASSERT_EQ(flock(writing.handle(), LOCK_EX), 0);

    // One file in the folder itself and one in "sub"; the locked one is passed over.
    EXPECT_EQ(RemoveInterruptedWritesBelow(folder), 2);
    QStringList expected = kept + QStringList{".b.png.velumine-Zz99Yy"};
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(QDir(folder + "/sub").entryList(QDir::Files | QDir::Hidden), QStringList{});
    // The name alone would have marked the file for removal: only the lock spared it.
    EXPECT_TRUE(IsInterruptedWriteName(".b.png.velumine-Zz99Yy"));

    // Closing drops the lock, and the next sweep takes the file.
    writing.close();
    EXPECT_EQ(RemoveInterruptedWrites(folder), 1);
}
