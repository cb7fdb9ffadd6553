/*
 * Runs an Exporter on real files in a test home folder and checks the files it writes, the
 * messages it gives and the usage report it leaves. A scripted user interface answers the options
 * question and collects the messages, while the fixture collects the results that
 * FinishedRendering delivers. An export ends asynchronously, so the tests start it and then run
 * the event loop until a result arrives. The options in the scripted answer and the contents of
 * the output folder carry over from one export to the next within a test. Some tests replace the
 * PNG reader, fill the disk or play the host image editor, to reach orders of events and failures
 * that plain files do not give.
 */
#include "FrameworkLib/export/Exporter.h"

#include "FrameworkLib/export/ExportFiles.h"
#include "FrameworkLib/export/ExportPreferences.h"
#include "FrameworkLib/export/ExportToDiskProgressAbort.h"
#include "FrameworkLib/export/FinalRenderRecord.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/SettingFileNames.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "FrameworkLib/usage/Analytics.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/color/OutputProfiles.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"
#include "support/FakeHostAdapter.h"
#include "support/FullDisk.h"
#include "support/MediaLibraryTest.h"
#include "support/OddJpegs.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramServices.h"
#include "support/UsageReports.h"

#include <QTest>

#include <condition_variable>
#include <mutex>

namespace {

// Takes the place of the dialogs: the options are set beforehand in answer, and the messages are
// kept as text for the tests to compare.
struct ScriptedUi : IExportUi {
    // An empty answer is a dialog that was dismissed without choosing options.
    std::optional<ImageWriteOptions> AskForOptions(const MediaList&) override { return answer; }
    // The pointer is only borrowed, and ReportWritten uses it to cancel, so progress must have
    // been shown before the first file is reported.
    void ShowProgress(ExportToDiskProgressAbort& shown, bool) override { progress = &shown; }
    void ReportSkipped(const QString&, const QString& reason) override { skipped.append(reason); }

    void ReportWritten(const QString&) override
    {
        // Cancels from within the report of a written file, while later files may already be read
        // or rendering. That is the moment at which leftovers are likeliest.
        if (cancelsAfterFirst)
            progress->onCancel();
    }

    void ReportFailure(const QString& message) override
    {
        failures.append(message);
        // qWait runs the event loop, so the exporter can be entered again before this call
        // returns.
        QTest::qWait(100); // As in an open message box, further results arrive meanwhile.
    }

    std::optional<ImageWriteOptions> answer;
    ExportToDiskProgressAbort* progress = nullptr;
    bool cancelsAfterFirst = false;
    QStringList failures;
    QStringList skipped;
};

/// Reads PNG files with the reader registered before it, and lets the read of one of them wait, for at most 20 seconds,
/// until the read of another file has begun.
class WaitingPngReader : public ImageIO2 {
public:
    // Shared by the readers of one test, which may run on different threads; the mutex guards the
    // names and the flag.
    struct Reads {
        std::mutex mutex;
        std::condition_variable started;
        QStringList names; ///< Of the files whose read has begun, in order.
        bool othersStartedMeanwhile = false;
    };

    WaitingPngReader(std::shared_ptr<ImageIO2> inner, QString name, QString waiting, Reads& reads)
        : m_inner(std::move(inner)), m_name(std::move(name)), m_waiting(std::move(waiting)), m_reads(reads)
    {}

    // Both ways of reading pixels go through Begin, so the record is the same whichever one the
    // exporter picks.
    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int width, int height, int partCount,
                                    const AbortTester* abort, bool allowPreview) override
    {
        Begin();
        return m_inner->ReadImageScaled(out, width, height, partCount, abort, allowPreview);
    }

    ReadImageResult ReadImageInBands(std::shared_ptr<OVImageBuffer>& out, RowBandSink& sink, int partCount,
                                     const AbortTester* abort) override
    {
        Begin();
        return m_inner->ReadImageInBands(out, sink, partCount, abort);
    }

    // Not recorded: asking for the size is no read of the picture, and would make a file appear
    // more than once in names.
    ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) override
    {
        return m_inner->ReadImageSize(out, applyOrientation);
    }

private:
    // Records the read before any waiting, so that a waiting reader can be woken by the next one
    // and names holds the order of the starts.
    void Begin()
    {
        std::unique_lock lock(m_reads.mutex);
        m_reads.names.append(m_name);
        m_reads.started.notify_all();
        if (m_name == m_waiting) {
            // The wait gives up the mutex, which lets another thread add its name. The condition
            // is tested first, so a file that began earlier also counts, and wait_for returns its
            // last value: false if 20 seconds pass with no other read.
            m_reads.othersStartedMeanwhile = m_reads.started.wait_for(lock, std::chrono::seconds(20), [&] {
                return std::ranges::any_of(m_reads.names, [&](const QString& name) { return name != m_waiting; });
            });
        }
    }

    std::shared_ptr<ImageIO2> m_inner;
    QString m_name;
    QString m_waiting;
    // A reference, so the Reads object has to outlive the readers that share it.
    WaitingPngReader::Reads& m_reads;
};

