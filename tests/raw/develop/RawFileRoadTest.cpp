#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/ExportToDiskProgressAbort.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "ovlib/color/ColorManager.h"
#include "raw/develop/RawReader.h"
#include "raw/fixtures/TestDng.h"
#include "support/MediaLibraryTest.h"
#include "support/Photographs.h"
#include "support/PlainPreset.h"
#include "support/Printers.h"
#include "support/ProgramRun.h"
#include "support/ProgramServices.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstring>

namespace {

using Pixels = std::shared_ptr<OVImageBuffer>;

struct Client : RequestClient {
    void OnRequestDone(const Pixels& image, const QVariant&) override { result = image; }
    std::optional<Pixels> result;
};

struct SilentUi : IExportUi {
    std::optional<ImageWriteOptions> AskForOptions(const MediaList&) override { return options; }
    void ShowProgress(ExportToDiskProgressAbort&, bool) override {}
    void ReportSkipped(const QString&, const QString& why) override { failures << why; }
    void ReportWritten(const QString&) override {}
    void ReportFailure(const QString& message) override { failures << message; }

    ImageWriteOptions options;
    QStringList failures;
};

/// Four quarters of different colours, so that a stretch or a turn shows in the picture as well as in its size.
TestRgb Quarters(int x, int y)
{
    constexpr int kWidth = 96;
    constexpr int kHeight = 64;
    const bool left = x < kWidth / 2;
    const bool top = y < kHeight / 2;
    // Mild colours, which every working space holds.
    return top ? (left ? TestRgb{20000, 12000, 12000} : TestRgb{12000, 20000, 12000})
               : (left ? TestRgb{12000, 12000, 20000} : TestRgb{20000, 20000, 12000});
}

/// The camera's margins and its suggested crop make a stored image of 106 x 72 around a picture of 96 x 64.
TestDng WithMargins(int orientation)
{
    return {.margins = {10, 8}, .defaultCrop = {3, 2, 90, 60}, .scene = Quarters, .orientation = orientation};
}

/// A file of the road, from a camera of its own or one whose development rules cut the picture.
struct RoadCase {
    int orientation = 1;
    QByteArray make = "Testmaker";
    QByteArray model = "Model 1";
    QByteArray uniqueModel{}; ///< The name that a camera's colour profiles are made for; none for a camera of its own.
    QSize stored{96, 64};     ///< As the sensor lies.

    QSize Upright() const { return orientation >= 5 ? stored.transposed() : stored; }
};

void PrintTo(const RoadCase& road, std::ostream* out)
{
    *out << road.model.toStdString() << ", orientation " << road.orientation;
}

/// The file of the case, with its camera named as the camera's own files name it.
QString WriteRoadFile(const RoadCase& road, const QString& path, QByteArray previewJpeg = {})
{
    TestDng dng = WithMargins(road.orientation);
    dng.make = road.make;
    dng.model = road.model;
    dng.previewJpeg = std::move(previewJpeg);
    if (dng.Write(path).isEmpty())
        return {};
    if (!road.uniqueModel.isEmpty())
        RunExifTool(path, {"-UniqueCameraModel=" + road.uniqueModel});
    return path;
}

/// The picture in 16-bit sRGB, whatever its own profile.
OVImageBuffer InSrgb(const OVImageBuffer& image)
{
    OVImageBuffer srgb(PixelOrganization::RGB(false, ColorSpaceId::SRGB), image.rect, 2);
    const auto transform = ColorManager::BuildTransform(
        ColorManager::GetProfile(image.organization), image.bytesPerChannel, image.maxValue, false,
        ColorManager::GetProfile(srgb.organization), 2, 65535, false, ColorModel::RGB);
    ColorManager::ApplyTransform(transform, image, srgb);
    return srgb;
}

/// The mean colour of each quarter of the picture, in 8 bits.
std::array<TestRgb, 4> QuarterMeans(const OVImageBuffer& image)
{
    const int shift = image.bytesPerChannel == 2 ? 8 : 0;
    std::array<std::array<double, 3>, 4> sums{};
    std::array<int, 4> counts{};
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const int quarter = (y * 2 / image.Height()) * 2 + x * 2 / image.Width();
            const TestRgb pixel = RgbAt(image, x, y);
            for (int channel = 0; channel < 3; ++channel)
                sums[quarter][channel] += pixel[channel] >> shift;
            ++counts[quarter];
        }
    }
    std::array<TestRgb, 4> means{};
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int channel = 0; channel < 3; ++channel)
            means[quarter][channel] = qRound(sums[quarter][channel] / std::max(counts[quarter], 1));
    }
    return means;
}

