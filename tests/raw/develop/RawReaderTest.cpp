/*
 * Writes small DNG files, reads them back through the registered raw reader and checks which way
 * the picture was made, how it lies and what it holds. The fixture registers a reader whose
 * library facts come from a member, so a test can change them between reads or register the
 * program's own library instead. Most tests go through `Read`, which leaves the reader and the
 * image in the fixture for further checks. Later tests compare a develop in bands with one in a
 * single piece, and feed in damaged or cancelled reads.
 */
#include "raw/develop/RawReader.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/render/InputBandConverter.h"
#include "FrameworkLib/render/InputRenderPipeline.h"
#include "look/filter/VelumineFilter.h"
#include "ovlib/color/OutputProfiles.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "raw/fixtures/TestDng.h"
#include "support/Files.h"
#include "support/ProgramServices.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class RawReader : public testing::Test {
protected:
    RawReader()
    {
        RegisterImageBrowserFields(MetaDataFieldRegistry::Instance());
        SetRawPipelineEnabled(true);
        // The lookup returns `facts` as they stand at the time of each read; left empty, they tell
        // the reader nothing about the file.
        RegisterRawReader([this](const QString&) { return facts; });
    }

    // Every call overwrites the same file and makes a new reader for it. The image is dropped
    // first, so that a null image after a failed read means that this read gave none. A size of -1
    // x -1 asks for the whole picture.
    ReadImageResult Read(const QByteArray& bytes, Vector2<int> size = {-1, -1}, bool allowPreview = false)
    {
        image.reset();
        reader = CreateImageIO2ForPath(WriteFile(HomePath("shot.dng"), bytes));
        return reader->ReadImageScaled(image, size.x, size.y, 2, &delegate, allowPreview);
    }

    std::optional<RawLibraryFacts> facts;
    ProgressAbortDelegate delegate;
    std::shared_ptr<ImageIO2> reader;
    std::shared_ptr<OVImageBuffer> image;
};

TestRgb RedTopLeft(int x, int y)
{
    return x < 32 && y < 32 ? TestRgb{250, 0, 0} : TestRgb{0, 0, 250};
}

TEST_F(RawReader, ChoosesTheRoadByTheRequestedSize)
{
    const QByteArray bayer = TestDng{.width = 1920, .height = 960}.Bytes();
    const QByteArray xTrans =
        TestDng{.width = 3660, .height = 300, .pattern = XTransTestPattern(), .make = "Fujifilm", .model = "X-Test"}
            .Bytes();
    const QByteArray small = TestDng{}.Bytes();
    const struct {
        const QByteArray& file;
        Vector2<int> request;
        int width;
        bool reduced;
    } cases[] = {
        {bayer, {-1, -1}, 1920, false}, {bayer, {1000, 500}, 1920, false}, {bayer, {640, 320}, 960, true},
        {bayer, {500, 400}, 240, true}, {xTrans, {732, 60}, 3660, false},  {xTrans, {610, 50}, 915, true},
        {small, {48, 32}, 96, true},
    };
    for (const auto& c : cases) {
        // The success info tells the two roads apart where the width can't: the small file is 96
        // wide either way. For the Bayer file, 1000 columns are more than half of 1920 and need
        // the full develop, while 640 can be served by the 960 of a reduced one.
        EXPECT_EQ(Read(c.file, c.request),
                  ReadImageResult::Success(c.reduced ? ReadSuccessInfo::DecodedImage : ReadSuccessInfo::None));
        EXPECT_EQ(image->Width(), c.width);
        EXPECT_EQ(image->maxValue, kRawMax);
        EXPECT_EQ(image->organization.iccProfile, OutputProfiles::ProfileFor(ColorSpaceId::SRGB));
    }
}

