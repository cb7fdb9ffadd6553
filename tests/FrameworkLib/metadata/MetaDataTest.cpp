/*
 * Checks how metadata travels between photographs, their XMP sidecars and items, using real files
 * in the test's home. ParseInto fills an item from the photograph and the sidecar beside it, and
 * WriteMetadata puts the item's edits into the sidecar. A typical test prepares the files, parses,
 * edits and writes, then looks at the result twice: through ExifTool, as another program sees it,
 * and through a fresh item parsed from disk. The later tests cover finding sidecars, the size in a
 * RAF header and sizes that readers tell late.
 */
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/imageio/MetaDataAccessMutex.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/metadata/MetaDataResponderThread.h"
#include "FrameworkLib/metadata/RafHeader.h"
#include "FrameworkLib/metadata/Sidecars.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "support/FullDisk.h"
#include "support/MediaLibraryTest.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramServices.h"

#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

#include <sys/file.h>

namespace {

class MetaData : public MediaLibraryTest {
protected:
    // Makes a new item on every call, so whatever it holds comes from the files and not from an
    // earlier edit. Gives null when the photograph cannot be parsed.
    std::shared_ptr<ImageMediaItem> Parsed()
    {
        auto item = std::make_shared<ImageMediaItem>(path);
        return MetaDataIO::ParseInto(*item) ? item : nullptr;
    }

    // Wraps the attributes in a minimal XMP packet with a single description. They must be written
    // as name='value' with one of the prefixes declared here; another prefix needs its own
    // declaration, or the XML is not valid.
    static QByteArray Packet(const QByteArray& attributes)
    {
        return "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
               "<rdf:Description rdf:about='' xmlns:xmp='http://ns.adobe.com/xap/1.0/' "
               "xmlns:MicrosoftPhoto='http://ns.microsoft.com/photo/1.0/' xmlns:tiff='http://ns.adobe.com/tiff/1.0/' "
               "xmlns:crs='http://ns.adobe.com/camera-raw-settings/1.0/' " +
               attributes + "/></rdf:RDF></x:xmpmeta>";
    }

    // The sidecar's name is built from this member, so it must stay declared before it.
    const QString path = WritePhotograph("IMG.jpg");
    const QString sidecar = path + ".xmp";
};

} // namespace

TEST_F(MetaData, EditsReachTheSidecarInTheBackgroundAndComeBack)
{
    RunExifTool(path, {"-Make=Acme", "-Model=One", "-FocalLength=50", "-Artist=Somebody"});
    // Read after ExifTool has set the tags, so the comparison below covers only what the writer
    // does: it must leave the photograph's bytes alone.
    const QByteArray photograph = ReadFile(path);
    const auto item = Parsed();
    // Only an item that is in the library sends notices, and the writer learns of edits through
    // them.
    DBManager::Instance()->AddItem(item);
    {
        // The writer lives only in this block. Its destructor has to finish what is pending, which
        // the checks after the block depend on.
        const MetaDataResponderThread writer(MetaDataAccessMutex::Instance(), *ItemDispatcher::Instance(),
                                             OVThreadPool::Instance());
        item->SetValue(Field::StarRating, 4);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(sidecar); }));

        // These are still pending when the program ends.
        item->SetValue(Key::RandomSeed, 77);
        item->SetValue(Key::CropAndRotation, "{2.5,0.1,0.2,0.9,0.8}");
    }
    // Four stars are also written as 80 percent, the angle is stored with its sign reversed (2.5
    // becomes -2.5), and the artist is carried over from the photograph's Exif.
    EXPECT_EQ(RunExifTool(sidecar, {"-Rating", "-RatingPercent", "-CropTop", "-CropAngle", "-Creator"}),
              "4|80|0.2|-2.5|Somebody");
    // Top, left, bottom and right, then the angle.
    const QByteArray written = ReadFile(sidecar);
    QList<qsizetype> places;
    for (const char* name : {"crs:CropTop", "crs:CropLeft", "crs:CropBottom", "crs:CropRight", "crs:CropAngle"})
        places << written.indexOf(name);
    // A name that is not found has the place -1. With the first at 0 or later, a missing one would
    // break the ascending order, so this also proves that all five are there.
    EXPECT_TRUE(places.first() >= 0 && std::ranges::is_sorted(places)) << written.toStdString();
    EXPECT_EQ(ReadFile(path), photograph);

    const auto again = Parsed();
    EXPECT_EQ(again->GetIntValue(Field::StarRating), 4);
    EXPECT_EQ(again->GetIntValue(Key::RandomSeed), 77);
    EXPECT_EQ(again->GetValueString(Key::CropAndRotation), "{2.5,0.1,0.2,0.9,0.8}");
    EXPECT_EQ(again->GetCameraModel() + again->GetValueString(Field::FocalLength), "One50");

    again->RemoveValue(Key::CropAndRotation);
    ASSERT_TRUE(MetaDataIO::WriteMetadata(*again));
    // ExifTool prints "-" for a tag that is absent. Removing the crop takes it out of the sidecar
    // and leaves the other metadata.
    EXPECT_EQ(RunExifTool(sidecar, {"-CropTop", "-Creator"}), "-|Somebody");
}