int LargestDifference(const std::array<TestRgb, 4>& a, const std::array<TestRgb, 4>& b)
{
    int largest = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int channel = 0; channel < 3; ++channel)
            largest = std::max(largest, std::abs(a[quarter][channel] - b[quarter][channel]));
    }
    return largest;
}

/// What the tools of the trade find wrong with a file, one complaint a line.
QString Complaints(const QString& path)
{
    QStringList said;
    const bool tiff = path.endsWith(".tiff");
    // A TIFF is held to the standard as well; a JPEG has tags that its Exif does not list.
    const QStringList exifTool =
        tiff ? QStringList{"-validate", "-warning", "-a", "-s"} : QStringList{"-warning", "-a"};
    for (const auto& [program, arguments] : {std::pair{"exiftool", exifTool}, {"tiffinfo", QStringList{}}}) {
        if (QString(program) == "tiffinfo" && !tiff)
            continue;
        QProcess tool;
        tool.start(program, arguments + QStringList{path});
        EXPECT_TRUE(tool.waitForFinished());
        // Tags that a JPEG export keeps are kept in a TIFF too, such as the rating in the main directory: the tools
        // say that they do not know them, which is no fault of the file.
        const QRegularExpression keptTag("Unknown field with tag|Non-standard IFD0 tag|InteropIndex is not allowed");
        for (const QString& line : QString(tool.readAllStandardOutput() + tool.readAllStandardError()).split('\n'))
            if (line.contains("arning") && !line.startsWith("Validate") && !line.contains(keptTag))
                said << line;
    }
    return said.join('\n');
}

/// Size, orientation, and tags that only a raw file has.
QString Description(const QString& path)
{
    return RunExifTool(path, {"-ImageSize", "-Orientation", "-DNGVersion", "-ActiveArea", "-DefaultCropSize",
                              "-SubfileType", "-PhotometricInterpretation"});
}

Pixels ReadWhole(const QString& path)
{
    Pixels image;
    const DummyAbortTester never;
    EXPECT_TRUE(CreateImageIO2ForPath(path)->ReadImageScaled(image, -1, -1, 2, &never, false).Succeeded())
        << path.toStdString();
    return image;
}

/// The largest difference of two pictures of one size in any channel of any pixel, in 8 bits.
int LargestPixelDifference(const OVImageBuffer& a, const OVImageBuffer& b)
{
    if (a.rect.Size() != b.rect.Size())
        return 256;
    const int shiftA = a.bytesPerChannel == 2 ? 8 : 0;
    const int shiftB = b.bytesPerChannel == 2 ? 8 : 0;
    int largest = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const TestRgb first = RgbAt(a, x, y);
            const TestRgb second = RgbAt(b, x, y);
            for (int channel = 0; channel < 3; ++channel)
                largest = std::max(largest, std::abs((first[channel] >> shiftA) - (second[channel] >> shiftB)));
        }
    }
    return largest;
}

class RawFileRoad : public MediaLibraryTest, public testing::WithParamInterface<RoadCase> {
protected:
    RawFileRoad()
    {
        SetRenderPipelineFactory(CreateLookPipeline);
        ConnectLibraryToFiles(ProgramLibrary());
        RegisterRawReader();
        // As the program develops.
        SetRawPipelineEnabled(true);
        QDir().mkpath(HomePath("in"));
        QDir().mkpath(HomePath("out"));
        path = WriteRoadFile(GetParam(), HomePath("in/margins.dng"));
        direct = ReadWhole(path);
    }

    // The pool serves the whole process, and takes no work once shut down: the cache's workers are only waited for.
    ~RawFileRoad() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 60'000));
    }

    QSize DirectSize() const { return {direct->Width(), direct->Height()}; }

    static Pixels Fetch(const MediaItemPtr& item, const MediaCacheJob& job)
    {
        Client client;
        client.ConnectToServer(MediaCache::Instance());
        MediaCache::Instance()->AddRequest(item, job, &client, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.result.has_value(); }, 60'000));
        return client.result.value_or(nullptr);
    }

    QString path;
    Pixels direct;
};

} // namespace