class ExporterTest : public MediaLibraryTest {
protected:
    // Sets up what the exports rely on: the client id, the render pipeline, the library
    // connection, the raw reader and an output folder.
    ExporterTest()
    {
        // The recorder made its folder once, in the home of the first test.
        QDir().mkpath(ReportsFolder());
        InstallClientId();
        SetRenderPipelineFactory(CreateLookPipeline);
        ConnectLibraryToFiles(ProgramLibrary());
        RegisterRawReader();
        QDir().mkpath(HomePath("out"));
        // The suffix goes between name and extension: a.jpg becomes out/a-x.jpg. Tests change
        // single fields of this answer before they export.
        m_ui->answer = ImageWriteOptions{.folder = HomePath("out/"), .suffix = "-x"};
        QObject::connect(&m_exporter, &Exporter::FinishedRendering,
                         [this](OVResult result) { m_results.push_back(result); });
    }

    static MediaList Import(const QStringList& paths) { return Importer(ProgramLibrary()).ImportFiles(paths).added; }
    // Hidden files are listed too, so a temporary file left behind under a dotted name makes a
    // comparison fail.
    static QStringList Written() { return QDir(HomePath("out")).entryList(QDir::Files | QDir::Hidden); }

    /// The result of the one end that an export has.
    int Export(const MediaList& items, bool accept = false)
    {
        // Results of an earlier export have to go first, or the wait below would end at once on an
        // old one.
        m_results.clear();
        m_exporter.ExportItems(items, accept);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_results.empty(); }, 60'000));
        // Keeps the event loop running a little longer, so that a second FinishedRendering for the
        // same export would be caught by the size check.
        QTest::qWait(50);
        EXPECT_EQ(m_results.size(), 1U);
        // at() throws if the wait ran out with no result, which ends the test instead of reading
        // past the vector.
        return m_results.at(0).code;
    }

    // Declared before m_exporter, whose initialiser wraps this pointer in a unique_ptr. The
    // exporter owns the object from then on, and the tests use the raw pointer only while the
    // exporter lives.
    ScriptedUi* m_ui = new ScriptedUi;
    Exporter m_exporter{std::unique_ptr<IExportUi>(m_ui), ProgramExportServices()};
    std::vector<OVResult> m_results;
};

TEST_F(ExporterTest, FollowsTheOptionsAndRecordsTheRender)
{
    const MediaList items =
        Import({WritePhotograph("a.smith.jpg", {600, 400}, {"-Artist=Me"}), WritePhotograph("small.png", {80, 60})});
    items[0]->SetValue(Key::SettingName, "My secret");
    items[0]->SetValue(Key::IsUserSetting, true);
    m_ui->answer->fileType = FileType::Tiff;
    m_ui->answer->bytesPerChannel = 2;
    m_ui->answer->enableResize = true;
    // The two limits are a box that turns with the picture: 600 x 400 is scaled by 100 / 400 =
    // 0.25, to 150 x 100, since the long side may reach 200. The 80 x 60 picture already fits and
    // is not enlarged.
    m_ui->answer->resizeWidth = 100;
    m_ui->answer->resizeHeight = 200;

    EXPECT_EQ(Export(items), OVResult::Success);
    const QStringList tags{"-ImageSize", "-BitsPerSample", "-Artist"};
    EXPECT_EQ(RunExifTool(HomePath("out/a.smith-x.tiff"), tags), "150 100|16 16 16|Me");
    EXPECT_EQ(RunExifTool(HomePath("out/small-x.tiff"), tags), "80 60|16 16 16|-");
    // A finished export also clears the item's mark of unsaved changes.
    EXPECT_FALSE(items[0]->GetBoolValue(Key::UnsavedChanges));

    // The name of a user's setting is replaced by "User" in the report; the second file has no
    // such setting, so the count is one.
    EXPECT_EQ(ReportedValues("FinalRender", "Setting").count("User"), 1);
    EXPECT_TRUE(ReportedValues("FinalRender", "ARatio").contains("1.5"));
    EXPECT_EQ(ReportedValues("FinalRender", "ColorDepth"), (QStringList{"16", "16"}));
    // Despite its name this value follows the type of the written file: the sources are a JPEG and
    // a PNG.
    EXPECT_EQ(ReportedValues("FinalRender", "InputCamera"), (QStringList{"tiff", "tiff"}));
}

TEST_F(ExporterTest, AJpegWriterNamesTheColourSpaceHoweverTheWriteEnds)
{
    // One written and one in the way of a folder of its name; TIFF files name none.
    const MediaList items = Import({WritePhotograph("a.jpg"), WritePhotograph("b.jpg")});
    // A folder holding the target's name makes the write of b fail while a succeeds. One failed
    // file is enough for the result of the whole export to be Failure.
    QDir().mkpath(HomePath("out/b-x.jpg"));
    m_ui->answer->fileType = FileType::Jpeg;
    EXPECT_EQ(Export(items), OVResult::Failure);
    EXPECT_EQ(ReportedValues("FinalRender", "Input Color Space"), (QStringList{"sRGB", "sRGB"}));
    EXPECT_EQ(ReportedValues("FinalRender", "Setting").size(), 1) << "only for the files written";

    m_ui->answer->fileType = FileType::Tiff;
    // The targets now end in .tiff, so the folder is no longer in the way.
    EXPECT_EQ(Export(items), OVResult::Success);
    // The report adds up over both exports: still two colour spaces, as TIFF added none, but 1 + 2
    // = 3 settings.
    EXPECT_EQ(ReportedValues("FinalRender", "Input Color Space").size(), 2);
    EXPECT_EQ(ReportedValues("FinalRender", "Setting").size(), 3);
}

