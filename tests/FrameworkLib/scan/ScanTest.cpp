/*
 * Runs the scanners and the importer on files written below the test's home folder and compares
 * the library, the notices and the results with what lies on the disk. ScanThread works on a
 * thread of its own and reports through signals, so a test gives it a folder or a list, processes
 * events until it is idle and then reads DBManager. ItemResponder objects gather the notices,
 * which are out once ItemDispatcher has been flushed. The library is one object shared by the
 * tests, hence the fixture empties it first. The last test checks which camera names count as
 * supported.
 */
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/scan/Importer.h"
#include "FrameworkLib/scan/ScanThread.h"
#include "FrameworkLib/scan/ScannerImport.h"
#include "FrameworkLib/scan/SupportedCameras.h"
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "support/MediaLibraryTest.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramServices.h"

#include <QTest>
#include <QThread>

namespace {

class Scanning : public MediaLibraryTest {
protected:
    /// The library outlives a test: each starts with it empty.
    Scanning()
    {
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
    }

    /// Until a step that began after `start` has found nothing more to do, and its notices are out.
    void RunUntilIdle(const std::function<void()>& start)
    {
        // One signal is not enough, since it may come from a step that was under way before start;
        // the second belongs to a step begun later.
        int idle = 0;
        QObject context;
        // The context object lives on the test's thread, so a signal from the scanner's thread is
        // queued to this one and idle needs no lock; it arrives while qWaitFor processes events.
        // The connection ends with context, which is destroyed before idle.
        QObject::connect(&scanner, &ScanThread::NothingToScan, &context, [&] { ++idle; });
        start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return idle >= 2; }, 60'000));
        ItemDispatcher::Instance()->Flush();
    }

    // Gives paths relative to the home folder in the order of the list, so a comparison with the
    // text checks the order as well.
    static QString Names(const MediaList& items)
    {
        QStringList names;
        for (const MediaItemPtr& item : items)
            names << QDir::home().relativeFilePath(item->Path());
        return names.join(' ');
    }

    ScanThread scanner{ProgramLibraryServices(), "Scanner"};
};

} // namespace

TEST_F(Scanning, AScannerHasItsOwnThreadFromTheStart)
{
    for (const QString name : {"Scanner for folder selection", "Scanner ad hoc"}) {
        const ScanThread named(ProgramLibraryServices(), name);
        // The object belongs to its new thread as soon as the constructor returns, before any
        // folder is set.
        EXPECT_NE(named.thread(), QThread::currentThread());
        EXPECT_EQ(named.thread()->objectName(), name);
    }
}

TEST_F(Scanning, ImportsAFolderOnceThoughALinkLeadsBack)
{
    for (const char* name : {"in/a.jpg", "in/b.txt", "in/.hidden.jpg", "in/sub/c.NEF"})
        WriteFile(HomePath(name), "x");
    QFile::link(HomePath("in"), HomePath("in/sub/up"));
    // The same folder by a second road, which comes first by name.
    QFile::link(HomePath("in/sub"), HomePath("in/again"));

    const Importer::Result result =
        Importer(ProgramLibrary()).ImportFiles({HomePath("in"), "b.txt", "::PHOTOSHOP_SINGLE_IMAGE::"});
    // The name again sorts before sub, so c.NEF is found by that road and in/sub is then passed
    // over as a folder already seen; the link up leads back to in and ends the same way. The files
    // hold just "x", so the choice goes by name, with the suffix accepted in capitals too.
    EXPECT_EQ(Names(result.added), "in/a.jpg in/again/c.NEF");
    // A text file is rejected when it is asked for by name, while in/b.txt, met inside the folder,
    // is passed over without mention.
    EXPECT_EQ(result.rejected.join(' '), "b.txt ::PHOTOSHOP_SINGLE_IMAGE::");
}