TEST_F(MetaData, ACropOnATurnedPhotographSurvives)
{
    // Orientation 3 is half a turn and keeps 64 by 48; 6 and 8 are quarter turns and swap the
    // sides.
    for (const int orientation : {3, 6, 8}) {
        // The sidecar of the previous round names another orientation and would be read along with
        // the photograph.
        QFile::remove(sidecar);
        RunExifTool(path, {QString("-Orientation=%1").arg(orientation)});
        const auto item = Parsed();
        EXPECT_EQ(item->GetPixelSize(), orientation == 3 ? QSize(64, 48) : QSize(48, 64));
        item->SetValue(Key::CropAndRotation, "{5,0.2,0.3,0.7,0.6}");
        ASSERT_TRUE(MetaDataIO::WriteMetadata(*item));
        // The sidecar describes the picture as it lies in the file, so the width stays 64 even
        // where the item shows 48.
        EXPECT_EQ(RunExifTool(sidecar, {"-ImageWidth", "-Orientation"}), QString("64|%1").arg(orientation));

        const auto crop = CropAndRotationParameters::fromString(Parsed()->GetValueString(Key::CropAndRotation), false);
        // The crop is turned into the file's frame when it is written and back when it is read, so
        // numbers are compared with a tolerance and not as text.
        for (const auto& [actual, expected] :
             {std::pair(crop.angle, 5.0), {crop.left, 0.2}, {crop.top, 0.3}, {crop.right, 0.7}, {crop.bottom, 0.6}})
            EXPECT_NEAR(actual, expected, 1e-4) << orientation;
    }
}

TEST_F(MetaData, ReadsOtherProgramsSidecars)
{
    // Keeps the left half, so a width of 32 in the cases below means that the crop was applied,
    // and 64 that it was not.
    const QByteArray crop =
        "crs:CropAngle='0' crs:CropLeft='0' crs:CropTop='0' crs:CropRight='0.5' crs:CropBottom='1' ";
    // These size tags make the sidecar one with Exif, which then speaks before the photograph.
    const QByteArray exif = "tiff:ImageWidth='64' tiff:ImageLength='48' ";
    // The first cases show that xmp:Rating goes before the Microsoft percentage, that 50 percent
    // reads as 3 stars, and that a crop with "nan" in it is ignored. The sidecar's 6000 by 4000 is
    // not believed: the size is the file's own, and its turn makes the width 48.
    const struct {
        QStringList tags; // Of the photograph.
        QByteArray attributes;
        int stars, width;
    } cases[] = {
        {{}, "xmp:Rating='3' MicrosoftPhoto:Rating='100'", 3, 64},
        {{}, "MicrosoftPhoto:Rating='50'", 3, 64},
        {{}, crop, 0, 32},
        {{}, crop + "crs:AlreadyApplied='true'", 0, 64},
        {{}, QByteArray(crop).replace("0.5", "nan"), 0, 64},
        {{}, "tiff:ImageWidth='6000' tiff:ImageLength='4000' tiff:Orientation='6'", 0, 48},
        // A sidecar without Exif leaves the photograph to speak, and fills in only what the photograph lacks.
        {{"-XMP-xmp:Rating=5"}, "xmp:Rating='3'", 5, 64},
        {{"-IFD0:Rating=4"}, "xmp:Rating='3'", 4, 64},
        {{"-XMP-xmp:Rating=5"}, exif + "xmp:Rating='3'", 3, 64},
        {{"-IFD0:Rating=4"}, exif, 4, 64},
        {{"-XMP-xmp:Rating=5"}, crop, 5, 32},
        // A camera's rating, where the XMP has none.
        {{"-IFD0:Rating=4"}, {}, 4, 64},
        {{"-IFD0:Rating=4", "-XMP-xmp:Rating=2"}, {}, 2, 64},
    };
    for (const auto& c : cases) {
        const std::string name = (c.tags.join(' ') + ' ' + c.attributes).toStdString();
        // The photograph is written anew for each case, since tags set for an earlier one would
        // otherwise remain.
        WritePhotograph("IMG.jpg", {64, 48}, c.tags);
        QFile::remove(HomePath("IMG.xmp"));
        // A case without attributes has no sidecar at all, rather than an empty packet.
        if (!c.attributes.isEmpty())
            WriteFile(HomePath("IMG.xmp"), Packet(c.attributes));
        const auto item = Parsed();
        ASSERT_TRUE(item) << name;
        EXPECT_EQ(item->GetIntValue(Field::StarRating), c.stars) << name;
        EXPECT_EQ(item->GetPixelSize().width(), c.width) << name;
    }
}