TEST_F(ExporterTest, AStoredColourSpaceWithNoEntryIsExportedAsTheSrgbTheDialogShows)
{
    const MediaList items = Import({WritePhotograph("a.jpg")});
    for (const auto& [stored, profile] : {std::pair(1234, "sRGB"), {1005, "sRGB"}, {9999, "sRGB"}, {1002, "Adobe"}}) {
        Pref::ExportColorSpace.Set(stored);
        // Replaces the whole answer, so folder and type have to be set again, and the suffix is
        // the one from the preferences instead of "-x".
        m_ui->answer = LoadExportOptions();
        m_ui->answer->folder = HomePath("out/");
        m_ui->answer->fileType = FileType::Jpeg;
        EXPECT_EQ(Export(items), OVResult::Success) << stored;
        const QString described = RunExifTool(HomePath("out/a-Velumine.jpg"), {"-ProfileDescription"});
        EXPECT_TRUE(described.contains(profile)) << stored << ": " << described.toStdString();
        // The fallback to sRGB happens at export; the options go on holding the stored number, for
        // instance 9999, unchanged.
        EXPECT_EQ(static_cast<int>(m_ui->answer->colorSpace), stored);
    }
}

QByteArray BytesOf(const IccProfileBytes& profile)
{
    // This QByteArray constructor copies the bytes, so the result does not depend on the life of
    // the profile.
    return {reinterpret_cast<const char*>(profile->data()), static_cast<int>(profile->size())};
}

QByteArray BuiltInProfile(ColorSpaceId space)
{
    return BytesOf(ColorManager::GetProfileBytes(PixelOrganization::RGB(false, space)));
}

/// A TIFF file's pixels, through libvips, as they stand.
QImage TiffPixels(const QString& path)
{
    const QString png = path + ".png";
    // execute waits for the program to end, and a value other than 0 means that it failed or could
    // not be started. The PNG is left beside the TIFF, so a test that lists the output folder
    // afterwards would see it.
    EXPECT_EQ(QProcess::execute("vips", {"copy", path, png}), 0);
    return QImage(png).convertToFormat(QImage::Format_RGB888);
}

TEST_F(ExporterTest, EachFileCarriesTheProfileOfTheSpaceItsPixelsAreIn)
{
    // The published ProPhoto profile, which the built-in one is not, in a JPEG's markers and in a TIFF's tag.
    const QByteArray published = BytesOf(OutputProfiles::ProfileFor(ColorSpaceId::ProPhotoRGB));
    const QString profileFile = WriteFile(HomePath("published.icc"), published);
    // With "<=", ExifTool takes the value of the tag from the named file, here the bytes of the
    // whole profile.
    const QString tagged = WritePhotograph("tagged.jpg", {64, 48}, {"-ICC_Profile<=" + profileFile});
    const QString taggedTiff = HomePath("taggedtiff.tif");
    ASSERT_EQ(QProcess::execute("vips", {"copy", WriteImage("taggedtiff.png", TestPicture()), taggedTiff}), 0);
    RunExifTool(taggedTiff, {"-ICC_Profile<=" + profileFile});
    const MediaList items =
        Import({TestDng().Write(HomePath("r.dng")), tagged, taggedTiff,
                WritePhotograph("adobe.jpg", {64, 48}, {"-ColorSpace=2"}), WritePhotograph("plain.jpg")});

    // Keeping the source's space keeps its profile; a raw file's is the one its develop gives it.
    const QByteArray srgb = BuiltInProfile(ColorSpaceId::SRGB), adobe = BuiltInProfile(ColorSpaceId::AdobeRGB);
    // Each list of expected profiles follows the order of the imported items, as names below does.
    // The adobe.jpg file has only the colour space tag and no embedded profile, so it is expected
    // to get the built-in Adobe RGB one.
    const std::pair<ColorSpaceId, std::vector<QByteArray>> cases[] = {
        {kSourceColorSpace,
         {BytesOf(OutputProfiles::ProfileFor(ColorSpaceId::SRGB)), published, published, adobe, srgb}},
        {ColorSpaceId::AdobeRGB, {adobe, adobe, adobe, adobe, adobe}},
        {ColorSpaceId::ProPhotoRGB, std::vector<QByteArray>(5, BuiltInProfile(ColorSpaceId::ProPhotoRGB))},
    };
    const QStringList names{"r", "tagged", "taggedtiff", "adobe", "plain"};
    for (const auto& [space, expected] : cases) {
        // Three spaces, two file types and five files make 30 comparisons, byte for byte, so a
        // different profile of the same name would not pass.
        for (const auto& [type, extension] : {std::pair(FileType::Jpeg, "jpg"), {FileType::Tiff, "tiff"}}) {
            m_ui->answer->colorSpace = space;
            m_ui->answer->fileType = type;
            ASSERT_EQ(Export(items), OVResult::Success);
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_EQ(EmbeddedProfile(HomePath("out/%1-x.%2").arg(names[int(i)], extension)), expected[i])
                    << names[int(i)].toStdString() << " in " << int(space) << " as " << extension;
            }
        }
    }

    // The pixels are in that profile: in the source's own, a TIFF comes back as it was.
    m_ui->answer->colorSpace = kSourceColorSpace;
    // The file type is still TIFF from the last round of the loop, which the .tiff names below
    // rely on.
    ASSERT_EQ(Export(items), OVResult::Success);
    // Has to be read now, because the sRGB export below overwrites the same file.
    const QImage developed = TiffPixels(HomePath("out/r-x.tiff"));
    EXPECT_LE(LargestDifference(TiffPixels(HomePath("out/taggedtiff-x.tiff")), TestPicture()), 1);
    m_ui->answer->colorSpace = ColorSpaceId::SRGB;
    ASSERT_EQ(Export(items), OVResult::Success);
    // The raw file developed in its own space must match its sRGB export to within one step of
    // 255, which shows that its different profile still describes sRGB pixels.
    EXPECT_LE(LargestDifference(TiffPixels(HomePath("out/r-x.tiff")), developed), 1);
}