TEST_F(RawReader, ServesTheEmbeddedPreviewUpright)
{
    TestDng dng{.previewJpeg = JpegOfScene(RedTopLeft, 180, 120)};
    // Where the red corner of the 180 x 120 preview must end up for each EXIF orientation. From 5
    // on the sides are swapped: 6 turns clockwise, so the top left goes to the top right of a 120
    // x 180 picture, at (115, 5).
    const std::pair<int, Vector2<int>> redCorners[] = {{1, {5, 5}}, {2, {175, 5}}, {3, {175, 115}}, {4, {5, 115}},
                                                       {5, {5, 5}}, {6, {115, 5}}, {7, {115, 175}}, {8, {5, 175}}};
    for (const auto& [orientation, corner] : redCorners) {
        dng.orientation = orientation;
        ASSERT_EQ(Read(dng.Bytes(), {-1, -1}, true), ReadImageResult::Success(ReadSuccessInfo::EmbeddedPreview));
        EXPECT_TRUE(image->isThumbnail);
        ASSERT_TRUE(image->rect.Contains(corner.x, corner.y));
        EXPECT_GT(RgbAt(*image, corner.x, corner.y)[0], 200) << orientation;
    }

    dng = {.make = "Leica", .model = "M9", .previewJpeg = dng.previewJpeg};
    Read(dng.Bytes(), {-1, -1}, true);
    EXPECT_EQ(image->rect, IntRect(0, 0, 180, 106));

    // A preview that has lost its last quarter is not served; the raw data are developed instead,
    // so the read still succeeds, but not as a thumbnail.
    dng.previewJpeg.chop(dng.previewJpeg.size() / 4);
    EXPECT_EQ(Read(dng.Bytes(), {-1, -1}, true), ReadImageResult::Success());
    EXPECT_FALSE(image->isThumbnail);
}

TEST_F(RawReader, DecodesTheEmbeddedPreviewAtTheRequestAndTurnsItAfterwards)
{
    // A landscape preview for a portrait request: decoded to cover 100 x 400 as it lies (six eighths), then turned.
    const TestDng dng{.previewJpeg = JpegOfScene(RedTopLeft, 800, 600)};
    // The JPEG is decoded in eighths, and the first that covers the request is taken before any
    // turn. For 100 x 400, five eighths give a height of 375, too low, and six give 600 x 450,
    // which turned is 450 x 600. For 500 x 600 only the full 800 x 600 is high enough.
    const std::pair<Vector2<int>, IntRect> cases[] = {
        {{100, 400}, {0, 0, 450, 600}},
        {{400, 100}, {0, 0, 400, 300}},
        {{500, 600}, {0, 0, 600, 800}},
    };
    for (const auto& [request, expected] : cases) {
        ASSERT_EQ(Read(dng.Bytes(), request, true), ReadImageResult::Success(ReadSuccessInfo::EmbeddedPreview));
        EXPECT_EQ(image->rect, expected) << request.x << " x " << request.y;
    }
}

TEST_F(RawReader, TheLibrarysShapeGoesBeforeTheRequests)
{
    const QByteArray landscape = TestDng{}.Bytes();
    Read(landscape, {700, 900});
    EXPECT_EQ(image->rect, IntRect(0, 0, 64, 96));

    // The library knows the picture as landscape, so the same portrait request no longer turns it.
    facts = RawLibraryFacts{{96, 64}, 1, {}};
    Read(landscape, {700, 900});
    EXPECT_EQ(image->rect, IntRect(0, 0, 96, 64));

    // With no size known, the library's orientation decides alone: 6 swaps 96 x 64 to 64 x 96.
    facts = RawLibraryFacts{{-1, -1}, 6, {}};
    Vector2<int> size;
    EXPECT_TRUE(CreateImageIO2ForPath(HomePath("shot.dng"))->ReadImageSize(size, true).Succeeded());
    EXPECT_EQ(size, Vector2<int>(64, 96));
}

TEST_F(RawReader, TheLibraryMayAskForASizeThatItsOwnOrientationDecides)
{
    RegisterRawReader(RawFactsFromLibrary(ProgramLibrary()));
    ImageMediaItem::SetFileSizeReader([](const QString& path) {
        Vector2<int> size;
        CreateImageIO2ForPath(path)->ReadImageSize(size, true);
        return QSize(size.x, size.y);
    });
    // Asking this item for its size runs the size reader, whose reader in turn asks the library
    // about the same item. That inner question comes while the size is still unknown, so it has to
    // be answered from orientation 8 without asking for the size again.
    const auto item = std::make_shared<ImageMediaItem>(TestDng{}.Write(HomePath("listed.dng")));
    item->SetValue(Field::Orientation, 8);
    DBManager::Instance()->AddItem(item);
    EXPECT_EQ(item->GetFilePixelSize(), QSize(64, 96));
}