TEST_F(MetaData, ASidecarWithExifNamesAPhotographsCameraAndKeepsACropThatIsTheItemsAlready)
{
    RunExifTool(path, {"-Model=FileCam", "-LensModel=FileLens", "-Orientation=6"});
    WriteFile(HomePath("IMG.xmp"), Packet("tiff:Model='SidecarCam' tiff:Orientation='6' crs:CropAngle='0' "
                                          "crs:CropLeft='0.1' crs:CropTop='0.2' crs:CropRight='0.7' "
                                          "crs:CropBottom='0.9'"));
    // Orientation 6 is a quarter turn: the shown left is 1 - bottom = 1 - 0.9 = 0.1, the top is
    // the old left, 0.1, the right is 1 - top = 1 - 0.2 = 0.8, and the bottom is the old right,
    // 0.7.
    const struct {
        QString current; // The item's crop before the sidecar is read.
        QString read;
    } cases[] = {
        {{}, "{0,0.1,0.1,0.8,0.7}"},                    // Turned from the camera's frame into the shown one.
        {"{0,0.1,0.2,0.7,0.9}", "{0,0.1,0.2,0.7,0.9}"}, // The same numbers: nothing is stored.
    };
    for (const auto& c : cases) {
        auto item = std::make_shared<ImageMediaItem>(path);
        if (!c.current.isEmpty())
            item->SetValue(Key::CropAndRotation, c.current);
        ASSERT_TRUE(MetaDataIO::ParseInto(*item));
        // The lens that the sidecar does not name is the photograph's.
        EXPECT_EQ(item->GetCameraModel() + ' ' + item->GetValueString(Field::LensModel), "SidecarCam FileLens");
        // Compared as numbers, since the turned values carry rounding errors that would show in
        // the text.
        const auto crop = CropAndRotationParameters::fromString(item->GetValueString(Key::CropAndRotation), false);
        const auto expected = CropAndRotationParameters::fromString(c.read, false);
        for (const auto& [actual, wanted] : {std::pair(crop.left, expected.left),
                                             {crop.top, expected.top},
                                             {crop.right, expected.right},
                                             {crop.bottom, expected.bottom}})
            EXPECT_NEAR(actual, wanted, 1e-5) << c.current.toStdString();
    }
}

TEST_F(MetaData, ARatingThatNobodyGaveTheItemLeavesTheOneOfItsSource)
{
    // An absent rating and a rating of 0 are different things here: without one the source's 4 is
    // written, while a given 0 overrides it as "0|0". Where neither side has a rating, none is
    // written.
    const struct {
        QStringList tags;
        QByteArray sidecar; // Another program's, with Exif; none when empty.
        std::optional<int> given;
        QString written;
    } cases[] = {
        {{"-IFD0:Rating=4"}, {}, std::nullopt, "4|80"},
        {{"-IFD0:Rating=4"}, {}, 0, "0|0"},
        {{}, "tiff:ImageWidth='64' MicrosoftPhoto:Rating='40'", std::nullopt, "2|40"},
        {{}, {}, std::nullopt, "-|-"},
        {{}, {}, 0, "0|0"},
        {{"-XMP-xmp:Rating=5"}, {}, 1, "1|20"},
    };
    for (const auto& c : cases) {
        WritePhotograph("IMG.jpg", {64, 48}, c.tags);
        QFile::remove(sidecar);
        if (!c.sidecar.isEmpty())
            WriteFile(sidecar, Packet(c.sidecar));
        // The item is not parsed first, so the writer itself has to find the rating in the
        // photograph or the old sidecar.
        ImageMediaItem item(path);
        if (c.given)
            item.SetValue(Field::StarRating, *c.given);
        ASSERT_TRUE(MetaDataIO::WriteMetadata(item));
        EXPECT_EQ(RunExifTool(sidecar, {"-XMP-xmp:Rating", "-XMP-microsoft:RatingPercent"}), c.written)
            << c.tags.join(' ').toStdString() << c.sidecar.data();
    }
}