TEST_F(ExporterTest, ARenderingTooLargeForAJpegFileSaysSo)
{
    // The width alone breaks the limit of 65500; a height of 2 keeps the picture small in memory.
    const MediaList items = Import({WriteImage("wide.png", TestPicture({70'000, 2}))});
    m_ui->answer->fileType = FileType::Jpeg;
    EXPECT_EQ(Export(items), OVResult::Failure);
    EXPECT_EQ(m_ui->failures, QStringList{"Cannot write " + HomePath("out/wide-x.jpg") +
                                          ": a JPEG file holds at most 65500 pixels a side, and the rendering is "
                                          "70000 x 2. Please choose TIFF, or a smaller size."});
    // The target is not left behind as an empty or partial file either.
    EXPECT_EQ(Written(), QStringList());
}

TEST_F(ExporterTest, ARawFileThatKeepsItsTypeTravelsWithItsTiff)
{
    const MediaList items = Import({TestDng().Write(HomePath("r.dng")), WritePhotograph("after.jpg")});
    // A different raw file of the same name is already in the target folder. It must be kept, so
    // the list of overwritten files names only the sidecar, which is replaced.
    WriteFile(HomePath("out/r.dng"), "another raw");
    WriteFile(HomePath("out/r.dng.xmp"), "old");
    EXPECT_EQ(FindOverwrittenFiles(items, *m_ui->answer), QStringList{HomePath("out/r.dng.xmp")});

    EXPECT_EQ(Export(items), OVResult::Success);
    EXPECT_TRUE(RunExifTool(HomePath("out/r-x.tiff"), {"-BitsPerSample", "-ProfileDescription"})
                    .startsWith("16 16 16|ProPhoto"));
    // The files after it in the export are rendered in ProPhoto RGB too; the next export through the dialog is not.
    EXPECT_TRUE(RunExifTool(HomePath("out/after-x.jpg"), {"-ProfileDescription"}).startsWith("ProPhoto"));
    EXPECT_EQ(ReadFile(HomePath("out/r.dng")), "another raw");
    EXPECT_EQ(ReadFile(HomePath("out/r.dng.xmp")), ReadFile(HomePath("r.dng.xmp")));
    EXPECT_EQ(Export({items[1]}), OVResult::Success);
    EXPECT_TRUE(RunExifTool(HomePath("out/after-x.jpg"), {"-ProfileDescription"}).contains("sRGB"));

    // The link leads back to the folder of the raw file itself, so source and target of the
    // sidecar are one file under two paths. Comparing the paths as text would miss that, and
    // copying the file onto itself could empty it.
    QFile::link(HomePath(""), HomePath("link"));
    m_ui->answer->folder = HomePath("link/");
    const QByteArray sidecar = ReadFile(HomePath("r.dng.xmp"));
    EXPECT_EQ(FindOverwrittenFiles(items, *m_ui->answer), QStringList());
    EXPECT_EQ(Export(items), OVResult::Success);
    EXPECT_EQ(ReadFile(HomePath("r.dng.xmp")), sidecar);

    // The raw file is copied while its TIFF is written; a TIFF that cannot be written takes the copy back.
    QDir().mkpath(HomePath("failed/r-x.tiff"));
    // A folder in the place of r-x.tiff makes that write fail. Afterwards neither r.dng nor its
    // sidecar may remain there, while the file after it is still exported.
    m_ui->answer->folder = HomePath("failed/");
    EXPECT_NE(Export(items, true), OVResult::Success);
    EXPECT_EQ(QDir(HomePath("failed")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"after-x.jpg", "r-x.tiff"}));
}

TEST_F(ExporterTest, AFolderThatIsNotThereYetIsMade)
{
    const MediaList items = Import({WritePhotograph("a.jpg")});
    m_ui->answer->folder = HomePath("Desktop/new/");
    EXPECT_EQ(Export(items), OVResult::Success);
    EXPECT_TRUE(QFileInfo(HomePath("Desktop/new/a-x.jpg")).isFile());

    // A file where the folder would have to be.
    WriteFile(HomePath("taken"), "mine");
    m_ui->answer->folder = HomePath("taken/new/");
    EXPECT_EQ(Export(items), OVResult::Failure);
    // value(0) gives an empty string if no failure was reported, so the check fails without an
    // index out of range.
    EXPECT_TRUE(m_ui->failures.value(0).startsWith("Cannot write " + HomePath("taken/new/a-x.jpg.")));
    EXPECT_EQ(ReadFile(HomePath("taken")), "mine");
}

TEST_F(ExporterTest, GoesOnPastBadFilesAndNamesTheCauseOfEach)
{
    // Found out only by decoding: a cut file whose header asks for more than a damaged file is opened at.
    const QString cut =
        WriteFile(HomePath("cut.jpg"), ClaimingSize(ReadFile(WritePhotograph("whole.jpg")), 65000, 65000));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {WriteFile(HomePath("junk.jpg"), "junk"), "Cannot read %1: the file is damaged."},
        {cut, "Cannot open %1: damaged files of more than 400 megapixels are not supported."},
        {WritePhotograph("vanishes.jpg"), "Cannot read %1: the file is no longer there."},
        {WriteImage("grey.png", TestPicture().convertToFormat(QImage::Format_Grayscale16)),
         "Cannot open %1: greyscale images are not supported."},
        {WriteTiffOfKind("grey.tif", "grey"), "Cannot open %1: greyscale images are not supported."},
        {WriteTiffOfKind("palette.tif", "palette"), "Cannot open %1: palette images are not supported."},
        {WriteTiffOfKind("cmyk.tif", "cmyk"), "Cannot open %1: CMYK images are not supported."},
        {WriteTiffOfKind("lab.tif", "lab"), "Cannot open %1: Lab images are not supported."},
        {WriteTiffClaimingSize("huge.tif", 100'000), "There is not enough memory to render %1."},
        {WritePhotograph("unknown mode.jpg"), "Cannot render %1: its look has an unknown filter mode."},
    };
    // A good file comes first, so cases[i] belongs to items[i + 1].
    QStringList paths{WritePhotograph("a.jpg")};
    for (const auto& entry : cases)
        paths << entry.path;
    const MediaList items = Import(paths);
    // The indexes below depend on this: importing must drop none of the files, not even the
    // damaged ones.
    ASSERT_EQ(items.size(), paths.size());
    // This is vanishes.jpg, cases[2]. Its size is asked for while the file is there, so that the
    // removal shows only when the export reads the picture.
    items[3]->GetPixelSize();
    QFile::remove(items[3]->Path());
    items.back()->SetValue(Key::FilterMode, 12345);

    // The files fail for different reasons, and running out of memory is the one that decides the
    // result of the export.
    EXPECT_EQ(Export(items), OVResult::OutOfMemory);
    EXPECT_EQ(Written(), QStringList{"a-x.jpg"});
    QStringList expected;
    for (const auto& entry : cases)
        expected << entry.message.arg(entry.path);
    expected.move(0, expected.size() - 1); // The one that is known beforehand is not rendered, and comes last.
    // Files that are never rendered are told of through ReportSkipped and the others through
    // ReportFailure, so both lists are needed for the full count.
    QStringList reported = m_ui->failures + m_ui->skipped;
    EXPECT_EQ(reported.size(), expected.size());
    for (const QString& message : expected)
        EXPECT_TRUE(reported.contains(message)) << message.toStdString() << "\n" << reported.join('\n').toStdString();
}

TEST_F(ExporterTest, AnExportWithNothingToRenderEndsAllTheSame)
{
    // Bulk mode and a save before quitting wait for the end of every export they start.
    const MediaList items = Import({WritePhotograph("a.jpg"), WritePhotograph("b.jpg")});
    // Corrupt items are skipped before rendering, which leaves no job that could bring the export
    // to its end.
    for (const MediaItemPtr& item : items)
        item->SetLoadState(LoadState::Corrupt);
    EXPECT_EQ(Export(items), OVResult::Failure);
    EXPECT_EQ(m_ui->skipped.size(), 2);

    m_results.clear();
    // An empty list of jobs must also send FinishedRendering, and exactly once, or a caller
    // waiting for it would hang.
    m_exporter.ExportItemsTo({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_results.empty(); }, 60'000));
    EXPECT_EQ(m_results.size(), 1U);
}

TEST_F(ExporterTest, EachFileOfAManyLookedRunIsAsIfExportedAlone)
{
    // Each file is read while the one before it renders, under the look of its own job: a crop that one look has
    // and the next one lacks must reach the right render.
    const MediaList items = Import({WritePhotograph("a.jpg", {120, 80}), WritePhotograph("b.png", {90, 60}),
                                    WritePhotograph("c.jpg", {100, 100})});
    MediaParams crop, gray;
    crop.SetValue(Key::CropAndRotation, "{0,0.6,0,1,0.4}");
    gray.SetValue(Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite));
    // Each pair is an index into items and a look. The file b.png comes twice in a row, first
    // cropped and then grey, so a picture or crop kept from the job before would show in the next.
    const std::vector<std::pair<int, MediaParams>> looks{{0, gray}, {1, crop}, {1, gray}, {2, crop}, {0, crop}};

    // Returns nothing because ASSERT_EQ needs a void function; a failed one leaves only this
    // lambda, not the test.
    const auto run = [&](const ExportJobs& jobs) {
        m_results.clear();
        m_exporter.ExportItemsTo(jobs);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !m_results.empty(); }, 60'000));
        ASSERT_EQ(m_results.at(0), OVResult::Success);
    };
    ExportJobs together;
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const MediaItemPtr& item = items[looks[i].first];
        together.push_back({item, item->Path(), HomePath(QString("out/together%1.jpg").arg(i)), looks[i].second});
    }
    run(together);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        // The copy keeps source and look and changes only the target, so any difference in the
        // pictures comes from running the jobs together.
        ExportJob alone = together[i];
        alone.target = HomePath(QString("out/alone%1.jpg").arg(i));
        run({alone});
        const QImage expected(alone.target);
        // Two images that could not be loaded are both null and would compare as equal.
        EXPECT_FALSE(expected.isNull());
        EXPECT_EQ(QImage(together[i].target), expected) << "job " << i;
    }
}

TEST_F(ExporterTest, ReadsTheNextFileWhileTheOneBeforeRenders)
{
    const MediaList items = Import(
        {WritePhotograph("a.png", {90, 60}), WritePhotograph("b.png", {60, 90}), WritePhotograph("c.png", {80, 80})});
    WaitingPngReader::Reads reads;
    ImageIO2Factory png;
    // RegisterImageIO2 returns the factory that was registered before. The lambda holds png by
    // reference, since the variable gets its value only after the lambda is made; a copy would be
    // empty.
    png = RegisterImageIO2(FileType::Png, [&](const QString& path) -> std::shared_ptr<ImageIO2> {
        // Only readers are wrapped: WaitingPngReader passes on just the reading methods.
        if (path.isEmpty()) // A writer.
            return png(path);
        return std::make_shared<WaitingPngReader>(png(path), QFileInfo(path).fileName(), "a.png", reads);
    });
    EXPECT_EQ(Export(items), OVResult::Success);
    // Puts the former factory back, because the lambda refers to local variables that end with
    // this test.
    RegisterImageIO2(FileType::Png, png);

    // The second file is read while the first waits in its read, and each file only once.
    EXPECT_TRUE(reads.othersStartedMeanwhile);
    // Sorted because the order in which the reads begin is not what is checked; a file read twice
    // would still appear twice.
    reads.names.sort();
    EXPECT_EQ(reads.names, (QStringList{"a.png", "b.png", "c.png"}));
    EXPECT_EQ(Written(), (QStringList{"a-x.png", "b-x.png", "c-x.png"}));
    EXPECT_EQ(QImage(HomePath("out/b-x.png")).size(), QSize(60, 90));
}

TEST_F(ExporterTest, AFileThatFailsWhileItsPictureStillRendersIsToldOfAsAWriteAfterTheRender)
{
    // Each file is begun as its render is: its first band is there, and the disk full, long before the rest of the
    // picture is rendered. The failure is the write's, told of in the order of the jobs, and the export goes on.
    const MediaList items = Import({WritePhotograph("a.jpg", {3000, 2000}), WritePhotograph("b.jpg", {3000, 2000})});
    for (const MediaItemPtr& item : items)
        item->SetValue(Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite));
    {
        // The disk is full only within this block; the export further down needs the space again.
        const FullDisk full;
        EXPECT_EQ(Export(items), OVResult::Failure);
    }
    // The loop below uses both entries by index, so a missing one has to stop the test here.
    ASSERT_EQ(m_ui->failures.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The character 'a' plus i gives the expected file: a-x.jpg for 0 and b-x.jpg for 1.
        const QString message = m_ui->failures[i];
        EXPECT_TRUE(message.startsWith("Cannot write") && message.contains(QString("%1-x.jpg").arg(QChar('a' + i))))
            << message.toStdString();
    }
    EXPECT_EQ(Written(), QStringList());
    m_ui->failures.clear();
    // The same exporter and items work again once there is space, so the failed run left no state
    // in the way.
    EXPECT_EQ(Export(items), OVResult::Success);
    EXPECT_EQ(Written(), (QStringList{"a-x.jpg", "b-x.jpg"}));
}

TEST_F(ExporterTest, CancellingKeepsWhatIsWritten)
{
    const MediaList items = Import({WritePhotograph("a.jpg"), WritePhotograph("b.jpg"), WritePhotograph("c.jpg")});
    m_ui->cancelsAfterFirst = true;
    EXPECT_EQ(Export(items), OVResult::Aborted);
    // The other files may have been under way when the first was reported, and must leave nothing
    // behind, hidden files included.
    EXPECT_EQ(Written(), QStringList{"a-x.jpg"});

    m_ui->cancelsAfterFirst = false;
    EXPECT_EQ(Export(items), OVResult::Success);

    // Without options no export may begin, which is checked at once through IsExporting. Export()
    // would not do here, as it insists on a result.
    m_ui->answer.reset();
    m_exporter.ExportItems(items, true);
    EXPECT_FALSE(m_exporter.IsExporting());
}

TEST_F(ExporterTest, ACancelledExportLeavesNoRawCopyWithoutItsTiff)
{
    // Each raw file's copy is begun with its render, so the second one's is under way when the first is written.
    const MediaList items = Import({TestDng().Write(HomePath("r1.dng")), TestDng().Write(HomePath("r2.dng"))});
    m_ui->cancelsAfterFirst = true;
    EXPECT_EQ(Export(items), OVResult::Aborted);
    const QStringList written = Written();
    // The file that was finished keeps both its parts, the TIFF and the copy of the raw file; the
    // one cut off keeps neither.
    EXPECT_TRUE(written.contains("r1-x.tiff") && written.contains("r1.dng")) << written.join(' ').toStdString();
    EXPECT_FALSE(written.contains("r2-x.tiff") || written.contains("r2.dng")) << written.join(' ').toStdString();
}

TEST_F(ExporterTest, SavingInPlaceNeverDamagesOrShrinksAnOriginal)
{
    const FakeHostAdapter host(HostKind::ExternalEditor);
    const QString path = WritePhotograph("photos/a.jpg");
    const QByteArray before = ReadFile(path);
    // The same file comes twice, and saving in place makes a single job of it, so the original is
    // not written two times in one export.
    const MediaList items = Import({path, path});
    EXPECT_EQ(JobsInPlace(items).size(), 1U);
    {
        const FullDisk full;
        EXPECT_EQ(Export(items, true), OVResult::Failure);
    }
    // A failed save must leave the original byte for byte, so it cannot be written over before the
    // new contents are complete.
    EXPECT_EQ(ReadFile(path), before);

    // The limits of 16 are for exports to a folder. The save in place ignores them, and the
    // picture keeps its 64 x 48.
    m_ui->answer->enableResize = true;
    m_ui->answer->resizeWidth = m_ui->answer->resizeHeight = 16;
    EXPECT_EQ(Export(items), OVResult::Success);
    EXPECT_EQ(Export(items, true), OVResult::Success);
    // The size alone would also fit a file that was never touched; the creator tool shows that the
    // save took place.
    EXPECT_EQ(RunExifTool(path, {"-ImageSize", "-CreatorTool"}), "64 48|Orvella Velumine 7");
    // No temporary or backup file stays next to the original.
    EXPECT_EQ(QDir(HomePath("photos")).entryList(QDir::Files | QDir::Hidden), QStringList{"a.jpg"});
}

/// An image editor with a grey 16-bit image.
struct Editor : FakeHostAdapter, ImageIO2 {
    Editor() : FakeHostAdapter(HostKind::PlugIn) {}
    // Two bytes are 16 bits a channel, the depth in which the pixels have to come back.
    int GetHostBytesPerChannel() const override { return 2; }
    void onFinishedRendering(int, int result) override { results.append(result); }
    ReadImageResult ReadImageSize(Vector2<int>&, bool) override { return {}; }

    ReadImageResult ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int, const AbortTester*,
                                    bool) override
    {
        out =
            std::make_shared<OVImageBuffer>(PixelOrganization::RGB(false, ColorSpaceId::SRGB), IntRect(0, 0, 8, 8), 2);
        // Fills 8 * 8 * 3 = 192 values from the first pixel on, which relies on three channels a
        // pixel and rows without gaps.
        std::fill_n(out->At<unsigned short>(0, 0), 8 * 8 * 3, 16000);
        return ReadImageResult::Decoded();
    }

    WriteImageResult WriteImage(const OVImageBuffer& image, const QString&, const QString&, const AbortTester*) override
    {
        // One sample stands for the whole picture, as every pixel was given the same grey.
        received = *image.At<unsigned short>(4, 4);
        // Named before the outcome is returned, so that the name is there for a refused write as
        // well.
        NameWrittenColorSpace("the editor's own");
        return takesPixels ? WriteImageResult::Success() : WriteImageResult::Failure();
    }

    QList<int> results;
    int received = 0;
    bool takesPixels = true;
};