TEST_P(RawFileRoad, TheLibraryThePreviewAndTheExportHaveTheSizeOfTheDevelop)
{
    ASSERT_TRUE(direct);
    const QSize upright = GetParam().Upright();
    ASSERT_EQ(DirectSize(), upright);
    Vector2<int> reported;
    ASSERT_TRUE(CreateImageIO2ForPath(path)->ReadImageSize(reported, true).Succeeded());
    EXPECT_EQ(QSize(reported.x, reported.y), upright);

    // A folder scan reads the metadata; an import of files leaves the size to be asked for.
    ImageMediaItem parsed(path);
    ASSERT_TRUE(MetaDataIO::ParseInto(parsed));
    EXPECT_EQ(parsed.GetFilePixelSize(), upright);

    const MediaItemPtr item = Importer(ProgramLibrary()).ImportFiles({path}).added.value(0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetPixelSize(), upright);

    // Fitted into 48 x 48.
    const double scale = 48.0 / std::max(upright.width(), upright.height());
    const QSize fitted(qRound(upright.width() * scale), qRound(upright.height() * scale));
    for (const JobKind kind : {JobKind::Preview, JobKind::Thumbnail}) {
        const Pixels shown = Fetch(item, {.kind = kind, .size = {48, 48}, .render = true});
        ASSERT_TRUE(shown);
        EXPECT_EQ(QSize(shown->Width(), shown->Height()), fitted);
        EXPECT_LE(LargestDifference(QuarterMeans(*shown), QuarterMeans(*direct)), 12);
    }

    auto* ui = new SilentUi;
    Exporter exporter{std::unique_ptr<IExportUi>(ui), ProgramExportServices()};
    bool finished = false;
    QObject::connect(&exporter, &Exporter::FinishedRendering, [&](OVResult) { finished = true; });
    const QString sizeText = QString("%1 %2").arg(upright.width()).arg(upright.height());
    for (const auto& [type, name, photometric] :
         {std::tuple{FileType::Unknown, "margins-x.tiff", "2"}, {FileType::Jpeg, "margins-x.jpg", "-"}}) {
        ui->options = {.folder = HomePath("out/"), .suffix = "-x", .fileType = type};
        finished = false;
        exporter.ExportItems({item}, false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 60'000));
        EXPECT_EQ(ui->failures, QStringList());

        const QString written = HomePath(QString("out/") + name);
        const Pixels exported = ReadWhole(written);
        ASSERT_TRUE(exported);
        EXPECT_EQ(QSize(exported->Width(), exported->Height()), upright);
        EXPECT_LE(LargestDifference(QuarterMeans(InSrgb(*exported)), QuarterMeans(InSrgb(*direct))),
                  type == FileType::Jpeg ? 6 : 2);
        if (type != FileType::Jpeg) {
            EXPECT_LE(LargestPixelDifference(InSrgb(*exported), InSrgb(*direct)), 1);
        }
        EXPECT_EQ(Description(written), sizeText + "|1|-|-|-|-|" + photometric);
        EXPECT_EQ(Complaints(written), "");
    }

    // The sidecar gives the size back as the sensor lies, with the file's orientation, mirrored ones included.
    EXPECT_EQ(
        RunExifTool(path + ".xmp", {"-XMP-tiff:ImageWidth", "-XMP-tiff:ImageHeight", "-XMP-tiff:Orientation"}),
        QString("%1|%2|%3").arg(GetParam().stored.width()).arg(GetParam().stored.height()).arg(GetParam().orientation));
}

TEST_P(RawFileRoad, BulkModeWritesTheDevelopAtItsOwnSize)
{
    ASSERT_FALSE(WriteRoadFile(GetParam(), path,
                               JpegOfScene(
                                   [](int, int) {
                                       return TestRgb{120, 120, 120};
                                   },
                                   160, 120))
                     .isEmpty());
    direct = ReadWhole(path);

    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString output = HomePath("out/margins - Film__Plain.f1s.tiff");
    const Pixels written = ReadWhole(output);
    ASSERT_TRUE(written);
    EXPECT_EQ(QSize(written->Width(), written->Height()), DirectSize());
    EXPECT_LE(LargestDifference(QuarterMeans(InSrgb(*written)), QuarterMeans(InSrgb(*direct))), 2);
    EXPECT_LE(LargestPixelDifference(InSrgb(*written), InSrgb(*direct)), 1);

    // Without a sidecar the metadata comes from the file itself, whose main directory describes the preview here.
    EXPECT_EQ(Description(output), QString("%1 %2|1|-|-|-|-|2").arg(DirectSize().width()).arg(DirectSize().height()));
    EXPECT_EQ(Complaints(output), "");
}

// The cameras' rules cut 12 pixels off every side of a Canon EOS picture, and of a Nikon D3S 12 and 8 on the left and
// right and 8 at the top and bottom of the sensor.
INSTANTIATE_TEST_SUITE_P(Orientations, RawFileRoad,
                         testing::Values(RoadCase{1}, RoadCase{6}, RoadCase{7},
                                         RoadCase{
                                             1, "Canon", "Canon EOS 5D Mark III", "Canon EOS 5D Mark III", {72, 40}},
                                         RoadCase{6, "NIKON CORPORATION", "NIKON D3S", "Nikon D3S", {72, 48}}));

namespace {

/// Where the pixel (x, y) of a picture shown by Exif `orientation` lies in the picture as stored, of `stored` size.
Vector2<int> StoredPosition(int orientation, Vector2<int> stored, int x, int y)
{
    const int right = stored.x - 1;
    const int bottom = stored.y - 1;
    switch (orientation) {
    case 2:
        return {right - x, y};
    case 3:
        return {right - x, bottom - y};
    case 4:
        return {x, bottom - y};
    case 5:
        return {y, x};
    case 6:
        return {y, bottom - x};
    case 7:
        return {right - y, bottom - x};
    case 8:
        return {right - y, x};
    default:
        return {x, y};
    }
}

/// `stored` as it is shown by Exif `orientation`.
OVImageBuffer Shown(const OVImageBuffer& stored, int orientation)
{
    const Vector2<int> size = stored.rect.Size();
    OVImageBuffer shown(stored.organization, {{0, 0}, orientation >= 5 ? Vector2<int>(size.y, size.x) : size},
                        stored.bytesPerChannel);
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const Vector2<int> from = StoredPosition(orientation, size, x, y);
            std::memcpy(shown.At<unsigned char>(x, y), stored.At<unsigned char>(from.x, from.y), stored.bytesPerPixel);
        }
    }
    return shown;
}