/// A sidecar is written only where the item holds another value than it does, and then only that value changes:
/// another program's form of its numbers, its flag that the crop is on, and the absence of a rating stay as they were.
TEST_F(MetaData, ASidecarIsRewrittenOnlyWhereTheItemChangedIt)
{
    // The numbers have trailing zeros, a form that the writer does not use for its own values (it
    // writes "0.2"), so a value that was rewritten without need can be told from one left alone.
    const QByteArray other = Packet("tiff:ImageWidth='64' tiff:ImageLength='48' xmp:Label='Kept' crs:HasCrop='True' "
                                    "crs:CropAngle='0' crs:CropLeft='0.100000' crs:CropTop='0.100000' "
                                    "crs:CropRight='0.600000' crs:CropBottom='0.600000'");
    // An empty list of kept texts means that the sidecar must not be touched at all, and it is
    // then compared byte by byte. The others name text that must be in the rewritten file.
    const struct {
        const char* name;
        std::function<void(ImageMediaItem&)> edit;
        QStringList kept; // Of the sidecar's text, where it is written.
        QString read;     // Crop, rating and seed, read back.
    } cases[] = {
        {"nothing", [](ImageMediaItem&) {}, {}, "{0,0.1,0.1,0.6,0.6}|0|1"},
        {"a crop shown whole for the crop tool",
         [](ImageMediaItem& item) { item.HoldCrop(); },
         {},
         "{0,0.1,0.1,0.6,0.6}|0|1"},
        {"the rating that it was read with",
         [](ImageMediaItem& item) { item.SetValue(Field::StarRating, 0); },
         {},
         "{0,0.1,0.1,0.6,0.6}|0|1"},
        {"a look",
         [](ImageMediaItem& item) { item.SetValue(Key::RandomSeed, 7); },
         {"crs:HasCrop=\"True\"", "crs:CropLeft=\"0.100000\"", "xmp:Label=\"Kept\""},
         "{0,0.1,0.1,0.6,0.6}|0|7"},
        {"a look while the crop is held",
         [](ImageMediaItem& item) {
             // The item shows no crop at the moment of writing, but the look must be saved with
             // the crop that it had before the hold.
             item.HoldCrop();
             item.SetValue(Key::RandomSeed, 7);
         },
         {"crs:HasCrop=\"True\"", "crs:CropLeft=\"0.100000\""},
         "{0,0.1,0.1,0.6,0.6}|0|7"},
        {"another crop",
         [](ImageMediaItem& item) { item.SetValue(Key::CropAndRotation, "{0,0.2,0.1,0.6,0.6}"); },
         {"crs:HasCrop=\"True\"", "crs:CropLeft=\"0.2\"", "crs:CropTop=\"0.1\""},
         "{0,0.2,0.1,0.6,0.6}|0|1"},
        {"a rating",
         [](ImageMediaItem& item) { item.SetValue(Field::StarRating, 2); },
         {"crs:CropLeft=\"0.100000\"", "xmp:Rating=\"2\"", "MicrosoftPhoto:Rating=\"40\""},
         "{0,0.1,0.1,0.6,0.6}|2|1"},
    };
    for (const auto& c : cases) {
        WriteFile(sidecar, other);
        const auto item = Parsed();
        ASSERT_TRUE(item) << c.name;
        c.edit(*item);
        ASSERT_TRUE(MetaDataIO::WriteMetadata(*item, nullptr, MetaDataIO::SidecarWrite::OnChange)) << c.name;
        const QByteArray written = ReadFile(sidecar);
        if (c.kept.isEmpty()) {
            EXPECT_EQ(written, other) << c.name;
        }
        for (const QString& text : c.kept)
            EXPECT_TRUE(written.contains(text.toUtf8())) << c.name << ": " << text.toStdString();
        // The sidecar has no rating. It reads as 0 in the item, and that 0 must not find its way
        // into the file; only the case that sets two stars may add one.
        if (!c.kept.contains("xmp:Rating=\"2\"")) {
            EXPECT_FALSE(written.contains("Rating")) << c.name;
        }

        const auto again = Parsed();
        EXPECT_EQ(QStringList({again->GetValueString(Key::CropAndRotation), again->GetValueString(Field::StarRating),
                               again->GetValueString(Key::RandomSeed)})
                      .join('|'),
                  c.read)
            << c.name;
    }

    // Nor is a sidecar made for a photograph whose edits are those that it holds; but one that holds the look of a
    // rendering, whose look and crop are in its pixels, gets them taken out of the sidecar that it is given.
    QFile::remove(sidecar);
    const auto plain = Parsed();
    plain->HoldCrop();
    ASSERT_TRUE(MetaDataIO::WriteMetadata(*plain, nullptr, MetaDataIO::SidecarWrite::OnChange));
    EXPECT_FALSE(QFile::exists(sidecar));

    RunExifTool(path, {"-XMP-crs:AlreadyApplied=True", "-XMP-crs:CropAngle=0", "-XMP-crs:CropLeft=0.5",
                       "-XMP-crs:CropTop=0", "-XMP-crs:CropRight=1", "-XMP-crs:CropBottom=1"});
    const auto rendering = Parsed();
    // The flag says that the crop is already in the pixels, so applying it to the item would cut
    // the picture a second time.
    EXPECT_EQ(rendering->GetValueString(Key::CropAndRotation), "");
    ASSERT_TRUE(MetaDataIO::WriteMetadata(*rendering, nullptr, MetaDataIO::SidecarWrite::OnChange));
    EXPECT_FALSE(QFile::exists(sidecar));
    // The edit gives a reason to make a sidecar; the write before it made none.
    rendering->SetValue(Field::StarRating, 3);
    ASSERT_TRUE(MetaDataIO::WriteMetadata(*rendering, nullptr, MetaDataIO::SidecarWrite::OnChange));
    EXPECT_EQ(RunExifTool(sidecar, {"-XMP-crs:AlreadyApplied", "-CropLeft", "-Rating"}), "False|-|3");
    // Had the sidecar kept the crop, with the flag now False, the picture would come back 32 wide:
    // (1 - 0.5) * 64.
    EXPECT_EQ(Parsed()->GetPixelSize(), QSize(64, 48));
}