TEST_F(Scanning, KeepsAFolderInStepWithTheDisk)
{
    for (int i = 0; i < 38; ++i)
        WritePhotograph(QString("in/%1.jpg").arg(i));
    const QString upper = WritePhotograph("in/A.jpg");
    WritePhotograph("in/a.jpg");
    WritePhotograph("in/.hidden.jpg");
    WriteFile(HomePath("in/broken.jpg"), "junk");
    // What another system leaves beside a photograph on a memory card.
    WriteFile(HomePath("in/._A.jpg"), QByteArray::fromHex("0005160700020000") + QByteArray(4088, '\0'));
    const auto created = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::Created}));
    ItemDispatcher::Instance()->AddResponder(created);
    const auto scan = [&] { RunUntilIdle([&] { scanner.SetFolder(HomePath("in")); }); };

    scan();
    const FolderMediaItemPtr folder = DBManager::Instance()->GetFolderItem(HomePath("in"));
    // The 38 numbered pictures, A.jpg, a.jpg and broken.jpg make 41. The two names with a leading
    // dot are left out, while junk content does not exclude a file. A.jpg and a.jpg are two files
    // here, which needs a file system that tells case apart.
    EXPECT_EQ(folder->GetChildren().size(), 41);
    // The 42nd notice is for the folder's own item.
    EXPECT_EQ(created->TakeItems().size(), 42);
    EXPECT_EQ(folder->GetChildren().first()->GetPixelSize(), QSize(64, 48));

    QFile::remove(upper);
    scan();
    // TakeItems has emptied the responder, so a notice here would mean that the second scan had
    // created known items anew. The removal of A.jpg must also leave a.jpg alone, hence 40
    // children.
    EXPECT_FALSE(created->HasNewItems());
    EXPECT_EQ(folder->GetChildren().size(), 40);
    EXPECT_TRUE(DBManager::Instance()->GetItemsByPath(upper).isEmpty());
}

TEST_F(Scanning, RegistersFoldersTwoLevelsDeep)
{
    for (const char* name : {"A/B/C/D/x.jpg", "A/.hidden/x", "A/Catalog.lrdata/x", "A/Old.lrcat/x", "A/S.LRDATA/x"})
        WriteFile(HomePath(name), "x");
    RunUntilIdle([&] { scanner.SetFolderList({HomePath("A"), HomePath("missing")}); });
    // D lies three levels below A and is left out, and so are the pictures, as this scan registers
    // folders. The suffixes .lrdata and .lrcat are skipped with regard to case, so S.LRDATA stays.
    // The order goes level by level, which puts A/B/C after A/S.LRDATA.
    EXPECT_EQ(Names(DBManager::Instance()->GetItems(ItemType::All)), "A A/B A/S.LRDATA A/B/C");
    // The list is used up by the scan, including the entry for the missing folder.
    EXPECT_TRUE(scanner.GetFolderList().isEmpty());

    // More than one batch of new folders, without pacing.
    for (int i = 0; i < 40; ++i)
        QDir().mkpath(HomePath(QString("many/%1").arg(i)));
    scanner.SetMode(false);
    const auto heard = std::make_shared<ItemResponder>(ChangeMask({ChangeKind::Created}));
    ItemDispatcher::Instance()->AddResponder(heard);
    RunUntilIdle([&] { scanner.SetFolderList({HomePath("many")}); });
    EXPECT_EQ(DBManager::Instance()->GetFolderItem(HomePath("many"))->GetChildren(ItemType::Folder).size(), 40);
    // The 40 folders and their parent make 41 notices, so no batch is lost or announced twice.
    EXPECT_EQ(heard->TakeItems().size(), 41);
}

TEST_F(Scanning, TakesALinkToAFolderForNoFolder)
{
    QDir().mkpath(HomePath("in/real/deeper"));
    const QString photograph = WritePhotograph("elsewhere/p.jpg");
    QFile::link(HomePath("in/real"), HomePath("in/linked"));
    QFile::link(HomePath("in/real"), HomePath("in/linked.jpg"));
    QFile::link(photograph, HomePath("in/photograph.jpg"));

    // One level, and as a tree.
    RunUntilIdle([&] { scanner.SetFolder(HomePath("in")); });
    // The link in/linked.jpg has a picture's suffix but leads to a folder, and is taken neither
    // for a picture nor for a folder. The link in/photograph.jpg leads to a file and is taken.
    EXPECT_EQ(Names(DBManager::Instance()->GetItems(ItemType::Folder)), "in in/real");
    EXPECT_EQ(Names(DBManager::Instance()->GetFolderItem(HomePath("in"))->GetChildren()), "in/photograph.jpg");
    RunUntilIdle([&] { scanner.SetFolderList({HomePath("in")}); });
    // The tree scan also reaches in/real/deeper. If links were followed, in/linked/deeper would be
    // listed as well.
    EXPECT_EQ(Names(DBManager::Instance()->GetItems(ItemType::Folder)), "in in/real in/real/deeper");
}