/// The raw file at path gives no size, and no picture either whole or small, also where a preview may stand in.
void ExpectNoSizeAndNoPicture(const QString& path, bool previewAllowed)
{
    const DummyAbortTester never;
    Vector2<int> size;
    EXPECT_FALSE(CreateImageIO2ForPath(path)->ReadImageSize(size, true).Succeeded());
    for (const Vector2<int> requested : {Vector2<int>(-1, -1), Vector2<int>(48, 32)}) {
        Pixels image;
        EXPECT_EQ(CreateImageIO2ForPath(path)
                      ->ReadImageScaled(image, requested.x, requested.y, 2, &never, previewAllowed)
                      .code,
                  ImageResultCode::Failure);
    }
}

/// A bulk run over the folder "in" refuses the damaged raw file at path by name and exports nothing.
void ExpectABulkRunToRefuseAsDamaged(const QString& path)
{
    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));
    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, QString("Cannot read %1: the file is damaged.\n").arg(path));
    EXPECT_TRUE(QDir(HomePath("out")).isEmpty());
}

class RawOrientations : public MediaLibraryTest {
protected:
    RawOrientations()
    {
        ConnectLibraryToFiles(ProgramLibrary());
        RegisterRawReader();
    }
};

} // namespace

TEST_F(RawOrientations, BulkModeShowsEachTurnedOrMirroredFileAsItsOrientationSays)
{
    // One sensor picture, told by the field's own tool to stand in each of the eight ways.
    QDir().mkpath(HomePath("in"));
    const QString upright = WithMargins(1).Write(HomePath("in/o1.dng"));
    ASSERT_FALSE(upright.isEmpty());
    for (int orientation = 2; orientation <= 8; ++orientation) {
        const QString path = HomePath(QString("in/o%1.dng").arg(orientation));
        ASSERT_TRUE(QFile::copy(upright, path));
        RunExifTool(path, {QString("-IFD0:Orientation=%1").arg(orientation)});
        ASSERT_EQ(RunExifTool(path, {"-Orientation"}), QString::number(orientation));
    }
    ASSERT_TRUE(SavePlainPreset(HomePath("presets/Plain.f1s")));

    const ProgramRun run = RunProgram(BuildPath("bin/velumine"), {"-bulk=in:presets:out"});
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const auto written = [](int orientation) {
        return ReadWhole(HomePath(QString("out/o%1 - Film__Plain.f1s.tiff").arg(orientation)));
    };
    const Pixels reference = written(1);
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->rect.Size(), Vector2<int>(96, 64));

    for (int orientation = 2; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const Pixels image = written(orientation);
        ASSERT_TRUE(image);
        const OVImageBuffer expected = Shown(*reference, orientation);
        ASSERT_EQ(image->rect, expected.rect);
        EXPECT_LE(LargestDifference(QuarterMeans(*image), QuarterMeans(expected)), 2);

        // The library, which knows turns only, has the same size for the file.
        ImageMediaItem parsed(HomePath(QString("in/o%1.dng").arg(orientation)));
        ASSERT_TRUE(MetaDataIO::ParseInto(parsed));
        EXPECT_EQ(parsed.GetFilePixelSize(), QSize(expected.Width(), expected.Height()));
    }
}