TEST_F(MetaData, AFailedWriteSaysWhyAndLeavesTheSidecarAndNothingElse)
{
    const auto item = Parsed();
    const QByteArray content = Packet("xmp:Rating='2'");
    WriteFile(sidecar, content);
    {
        // Writes fail for as long as this object lives. The block ends before the files are
        // examined.
        const FullDisk disk;
        QString cause;
        EXPECT_FALSE(MetaDataIO::WriteMetadata(*item, &cause));
        // The cause names the sidecar and gives the system's own reason, so that a user can tell
        // what to do.
        EXPECT_TRUE(cause.contains(sidecar) && cause.contains("File too large")) << cause.toStdString();
    }
    EXPECT_EQ(ReadFile(sidecar), content);
    // The photograph and the sidecar: a temporary file left behind would be a third. Hidden files
    // are counted in case it has such a name.
    EXPECT_EQ(QDir::home().entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(Parsed()->GetIntValue(Field::StarRating), 2);
}

/// Whatever a link in the sidecar's place leads to keeps its bytes. A link to a sidecar elsewhere gives its content
/// and is replaced by a sidecar of the photograph's own; one to a file that is no sidecar stays, and the write says so.
TEST_F(MetaData, ALinkInPlaceOfTheSidecarIsNeverFollowed)
{
    const QString xmp = WriteFile(HomePath("elsewhere/shared.xmp"), Packet("xmp:Rating='1' xmp:Label='Shared'"));
    const QString text = WriteFile(HomePath("elsewhere/notes.txt"), "Nothing to see here.\n");
    const QString photograph = WritePhotograph("elsewhere/other.jpg");
    const struct {
        QString target;
        bool written;
    } cases[] = {{xmp, true}, {text, false}, {photograph, false}, {HomePath("elsewhere/missing.xmp"), true}};

    for (const auto& [target, written] : cases) {
        // Removing a link removes the link itself and not what it leads to, so the targets last
        // through all the cases.
        QFile::remove(sidecar);
        ASSERT_TRUE(QFile::link(target, sidecar));
        const QByteArray before = QFileInfo::exists(target) ? ReadFile(target) : QByteArray();
        const auto item = Parsed();
        item->SetValue(Field::StarRating, 4);

        QString cause;
        EXPECT_EQ(MetaDataIO::WriteMetadata(*item, &cause), written) << target.toStdString();
        // A target that is missing counts as empty before and after. That it was not created is
        // shown by the count of files at the end.
        EXPECT_EQ(QFileInfo::exists(target) ? ReadFile(target) : QByteArray(), before) << target.toStdString();
        EXPECT_EQ(QFileInfo(sidecar).isSymLink(), !written) << target.toStdString();
        if (written) {
            // The label comes from the sidecar that the link led to: its content is taken over
            // into the new file, although the target is not written.
            EXPECT_EQ(RunExifTool(sidecar, {"-Rating", "-Label"}), target == xmp ? "4|Shared" : "4|-");
        } else {
            EXPECT_EQ(
                cause,
                QString("Its sidecar \"%1\" is a link to \"%2\", which is not an XMP file.").arg(sidecar, target));
        }
    }
    // The three targets made above. A file at the missing target or a temporary one beside a
    // target would raise the count.
    EXPECT_EQ(QDir(HomePath("elsewhere")).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

/// The edits of a photograph are saved even where the old sidecar or the photograph holds metadata that cannot be
/// read; the old sidecar is kept beside the new one.
TEST_F(MetaData, EditsAreSavedBesideMetadataThatCannotBeRead)
{
    // The cut falls before the elements are closed, so no XML parser accepts the packet.
    const QByteArray malformed = Packet("xmp:Rating='2'").left(150);
    WriteFile(sidecar, malformed);
    // A photograph whose Exif segment is damaged, which every viewer shows all the same.
    const QString damaged = HomePath("damaged.jpg");
    QByteArray bytes = ReadFile(WritePhotograph("damaged.jpg"));
    // The segment goes in right after the two bytes that open a JPEG file. Its length of 16 counts
    // itself, 2 bytes, and 14 bytes of content, whose size is given because it contains zeros. The
    // offset in it points far beyond the end.
    bytes.insert(2, QByteArray::fromHex("ffe10010") + QByteArray("Exif\0\0MM\0\x2a\xff\xff\xff\xff", 14));
    WriteFile(damaged, bytes);

    for (const QString& photo : {path, damaged}) {
        auto item = std::make_shared<ImageMediaItem>(photo);
        ASSERT_TRUE(MetaDataIO::ParseInto(*item)) << photo.toStdString();
        EXPECT_EQ(item->GetPixelSize(), QSize(64, 48));
        item->SetValue(Field::StarRating, 5);
        item->SetValue(Key::RandomSeed, 77);
        item->SetValue(Key::CropAndRotation, "{0,0.25,0,1,1}");
        ASSERT_TRUE(MetaDataIO::WriteMetadata(*item)) << photo.toStdString();
        // Writing again starts from the sidecar that the first write made. It must succeed and
        // must not set another copy aside, which the count of files below would show.
        ASSERT_TRUE(MetaDataIO::WriteMetadata(*item)) << photo.toStdString();

        item = std::make_shared<ImageMediaItem>(photo);
        ASSERT_TRUE(MetaDataIO::ParseInto(*item)) << photo.toStdString();
        EXPECT_EQ(item->GetIntValue(Field::StarRating), 5);
        EXPECT_EQ(item->GetIntValue(Key::RandomSeed), 77);
        // The crop takes a quarter off the left: (1 - 0.25) * 64 = 48, and the height stays 48.
        EXPECT_EQ(item->GetPixelSize(), QSize(48, 48));
    }
    EXPECT_EQ(ReadFile(sidecar + ".unreadable"), malformed);
    // Two photographs, their two sidecars and the one that could not be read.
    EXPECT_EQ(QDir::home().entryList(QDir::Files | QDir::Hidden).size(), 5);
}

/// The writer that finds another one's temporary file waits for it, then carries on what it wrote; one that a killed
/// write left is taken over.
TEST_F(MetaData, TwoWritersOfOneSidecarTakeTurns)
{
    const auto item = Parsed();
    item->SetValue(Field::StarRating, 3);
    const QString temporary = sidecar + ".tmp";
    {
        // Another program, which holds its temporary file while it writes.
        QFile other(temporary);
        ASSERT_TRUE(other.open(QIODevice::ReadWrite));
        // The lock, not the file's existence, marks a writer at work. It belongs to this opening
        // of the file, so it also holds off a writer in the same process, and the test can play
        // the other program.
        ASSERT_EQ(flock(other.handle(), LOCK_EX), 0);
        std::atomic<bool> written = false;
        std::thread writer([&] { written = MetaDataIO::WriteMetadata(*item); });
        // Gives the writer time to come upon the lock. If it starts later, it finds the finished
        // sidecar instead and the result is the same.
        QThread::msleep(300);
        other.write(Packet("xmp:Label='Other'"));
        other.flush();
        // Renamed while the lock is still held: when closing releases it, the new sidecar is
        // already in place, and the waiting writer adds its rating to that one.
        ASSERT_TRUE(QFile::rename(temporary, sidecar));
        other.close();
        writer.join();
        EXPECT_TRUE(written);
    }
    EXPECT_EQ(RunExifTool(sidecar, {"-Rating", "-Label"}), "3|Other");

    // Nobody holds a lock on this file, so the writer may take it over, and its content must not
    // end up in the sidecar.
    WriteFile(temporary, "left by a write that was killed");
    item->SetValue(Field::StarRating, 1);
    ASSERT_TRUE(MetaDataIO::WriteMetadata(*item));
    EXPECT_EQ(RunExifTool(sidecar, {"-Rating", "-Label"}), "1|Other");
    EXPECT_FALSE(QFile::exists(temporary));
}

TEST_F(MetaData, TheLongSidecarIsFoundFirstAndAnEmptyOneNotAtAll)
{
    const QString shortForm = HomePath("IMG.xmp");
    // A search stops at the first sidecar with content, so with both present the short one is
    // reported as not found. Where there is none, the photograph's own path is returned.
    const struct {
        QByteArray longContent, shortContent;
        QString found;
        bool longFound, shortFound;
    } cases[] = {
        {{}, {}, path, false, false},
        {{}, "s", shortForm, false, true},
        {"l", "s", sidecar, true, false},
        {"l", {}, sidecar, true, false},
    };
    for (const auto& c : cases) {
        for (const auto& [file, content] : {std::pair(sidecar, c.longContent), {shortForm, c.shortContent}})
            WriteFile(file, content);
        // The flags start as the opposite of what is expected, so one that the function leaves
        // unset fails the check.
        bool longFound = !c.longFound;
        bool shortFound = !c.shortFound;
        EXPECT_EQ(FindSidecar(ImageMediaItem(path), &longFound, &shortFound), c.found);
        EXPECT_EQ(longFound, c.longFound) << c.found.toStdString();
        EXPECT_EQ(shortFound, c.shortFound) << c.found.toStdString();
    }
    EXPECT_EQ(FindSidecar(HomePath("nothing.jpg")), HomePath("nothing.jpg"));
}

TEST_F(MetaData, AFileOfNoSizeIsRefusedAndAbsentCameraNamesLeaveTheFields)
{
    RunExifTool(path, {"-Make=", "-Model=", "-Artist=Somebody"});
    ImageMediaItem named(path);
    // Set before parsing: a name that the file lacks must not clear the one that the item has.
    named.SetValue(Field::CameraModel, "Kept");
    ASSERT_TRUE(MetaDataIO::ParseInto(named));
    EXPECT_EQ(named.GetCameraModel(), "Kept");

    // Its Exif is there, but its picture is not: no reader can tell its size.
    const QByteArray whole = ReadFile(path);
    // Cutting at the first quantization table and adding the end marker leaves the segments before
    // the picture, Exif among them.
    const int pictureStart = whole.indexOf("\xff\xdb");
    WriteFile(path, whole.left(pictureStart) + "\xff\xd9");
    ImageMediaItem empty(path);
    EXPECT_FALSE(MetaDataIO::ParseInto(empty));
}

TEST(RafHeader, GivesTheSizeOfTheRawImage)
{
    // The second case adds a record to the first, which halves the width (4287 becomes 2143) and
    // doubles the height (2848 becomes 5696). The third adds one whose size replaces the first.
    // The last breaks off inside its record and still gives a size.
    const std::pair<const char*, QSize> cases[] = {
        {"0121 0004 0b20 10bc", {4287, 2848}},
        {"0121 0004 0b20 10bc 0130 0001 80", {2143, 5696}},
        {"0121 0004 0b20 10bc 0112 0004 0064 0032", {100, 50}},
        {"c000 000c 204e0000 64000000 32000000 0100 0004 0001 0001", {100, 50}},
        {"0100 ffff 0032 01", {256, 50}},
    };
    for (const auto& [records, size] : cases) {
        // The signature is filled up with zeros to 92 bytes and 12 more follow, so the records
        // start at byte 104.
        const QByteArray header =
            QByteArray("FUJIFILMCCD-RAW ").leftJustified(92, 0) + QByteArray::fromHex("00000064 ffffffff 00000000");
        EXPECT_EQ(ReadRafPixelSize(WriteFile(HomePath("a.raf"), header + QByteArray::fromHex(records))), size)
            << records;
    }
    EXPECT_TRUE(ReadRafPixelSize(WritePhotograph("a.jpg")).isEmpty());
}

TEST_F(MetaData, ASizeThatNoReaderCanTellYetIsAskedForAgain)
{
    // A reader that answers only once it has been registered, as the raw reader does some time after start-up.
    struct LateReader : ImageIO2 {
        ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>&, int, int, int, const AbortTester*,
                                        bool) override
        {
            return ReadImageResult::Failure();
        }
        ReadImageResult ReadImageSize(Vector2<int>& out, bool) override
        {
            out = {300, 200};
            return ReadImageResult::Success();
        }
    };
    ConnectLibraryToFiles(ProgramLibrary());
    ImageMediaItem raw(WriteFile(HomePath("late.nef"), "not yet"));
    ImageMediaItem junk(WriteFile(HomePath("junk.jpg"), "junk"));

    EXPECT_EQ(raw.GetPixelSize(), QSize(-2, -2));
    EXPECT_EQ(raw.GetLoadState(), LoadState::NotLoaded);
    // The registry of readers is shared, so the former factory is kept and put back below;
    // otherwise later tests would get 300 by 200 for every raw file.
    const ImageIO2Factory none =
        RegisterImageIO2(FileType::CameraRaw, [](const QString&) { return std::make_shared<LateReader>(); });
    EXPECT_EQ(raw.GetPixelSize(), QSize(300, 200));
    EXPECT_EQ(raw.GetLoadState(), LoadState::NotLoaded);
    RegisterImageIO2(FileType::CameraRaw, none);
    // A new item is needed to see the effect, as the first one has already stored the size that it
    // was told.
    EXPECT_EQ(ImageMediaItem(raw.Path()).GetPixelSize(), QSize(-2, -2));

    // A file that its reader cannot read has the size that the reader leaves, which is no size; whether it can be
    // read at all is for the loader to find out.
    EXPECT_EQ(junk.GetPixelSize(), QSize(0, 0));
    EXPECT_EQ(junk.GetLoadState(), LoadState::NotLoaded);
    EXPECT_FALSE(IsKnownSize(junk.GetFilePixelSize()));
}

TEST_F(MetaData, ACropComesBackFromTheSidecarOfAFileThatIsShownAsItsReaderTurnsIt)
{
    // Another program's sidecar turns the picture, but the readers of these files follow the file alone: the crop is
    // saved in the frame in which it is shown and read back.
    const QString png = WriteImage("IMG.png", TestPicture());
    const QString tiff = HomePath("IMG.tif");
    ASSERT_EQ(QProcess::execute("vips", {"copy", png, tiff}), 0);
    // Takes the orientation out of the file, so that the sidecar is the only one to ask for a
    // turn.
    RunExifTool(tiff, {"-IFD0:Orientation="});
    for (const QString& image : {tiff, png}) {
        const std::string name = image.toStdString();
        const QString own = image + ".xmp";
        // Orientation 6 would make a JPEG photograph 48 by 64. Here the size must stay 64 by 48.
        WriteFile(own, Packet("tiff:ImageWidth='64' tiff:ImageLength='48' tiff:Orientation='6'"));
        auto item = std::make_shared<ImageMediaItem>(image);
        ASSERT_TRUE(MetaDataIO::ParseInto(*item)) << name;
        EXPECT_EQ(item->GetPixelSize(), QSize(64, 48)) << name;
        item->SetValue(Key::CropAndRotation, "{0,0.1,0.2,0.7,0.9}");
        ASSERT_TRUE(MetaDataIO::WriteMetadata(*item)) << name;
        // The crop is written with the numbers that were set. Had it been turned as for
        // orientation 6, left would be the shown top, 0.2, and top would be 1 - 0.7 = 0.3.
        EXPECT_EQ(RunExifTool(own, {"-XMP-tiff:ImageWidth", "-CropLeft", "-CropTop"}), "64|0.1|0.2") << name;

        auto again = std::make_shared<ImageMediaItem>(image);
        ASSERT_TRUE(MetaDataIO::ParseInto(*again)) << name;
        EXPECT_EQ(again->GetValueString(Key::CropAndRotation), "{0,0.1,0.2,0.7,0.9}") << name;
    }
}