TEST_F(RawReader, ACropToPortraitTurnsNothing)
{
    RegisterRawReader(RawFactsFromLibrary(ProgramLibrary()));
    // As the look registers them, so that an item crops its size by them.
    SetFilterFactory(CreateFilter);
    const OwnedGeneralFilter facade = MakeGeneralFilter();
    const auto item = std::make_shared<ImageMediaItem>(TestDng{.scene = RedTopLeft}.Write(HomePath("cropped.dng")));
    item->SetFilePixelSize({96, 64});
    MediaParams cropped;
    // The crop keeps 0.3 to 0.7 of the width, about 38 of 96 columns at the full height of 64, so
    // the item counts as portrait while its file stays landscape. The reader must go by the file.
    cropped.SetValue(Key::CropAndRotation, CropAndRotationParameters{0, 0.3F, 0, 0.7F, 1, true}.toString(false));
    cropped.SetValue(Key::EnableCropAndRotate, true);
    item->SetRenderParams(cropped, false);
    DBManager::Instance()->AddItem(item);
    ASSERT_LT(item->GetPixelSize().width(), item->GetPixelSize().height());

    for (const Vector2<int> request : {Vector2<int>(-1, -1), {24, 32}}) {
        reader = CreateImageIO2ForPath(HomePath("cropped.dng"));
        ASSERT_TRUE(reader->ReadImageScaled(image, request.x, request.y, 2, &delegate, false).Succeeded());
        EXPECT_GT(image->Width(), image->Height());
        // A half turn would pass the check of the shape, but not this one.
        EXPECT_GT(RgbAt(*image, 2, 2)[0], RgbAt(*image, 2, 2)[2]) << "the red corner is top left";
    }
}

TEST_F(RawReader, LeavesMonochromeSensorsToLibRaw)
{
    ASSERT_EQ(Read(TestDng{.layout = TestDng::Layout::Monochrome}.Bytes()),
              ReadImageResult::Success(ReadSuccessInfo::DecodedImage));
    const auto [red, green, blue] = RgbAt(*image, 40, 30);
    EXPECT_NEAR(red, 30290, 300); // 12000 of 65535, at gamma 2.2.
    EXPECT_EQ(green, red);
    EXPECT_EQ(blue, red);
}

TEST_F(RawReader, AFullDevelopHandedOverInPartsGivesTheWorkingImageOfTheWholeOne)
{
    // Turned and mirrored tiles go to their places, on an X-Trans sensor too, which tiles as the whole develop does;
    // LibRaw's develop keeps the picture whole.
    const TestScene scene = [](int x, int y) {
        // Within these sizes no two columns share a red value and no two rows a green one, so a
        // tile put in the wrong place shows.
        return TestRgb{x * 331 % 60000, y * 577 % 60000, (x + y) * 89 % 60000};
    };
    const struct {
        TestDng dng;
        bool inParts;
    } cases[] = {
        {{.width = 700, .height = 450, .scene = scene}, true},
        // Upright strips are converted where they lie in their tiles: odd sizes end in short strips, and the margins
        // move the kept part away from the sensor's corner.
        {{.width = 701, .height = 451, .margins = {12, 6}, .scene = scene}, true},
        {{.width = 700, .height = 450, .scene = scene, .orientation = 6}, true},
        {{.width = 700, .height = 450, .scene = scene, .orientation = 7}, true},
        {{.width = 720, .height = 450, .pattern = XTransTestPattern(), .scene = scene, .orientation = 3}, true},
        {{.layout = TestDng::Layout::Monochrome}, false},
    };
    MediaParams params;
    params.SetValue(Key::ProcessVersion, 201412);
    for (const auto& [dng, inParts] : cases) {
        ASSERT_TRUE(Read(dng.Bytes()).Succeeded());
        const auto whole = RenderInputImage(image, image->rect, image->rect, image->rect, params, 3, nullptr);
        ASSERT_TRUE(whole);

        // The converter needs the developed picture's rectangle, so the whole read has to come
        // first; it also leaves the reader that is used again below.
        InputBandConverter converter(image->rect, params);
        std::shared_ptr<OVImageBuffer> left;
        ASSERT_TRUE(reader->ReadImageInBands(left, converter, 2, &delegate).Succeeded());
        // A picture handed over in parts leaves no image behind. One that the reader keeps whole
        // comes back in `left`, and the converter has then accepted nothing.
        EXPECT_EQ(left == nullptr, inParts) << dng.orientation;
        EXPECT_EQ(converter.Accepted(), inParts);
        if (!inParts)
            continue;
        EXPECT_EQ(converter.SourceMaxValue(), kRawMax);
        const auto parts = converter.Finish();
        ASSERT_EQ(parts->rect, whole->rect);
        for (int y = 0; y < whole->Height(); ++y) {
            ASSERT_TRUE(std::ranges::equal(parts->Row<std::uint16_t>(y), whole->Row<std::uint16_t>(y)))
                << dng.orientation << " row " << y;
        }
    }
}