TEST_F(ExporterTest, TheImageEditorGetsItsOwnDepthAndTheTruth)
{
    const auto editor = std::make_shared<Editor>();
    // The registered factory holds only a weak pointer, so it does not keep the editor alive after
    // the test; from then on lock() gives null.
    RegisterImageIO2(FileType::HostImage, [weak = std::weak_ptr(editor)](const QString&) { return weak.lock(); });
    const MediaList items{Importer(ProgramLibrary()).ImportHostImage({8, 8})};

    Export(items, true);
    // The tolerance tells the depths apart: by way of 8 bits, 16000 would become 62 * 257 = 15934,
    // which is 66 off.
    EXPECT_NEAR(editor->received, 16000, 40);
    editor->takesPixels = false;
    Export(items, true);
    // The editor is told 0 for the pixels it took and -1 for those it refused.
    EXPECT_EQ(editor->results, (QList<int>{0, -1}));
    // The exporter records the colour space that the writer names, whether the editor took the pixels or not.
    EXPECT_EQ(ReportedValues("FinalRender", "Input Color Space"),
              (QStringList{"the editor's own", "the editor's own"}));
}

} // namespace

TEST_F(ExporterTest, TheUsageReportNamesFactorySettingsEscapedAndGivesTheFactsOfEachFile)
{
    // The part of the name before the suffix is the user's own, and stays out of the report.
    const MediaList items = Import({WritePhotograph("beach.anna.png", {3000, 2000})});
    items[0]->SetValue(Key::SettingName, "Warm: soft");
    items[0]->SetValue(Key::SettingCategory, "Films/Colour");
    items[0]->SetValue(Key::SettingModified, true);
    // Unknown keeps the type of the source, so the file is written as a PNG and reported as one
    // below.
    m_ui->answer->fileType = FileType::Unknown;
    m_ui->answer->bytesPerChannel = 1;

    EXPECT_EQ(Export(items), OVResult::Success);
    EXPECT_EQ(ReportedValues("FinalRender", "Setting"), QStringList{EscapeFileName("Warm: soft")});
    EXPECT_EQ(ReportedValues("FinalRender", "Category"), QStringList{EscapeFileName("Films/Colour")});
    // Makes sure that escaping changes this name, or the comparison of the setting above would
    // prove nothing.
    EXPECT_NE(EscapeFileName("Warm: soft"), "Warm: soft");
    EXPECT_EQ(ReportedValues("FinalRender", "SettingModified"), QStringList{"YES"});
    EXPECT_EQ(ReportedValues("FinalRender", "SettingType"), (QStringList{"FactorySetting", "FactorySetting"}));
    EXPECT_EQ(ReportedValues("FinalRender", "FilterUsed"), QStringList{"ColorFilm"});
    EXPECT_EQ(ReportedValues("FinalRender", "TimeTaken").size(), 1);
    // 3000 x 2000 are 6,000,000 pixels; divided by 1024 * 1024 that is 5.72, which rounds to 6.
    EXPECT_EQ(ReportedValues("FinalRender", "MPixels"), QStringList{"6"});
    EXPECT_EQ(ReportedValues("FinalRender", "ARatio"), QStringList{"1.5"});
    EXPECT_EQ(ReportedValues("FinalRender", "ColorDepth"), QStringList{"8"});
    EXPECT_EQ(ReportedValues("FinalRender", "InputCamera"), QStringList{"png"});
    EXPECT_TRUE(ReportedValues("FinalRender", "OutputInNewLayer").isEmpty());
}

