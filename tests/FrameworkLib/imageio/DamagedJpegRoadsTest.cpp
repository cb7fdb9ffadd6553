/*
 * Takes damaged JPEGs through import and the media cache and checks what the library then shows
 * and records about them. The fixture connects the library to its files and sets the render
 * pipeline before each test body runs. A test imports a file, hands the resulting item to Fetch,
 * which waits for one cache request, and looks at the item's load state only after that. Where
 * pixels matter, MeanOf reduces the delivered picture to channel means over a band of rows.
 */
#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/imageio/ImageBufferToQImage.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/MediaLibraryTest.h"
#include "support/OddJpegs.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramServices.h"

#include <QProcess>
#include <QTest>

namespace {

using Pixels = std::shared_ptr<OVImageBuffer>;

struct Client : RequestClient {
    void OnRequestDone(const Pixels& image, const QVariant&) override
    {
        // The result is stored before the flag is raised, because Fetch stops waiting on the flag
        // and then takes the result.
        result = image;
        done = true;
    }
    Pixels result;
    bool done = false;
};

class DamagedJpegRoads : public MediaLibraryTest {
protected:
    DamagedJpegRoads()
    {
        ConnectLibraryToFiles(ProgramLibrary());
        SetRenderPipelineFactory(CreateLookPipeline);
    }

    /// What the media cache makes of the item for a view of that kind, fitted into a square.
    static Pixels Fetch(const MediaItemPtr& item, JobKind kind, int side)
    {
        Client client;
        client.ConnectToServer(MediaCache::Instance());
        MediaCache::Instance()->AddRequest(item, {.kind = kind, .size = {side, side}, .render = true}, &client, 0);
        // Waiting runs the event loop, so an answer delivered through it can arrive. After 60
        // seconds the check fails and the result is still null, hence a caller that needs the
        // pixels asserts on it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.done; }, 60'000));
        return client.result;
    }

    /// The mean of each channel over the rows from `top` to `bottom`, in eighths of the picture's height.
    static std::array<double, 3> MeanOf(const OVImageBuffer& image, int top, int bottom)
    {
        std::array<double, 3> sums{};
        // In a picture of 808 rows, 0 to 1 covers rows 0 to 100 and 6 to 8 covers rows 606 to 807.
        // Below 8 rows an eighth can be empty, and the division further down needs at least one
        // row.
        const int first = image.Height() * top / 8, last = image.Height() * bottom / 8;
        for (int y = first; y < last; ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                for (int c = 0; c < 3; ++c)
                    sums[c] += image.At<std::uint8_t>(x, y)[c];
            }
        }
        for (double& sum : sums)
            sum /= double(last - first) * image.Width();
        return sums;
    }
};

} // namespace

TEST_F(DamagedJpegRoads, ACutPhotographShowsInTheLibraryWithItsRowsAndGreyBelow)
{
    // Red above, blue below, as a camera wrote it; then cut off two thirds of the way down its coded pixels.
    QImage scene(3484, 2347, QImage::Format_RGB888);
    scene.fill(qRgb(200, 40, 40));
    // The lower half gets zero in all three channels, far from the 128 expected where pixels are
    // missing, so the two cannot be confused.
    for (int y = scene.height() / 2; y < scene.height(); ++y)
        std::fill_n(reinterpret_cast<uchar*>(scene.scanLine(y)), 3 * scene.width(), uchar(0));
    ASSERT_TRUE(scene.save(HomePath("scene.ppm")));
    ASSERT_EQ(QProcess::execute("cjpeg", {"-outfile", HomePath("whole.jpg"), HomePath("scene.ppm")}), 0);
    const QByteArray whole = ReadFile(HomePath("whole.jpg"));
    // The first third of the bytes stays, headers included. The top eighth that is checked lies
    // within it, the bottom quarter beyond it.
    const QString cut = WriteFile(HomePath("in/cut.jpg"), whole.left(whole.size() / 3));

    const MediaList items = Importer(ProgramLibrary()).ImportFiles({cut}).added;
    ASSERT_EQ(items.size(), 1);
    const MediaItemPtr& item = items.front();
    EXPECT_EQ(item->GetPixelSize(), QSize(3484, 2347));
    for (const auto& [kind, side] : {std::pair{JobKind::Thumbnail, 256}, {JobKind::FitPreview, 1200}}) {
        const Pixels shown = Fetch(item, kind, side);
        ASSERT_TRUE(shown) << int(kind);
        ASSERT_EQ(shown->bytesPerChannel, 1);
        // The picture is wider than high, so the square limits its width: 1200 columns go with
        // about 808 rows.
        EXPECT_EQ(shown->Width(), side) << int(kind);
        // The top as it was; the part that the file no longer holds is grey, not the blue that it was.
        const auto top = MeanOf(*shown, 0, 1), bottom = MeanOf(*shown, 6, 8);
        EXPECT_NEAR(top[0], 200, 6) << int(kind);
        EXPECT_NEAR(top[2], 40, 6) << int(kind);
        for (const double mean : bottom)
            EXPECT_NEAR(mean, 128, 3) << int(kind);
    }
    // A file cut short still counts as loaded and is not refused; EndsEarly is what sets it apart
    // from a whole one.
    EXPECT_EQ(item->GetLoadState(), LoadState::Loaded);
    EXPECT_EQ(item->GetRefusedKind(), QString());
    EXPECT_TRUE(item->EndsEarly());
}

TEST_F(DamagedJpegRoads, AHugeHeaderWithoutItsPixelsIsCorruptAndKeepsWhyForItsExport)
{
    const QByteArray small = ReadFile(WritePhotograph("small.jpg", {512, 512}));
    // The claimed 65000 x 65000 are 4225 megapixels, over ten times the 400 of the message
    // expected below.
    const QString huge = WriteFile(HomePath("in/huge.jpg"), ClaimingSize(small, 65000, 65000));
    const MediaList items = Importer(ProgramLibrary()).ImportFiles({huge}).added;
    ASSERT_EQ(items.size(), 1);
    const MediaItemPtr& item = items.front();
    EXPECT_EQ(item->GetPixelSize(), QSize(65000, 65000));

    // The picture is not looked at; the request is made for the state and messages it leaves on
    // the item.
    Fetch(item, JobKind::FitPreview, 1200);
    EXPECT_EQ(item->GetLoadState(), LoadState::Corrupt);
    EXPECT_EQ(item->GetStatusMessage(), "huge.jpg is corrupt.");
    EXPECT_EQ(item->GetRefusedKind(), "damaged files of more than 400 megapixels");
}