TEST_F(Scanning, AnIdleScannerSaysSoAgainAndAgain)
{
    int idle = 0;
    QObject context;
    QObject::connect(&scanner, &ScanThread::NothingToScan, &context, [&] { ++idle; });
    // RunUntilIdle counts on this repetition: if idleness were announced once, its wait for a
    // second signal could run into the timeout.
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle >= 3; }, 60'000));
}

TEST_F(Scanning, TheWorkersOfAScannerAreTasksOfThePool)
{
    for (const char* name : {"A/B/C/D/x.jpg", "A/B/y.jpg"})
        WriteFile(HomePath(name), "x");
    bool created = false;
    for (const char* name : {"A", "A/B", "A/B/C", "A/B/C/D"})
        DBManager::Instance()->GetOrAddFolderItem(HomePath(name), created);

    // This local hides the fixture's scanner; it is handed the pool from which its workers come.
    ScannerImport scanner(*DBManager::Instance(), OVThreadPool::Instance());
    int done = 0;
    QObject::connect(&scanner, &ScannerBase::Done, [&] { ++done; });
    scanner.Start(HomePath("A"), QVariant::fromValue(DBManager::Instance()->GetFolderItem(HomePath("A"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done > 0; }, 60'000));
    EXPECT_EQ(Names(DBManager::Instance()->GetFolderItem(HomePath("A/B/C"))->GetChildren()), "A/B/C/D");
    EXPECT_EQ(Names(DBManager::Instance()->GetFolderItem(HomePath("A"))->GetChildren()), "A/B");

    // The name contains the lower 32 bits of the scanner's address in decimal: an address of
    // 0x7ffd00001000 would give Scanner4096Worker0. It has to be built from this very object, as
    // another scanner has another name.
    const QString name = QString("Scanner%1Worker0").arg(static_cast<quint32>(reinterpret_cast<quintptr>(&scanner)));
    EXPECT_TRUE(OVThreadPool::Instance().ThreadNames().contains(name));
}

TEST_F(Scanning, KnowsCamerasByWholeWords)
{
    // Each word of a line as a whole word, in any order; a word keeps what it says as a pattern.
    const CameraList list({"EOS 5D Mark II", "  # D800E", "D810", "", "1 J1", "EOS-1D X", "X-T[12]"});
    // The first entry spells out std::pair to fix the element type; the others can then be plain
    // braces.
    for (const auto& [model, matches] : {std::pair("Canon EOS 5D Mark II", true),
                                         {"Canon EOS 5D Mark III", false},
                                         {"NIKON D810", true},
                                         {"NIKON D810A", false},
                                         {"NIKON D800E", false},
                                         {"NIKON 1 J1", true},
                                         {"J1 1", true},
                                         {"Canon EOS-1D X", true},
                                         {"Canon EOS 1D X", false},
                                         {"X-T2", true},
                                         {"X-T3", false},
                                         {"", false}})
        EXPECT_EQ(list.Matches(model), matches) << model;

    // The cameras of five makers' families that the raw decoder develops, and no others.
    ImageMediaItem item("a.raw.cr2");
    for (const auto& [model, supported] : {std::pair("Canon EOS 5D Mark III", true),
                                           {"Canon PowerShot G16", true},
                                           {"NIKON D800E", true},
                                           {"NIKON D810A", false},
                                           {"NIKON 1 V3", true},
                                           {"COOLPIX P7800", true},
                                           {"NIKON Z 6", false},
                                           {"ILCE-7RM3", true},
                                           {"ILCE-7", true},
                                           // "A7" is the second name of the ILCE-7, not a camera of its own.
                                           {"Boxcam A7", false},
                                           {"A7R II", false},
                                           {"E-M1MarkII", true},
                                           {"E-PL7", true},
                                           {"X-T2", true},
                                           {"FinePix X100", true},
                                           {"FinePix S5Pro", false},
                                           {"DMC-GH4", false},
                                           {"PENTAX K-1", false},
                                           {"Boxcam 9000", false},
                                           {"", false}}) {
        // One item serves for all models, so the answer has to come from the present value and not
        // from an earlier one.
        item.SetValue(Field::CameraModel, model);
        EXPECT_EQ(IsSupportedCamera(item), supported) << model;
    }

    // A DNG is held to its camera like any other raw file.
    ImageMediaItem dng("a.dng");
    dng.SetValue(Field::CameraModel, "Boxcam 9000");
    EXPECT_FALSE(IsSupportedCamera(dng));
    dng.SetValue(Field::CameraModel, "X-T2");
    EXPECT_TRUE(IsSupportedCamera(dng));
}