TEST_F(RawReader, ReportsFailureAndCancellation)
{
    const QByteArray sound = TestDng{}.Bytes();
    // Turns the pattern's size, two little-endian 16-bit numbers, from 6 x 6 into 6 x 7. The
    // length 4 is given because the text holds zero bytes, at which it would otherwise end.
    const QByteArray sixBySeven =
        TestDng{.pattern = XTransTestPattern()}.Bytes().replace(QByteArray("\6\0\6\0", 4), QByteArray("\6\0\7\0", 4));
    // In turn: a pattern of the wrong size, an empty file, one that is no image, a cut in the
    // header, a cut in the pixel data, and a white level equal to the black one, which leaves no
    // range to scale.
    for (const QByteArray& bytes :
         {sixBySeven, QByteArray(), QByteArray(5000, 'x'), sound.left(300), sound.left(sound.size() / 2),
          TestDng{.blackLevel = 5000, .whiteLevel = 5000}.Bytes()}) {
        EXPECT_EQ(Read(bytes).code, ImageResultCode::Failure) << bytes.size();
        EXPECT_FALSE(image);
    }
    EXPECT_EQ(Read(sound.left(sound.size() / 2), {40, 30}).code, ImageResultCode::Failure);

    // Comes last, because every read of the test shares this delegate.
    delegate.Abort();
    EXPECT_EQ(Read(sound).code, ImageResultCode::Aborted);
    EXPECT_EQ(Read(sound, {40, 30}).code, ImageResultCode::Aborted);
}

TEST_F(RawReader, SurvivesDamagedHeaders)
{
    // Damage falls within this many first bytes, so each file must be at least as long.
    constexpr int kHeaderBytes = 520;
    const QByteArray files[] = {TestDng{.margins = {4, 2}, .make = "Canon", .model = "EOS M"}.Bytes(),
                                TestDng{.pattern = XTransTestPattern(), .orientation = 6}.Bytes(),
                                TestDng{.margins = {4, 2}, .layout = TestDng::Layout::Linear}.Bytes()};
    // A fixed seed gives the same damage on every run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = files[round % std::size(files)];
        // The first fault may be any byte value, the other two only 0 to 7. The bytes are a fresh
        // copy in each round, so faults never add up beyond three.
        for (int damage = 0; damage < 3; ++damage)
            bytes[static_cast<int>(random() % kHeaderBytes)] = static_cast<char>(random() % (damage == 0 ? 256 : 8));
        const bool succeeded = Read(bytes, round % 2 ? Vector2<int>(-1, -1) : Vector2<int>(40, 30)).Succeeded();
        // Either outcome is allowed, but success and a picture that isn't empty must go together.
        EXPECT_EQ(succeeded, image && !image->rect.IsEmpty());
    }
}

} // namespace