TEST_F(RawOrientations, AFileCutShortFailsAsDamagedOnEveryRoad)
{
    SetRenderPipelineFactory(CreateLookPipeline);
    SetRawPipelineEnabled(true);
    // Of the six tiles of the sensor's samples, which come last, the last two are missing: LibRaw reads the others
    // without complaint.
    const QString whole =
        TestDng{.tileSize = 32, .scene = Quarters, .make = "Canon", .model = "Canon EOS 5D Mark III"}.Write(
            HomePath("whole.dng"));
    const int cut = RunExifTool(whole, {"-TileOffsets"}).split(' ').value(4).toInt();
    ASSERT_GT(cut, 0);
    const QString path = WriteFile(HomePath("in/cut.dng"), ReadFile(whole).left(cut));

    // Whole, the tiles hold what a file of one strip holds.
    const Pixels tiled = ReadWhole(whole);
    const Pixels plain = ReadWhole(
        TestDng{.scene = Quarters, .make = "Canon", .model = "Canon EOS 5D Mark III"}.Write(HomePath("plain.dng")));
    ASSERT_TRUE(tiled && plain);
    EXPECT_EQ(LargestPixelDifference(*tiled, *plain), 0);

    ExpectNoSizeAndNoPicture(path, true);

    // The browser's thumbnail and the preview.
    const auto item = std::make_shared<ImageMediaItem>(path);
    ASSERT_TRUE(MetaDataIO::ParseInto(*item));
    DBManager::Instance()->AddItem(item);
    for (const JobKind kind : {JobKind::Thumbnail, JobKind::Preview}) {
        Client client;
        client.ConnectToServer(MediaCache::Instance());
        MediaCache::Instance()->AddRequest(item, {.kind = kind, .size = {48, 48}, .render = true}, &client, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.result.has_value(); }, 60'000));
        EXPECT_EQ(*client.result, nullptr);
    }
    EXPECT_EQ(item->GetLoadState(), LoadState::Corrupt);
    EXPECT_EQ(item->GetStatusMessage(), "cut.dng is corrupt.");
    EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 60'000));

    ExpectABulkRunToRefuseAsDamaged(path);
}

TEST_F(RawOrientations, AFloatingPointSensorFailsWhereItsSamplesAreNeededAndShowsItsPreviewElsewhere)
{
    SetRenderPipelineFactory(CreateLookPipeline);
    SetRawPipelineEnabled(true);
    // LibRaw reads no floating-point samples (an uncompressed file of them does not even open): such a file fails
    // wherever its samples are needed, the fallback develop too, and once a read has failed the library holds it for
    // damaged. Until then, its camera's preview serves a thumbnail or preview no larger than itself.
    const QString path = WriteFile(
        HomePath("in/float.dng"),
        TestDng{.width = 320, .height = 240, .floatingPoint = true, .previewJpeg = JpegOfScene(Quarters, 320, 240)}
            .Bytes());
    ASSERT_FALSE(path.isEmpty());
    ExpectNoSizeAndNoPicture(path, false);
    const DummyAbortTester never;
    Pixels preview;
    EXPECT_EQ(CreateImageIO2ForPath(path)->ReadImageScaled(preview, 48, 32, 2, &never, true),
              ReadImageResult::Success(ReadSuccessInfo::EmbeddedPreview));

    const auto item = std::make_shared<ImageMediaItem>(path);
    ASSERT_TRUE(MetaDataIO::ParseInto(*item));
    DBManager::Instance()->AddItem(item);
    for (const auto& [kind, side] :
         {std::pair{JobKind::Thumbnail, 48}, {JobKind::Preview, 48}, {JobKind::Preview, 2000}}) {
        Client client;
        client.ConnectToServer(MediaCache::Instance());
        MediaCache::Instance()->AddRequest(item, {.kind = kind, .size = {side, side}, .render = true}, &client, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.result.has_value(); }, 60'000));
        EXPECT_EQ(*client.result != nullptr, side < 320) << int(kind) << ", " << side;
    }
    EXPECT_EQ(item->GetLoadState(), LoadState::Corrupt);
    EXPECT_EQ(item->GetStatusMessage(), "float.dng is corrupt.");
    EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 60'000));

    ExpectABulkRunToRefuseAsDamaged(path);
}