TEST_F(ExporterTest, TheUsageReportRoundsTimesAndSizes)
{
    const MediaList items = Import({WritePhotograph("a.jpg", {60, 40})});
    const ExportJob job{items[0], items[0]->Path(), HomePath("out/a.jpg")};
    // Milliseconds, size and bytes a channel. Short times round to a second, 3.4 to 3, and longer
    // ones to five: 22.6 gives 25 but 22 gives 20. A megapixel is 1024 * 1024 pixels, so 6000 x
    // 4000 gives 22.9 and is reported as 23. The ratio is width by height, 4000 / 6000 = 0.7, and
    // the depth is bytes times 8.
    const std::tuple<int, QSize, int> cases[] = {
        {3400, {6000, 4000}, 2}, {23000, {4000, 6000}, 1}, {22000, {1000, 1000}, 4},
        {22600, {300, 200}, 1},  {20400, {7000, 3000}, 2}, {499, {1023, 1024}, 1},
    };
    {
        // Records straight into its own recorder, without an export, because the times of a real
        // render could not be fixed. The report has to be written before ReportedValues can find
        // the values.
        Analytics recorder;
        for (const auto& [milliseconds, size, bytes] : cases)
            RecordFinalRender(recorder, job, {size, bytes, std::chrono::milliseconds(milliseconds)});
        recorder.writeReport();
    }
    EXPECT_EQ(ReportedValues("FinalRender", "TimeTaken"), (QStringList{"3", "25", "20", "25", "20", "0"}));
    EXPECT_EQ(ReportedValues("FinalRender", "MPixels"), (QStringList{"23", "23", "1", "0", "20", "1"}));
    EXPECT_EQ(ReportedValues("FinalRender", "ARatio"), (QStringList{"1.5", "0.7", "1.0", "1.5", "2.3", "1.0"}));
    EXPECT_EQ(ReportedValues("FinalRender", "ColorDepth"), (QStringList{"16", "8", "32", "8", "16", "8"}));
}
