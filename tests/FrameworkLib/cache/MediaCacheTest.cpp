/*
 * Checks the job queue and the image store on their own, with small budgets in bytes, and then the
 * whole media cache with real files. The cache tests add an item to the library, send a request
 * and run the event loop until the client has its answer. They share one cache instance for the
 * process, so a test that swaps the preset loader or a file reader puts it back at the end. Where
 * a test must show that something came from memory, it moves the file away, compares pointers or
 * compares pixels byte by byte.
 */
#include "FrameworkLib/cache/MediaCache.h"

#include "FrameworkLib/cache/FailurePlaceholder.h"
#include "FrameworkLib/cache/ImageStore.h"
#include "FrameworkLib/cache/JobQueue.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/MediaLibraryTest.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramServices.h"

#include <QTest>
#include <utility>

namespace {

using Pixels = std::shared_ptr<OVImageBuffer>;

// Keeps each answer under its tag. A null image is stored too, so an entry holding null means
// "done without an image", and a missing entry means that nothing was delivered.
struct Client : RequestClient {
    void OnRequestDone(const Pixels& image, const QVariant& tag) override { results[tag.toInt()] = image; }
    std::map<int, Pixels> results;
};

class Cache : public MediaLibraryTest {
protected:
    Cache()
    {
        // The cache needs both before the first request: the library's connection to the files,
        // and the pipeline that renders the looks.
        ConnectLibraryToFiles(ProgramLibrary());
        SetRenderPipelineFactory(CreateLookPipeline);
    }

    static MediaItemPtr Add(const QString& path)
    {
        const auto item = std::make_shared<ImageMediaItem>(path);
        DBManager::Instance()->AddItem(item);
        return item;
    }

    // Waits up to a minute while the event loop runs, since the answer comes through it. Null
    // means that the job gave no image; a timeout also returns null but fails the test as well.
    Pixels Fetch(const MediaItemPtr& item, const MediaCacheJob& job)
    {
        Client client;
        client.ConnectToServer(&cache);
        cache.AddRequest(item, job, &client, 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !client.results.empty(); }, 60'000));
        return client.results[0];
    }

    static MediaCacheJob Fit(JobKind kind, int side) { return {.kind = kind, .size = {side, side}, .render = true}; }
    // For images of 8 bits with at least three channels. The coordinates are those of the image's
    // rect, not offsets into it: in a region that starts at x = 10, the first column is 10.
    static QRgb At(const Pixels& image, int x, int y)
    {
        const auto* samples = image->At<std::uint8_t>(x, y);
        return qRgb(samples[0], samples[1], samples[2]);
    }

    MediaCache& cache = *MediaCache::Instance();
};

// One row of 8-bit grey, so that the count of pixels is the count of bytes that the budgets below
// are checked against.
CachedImage OfBytes(int count)
{
    return {std::make_shared<OVImageBuffer>(PixelOrganization::Gray(), IntRect(0, 0, count, 1), 1)};
}

} // namespace

TEST(JobQueue, UrgentJobsGoAheadWithoutStarvingTheOthers)
{
    JobQueue queue;
    int tag = 0;
    // The tags follow the list: exports 1 and 2, thumbnail 3, navigator 4, preview 5, preset
    // thumbnail 6.
    for (const JobKind kind : {JobKind::Export, JobKind::Export, JobKind::Thumbnail, JobKind::Navigator,
                               JobKind::Preview, JobKind::PresetThumbnail})
        queue.Add(std::make_shared<MediaCacheJobEntry>(nullptr, MediaCacheJob{kind}, ++tag, nullptr, nullptr));

    // Nothing starts beside a preview, nor a second export.
    QString order;
    while (!queue.waiting.isEmpty()) {
        while (const auto entry = queue.StartNext())
            order += entry->tag.toString();
        // Stands for one job finishing; each bar in the string closes a round.
        queue.running.removeLast();
        order += '|';
        // After two rounds all running jobs count as finished, which lets the remaining ones
        // start.
        if (order.count('|') == 2)
            queue.running.clear();
    }
    // The navigator, the first export and the preview start in round one. With one job gone
    // nothing else may start, hence the empty round. Once the list is cleared, export 2 comes
    // first, then 6 and 3, so the older export is not left behind.
    EXPECT_EQ(order, "415||263|");
}

TEST(ImageStore, StaysWithinItsBudgetAndRefusesStaleLoads)
{
    // The first number of each pair is the limit, the second the size that a prune brings the
    // table down to.
    ImageStore store({.resized = {400, 150}, .source = {252, 100}});
    int overBudget = 0;
    const auto tell = [&] { ++overBudget; };
    // Four times 100 bytes reaches the limit of 400 without passing it, so the callback stays
    // silent.
    for (uint id = 1; id <= 4; ++id)
        store.StoreResized(store.TicketFor(id), {}, OfBytes(100), tell);
    EXPECT_EQ(store.TotalBytes(), 400u);
    EXPECT_EQ(overBudget, 0);
    // Looking an image up counts as using it: item 1 was stored first but is now the most recent.
    store.FindResized(store.TicketFor(1), {});

    // The store only tells; the pruner drops the three items used least recently, which is enough.
    store.StoreResized(store.TicketFor(1), {0, 0, 1, 1}, OfBytes(4), tell);
    // 400 + 4 = 404 passes the limit. Storing reports that once and keeps everything; only the
    // prune removes items 2, 3 and 4, which leaves the 100 + 4 bytes of item 1.
    EXPECT_EQ(overBudget, 1);
    EXPECT_EQ(store.TotalBytes(), 404u);
    store.PruneResized();
    EXPECT_EQ(store.TotalBytes(), 104u);
    EXPECT_TRUE(store.FindResized(store.TicketFor(1), {}));
    store.PruneResized();
    EXPECT_EQ(store.TotalBytes(), 104u) << "a cache within its budget is left alone";

    // The ticket is taken before the item is invalidated, like that of a load still under way.
    // Storing with it must have no effect, or an outdated picture would come back.
    const ImageStore::Ticket begun = store.TicketFor(1);
    store.InvalidateItem(1);
    store.StoreSource(begun, OfBytes(100), true);
    EXPECT_EQ(store.TotalBytes(), 0u);

    // The third source would make 300 bytes, above 252. This table prunes itself while storing,
    // down to 100, so only the newest remains.
    for (uint id = 1; id <= 3; ++id)
        store.StoreSource(store.TicketFor(id), OfBytes(100), true);
    EXPECT_TRUE(store.FindSource(store.TicketFor(3)) && !store.FindSource(store.TicketFor(2)));

    // A full table takes a source only when it must.
    store.StoreSource(store.TicketFor(4), OfBytes(152), true);
    // 100 + 152 fills the table exactly to its limit, which is still allowed.
    EXPECT_EQ(store.TotalBytes(), 252u);
    // One more byte would make 253. With false the source is turned away; with true, below, older
    // ones make room for it.
    store.StoreSource(store.TicketFor(5), OfBytes(1), false);
    EXPECT_FALSE(store.FindSource(store.TicketFor(5)));
    store.StoreSource(store.TicketFor(5), OfBytes(1), true);
    EXPECT_TRUE(store.FindSource(store.TicketFor(5)));
}

TEST(ImageStore, APruneOfFewItemsDropsSingleImagesOldestFirst)
{
    ImageStore store({.resized = {400, 150}});
    // Three items, so that none goes whole: the oldest images go until the table is within its pruned size.
    for (int side = 1; side <= 3; ++side) {
        // Each round adds one image to every item, so the images of one age are spread over all
        // three items.
        for (uint id = 1; id <= 3; ++id)
            store.StoreResized(store.TicketFor(id), {0, 0, side, 1}, OfBytes(48));
    }
    EXPECT_EQ(store.TotalBytes(), 432u);
    store.PruneResized();
    // 9 images of 48 bytes are 432. Three of them, 144 bytes, fit the pruned size of 150, while
    // four would be 192; so six go, and each item keeps its newest.
    EXPECT_EQ(store.TotalBytes(), 144u);
    for (uint id = 1; id <= 3; ++id) {
        EXPECT_FALSE(store.FindResized(store.TicketFor(id), {0, 0, 2, 1})) << id;
        EXPECT_TRUE(store.FindResized(store.TicketFor(id), {0, 0, 3, 1})) << id;
    }
}

TEST(ImageStore, AMaskCountsInTheSourceTablesButNotAmongTheScaledImages)
{
    // Each budget holds the image alone, not the image with its mask.
    ImageStore store({.resized = {150, 100}, .source = {150, 100}, .thumbnail = {150, 100}});
    CachedImage masked = OfBytes(100);
    masked.mask = OfBytes(60).image;
    int overBudget = 0;
    // Among the scaled images only the 100 bytes of the picture count, which is below 150.
    store.StoreResized(store.TicketFor(1), {}, masked, [&] { ++overBudget; });
    EXPECT_EQ(overBudget, 0);
    EXPECT_EQ(store.TotalBytes(), 100u);

    // Here the mask counts as well: 100 + 60 = 160 is more than the whole budget of 150, so
    // neither table keeps the entry, not even when told that it must.
    store.StoreSource(store.TicketFor(2), masked, true);
    store.StoreThumbnailSource(store.TicketFor(3), masked);
    EXPECT_FALSE(store.FindSource(store.TicketFor(2)));
    EXPECT_FALSE(store.FindThumbnailSource(store.TicketFor(3)));
    EXPECT_EQ(store.TotalBytes(), 100u);
}

TEST(ScaleRectToFit, NeverEnlargesOrVanishes)
{
    // The tighter side decides: 400 / 4000 = 0.1 against 400 / 3000, so 3000 becomes 300. The
    // second picture already fits and keeps its size. In the third, a width of 1 * 0.01 would
    // round to nothing and is held at 1.
    EXPECT_EQ(ScaleRectToFit({0, 0, 4000, 3000}, {400, 400}).rect, IntRect(0, 0, 400, 300));
    EXPECT_EQ(ScaleRectToFit({0, 0, 100, 50}, {400, 400}).rect, IntRect(0, 0, 100, 50));
    EXPECT_EQ(ScaleRectToFit({0, 0, 1, 10000}, {100, 100}).rect, IntRect(0, 0, 1, 100));
}

TEST_F(Cache, ReadsTheFileAgainOnlyAfterACropChange)
{
    for (const JobKind kind : {JobKind::FitPreview, JobKind::Thumbnail}) {
        for (const char* name : {"a.png", "a.jpg"}) {
            const MediaItemPtr item = Add(WritePhotograph(name, {640, 480}));
            const Pixels plain = Fetch(item, Fit(kind, 100));
            // 640 by 480 within 100 by 100 is scaled by 100 / 640, and 480 becomes 75.
            ASSERT_EQ(plain->rect, IntRect(0, 0, 100, 75));
            EXPECT_NEAR(qRed(At(plain, 10, 10)), 200, 2);

            // With the file out of reach, a change of the look alone has to be served from what
            // the cache holds. Red equal to blue shows that the new look was really rendered.
            QFile::rename(item->Path(), HomePath("away"));
            item->SetValue(Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite));
            const QRgb gray = At(Fetch(item, Fit(kind, 100)), 10, 10);
            EXPECT_NEAR(qRed(gray), qBlue(gray), 1);

            // The file has to be back before the crop is set, because this request reads it again.
            // The parameters are cleared first, so that the colour check below is not made on a
            // black-and-white picture.
            QFile::rename(HomePath("away"), item->Path());
            item->SetRenderParams({}, true);
            item->SetValue(Key::CropAndRotation, "{0,0.6,0,1,0.4}");
            const Pixels cropped = Fetch(item, Fit(kind, 100));
            ASSERT_EQ(cropped->rect, IntRect(0, 0, 100, 75));
            // The point that was red before the crop is now blue, so another part of the picture
            // is shown.
            EXPECT_NEAR(qBlue(At(cropped, 10, 10)), 200, 3);
        }
    }
}

TEST_F(Cache, ServesARegionOfATurnedPhotograph)
{
    const QString path = WritePhotograph("a.jpg", {640, 480});
    // Orientation 6 stands for a quarter turn, so 640 by 480 is shown as 480 by 640. It is written
    // before the item is added, so that the library meets the file already turned.
    RunExifTool(path, {"-Orientation=6"});
    const MediaItemPtr item = Add(path);
    for (const JobKind kind : {JobKind::PresetThumbnail, JobKind::Preview}) {
        // The top edge depends on the kind, so the two requests ask for different regions. The
        // render rectangle of 240 by 320 is the turned photograph at half its size.
        const IntRect region(10, 100 + int(kind), 60, 220);
        const Pixels image =
            Fetch(item, {.kind = kind, .fit = false, .region = region, .renderRect = {0, 0, 240, 320}});
        ASSERT_EQ(image->rect, region);
        // After the turn red lies above blue; the points at y = 150 and y = 170 are on either side
        // of the border.
        EXPECT_GT(qRed(At(image, 20, 150)), 190);
        EXPECT_GT(qBlue(At(image, 20, 170)), 190);
    }
}

TEST_F(Cache, AFileThatCannotBeReadGivesNoImage)
{
    const MediaItemPtr junk = Add(WriteFile(HomePath("junk.jpg"), "junk"));
    const MediaItemPtr vanished = Add(WritePhotograph("gone.png"));
    // Asks for the size while the file still exists, so that the failure comes only when the
    // pixels are read.
    vanished->GetPixelSize();
    QFile::remove(vanished->Path());

    for (const JobKind kind : {JobKind::Export, JobKind::Thumbnail})
        EXPECT_FALSE(Fetch(junk, Fit(kind, 64)) || Fetch(vanished, Fit(kind, 64)));
    EXPECT_EQ(junk->GetLoadState(), LoadState::Corrupt) << "found out by reading it";
    EXPECT_EQ(vanished->GetLoadState(), LoadState::Corrupt);
}

TEST_F(Cache, AnImageThatCannotBeMadeIsAStandInForAViewAndNothingForAnExport)
{
    // The file reads well; the preset that is to be rendered on it cannot be loaded.
    const MediaItemPtr item = Add(WritePhotograph("a.jpg"));
    cache.SetPresetLoader([](const QString&, MediaParams&) { return false; });
    // A job with a preset key makes the cache call the loader above, which refuses every preset.
    const auto failing = [](JobKind kind) {
        MediaCacheJob job = Fit(kind, 100);
        job.presetKey = "Broken";
        return job;
    };

    for (const JobKind kind : {JobKind::Thumbnail, JobKind::Navigator, JobKind::FitPreview, JobKind::PresetThumbnail}) {
        const Pixels image = Fetch(item, failing(kind));
        ASSERT_TRUE(image);
        EXPECT_TRUE(IsFailurePlaceholder(image));
        // The placeholder has its own fixed size, whatever the job asked for. It is black: 64
        // pixels of 3 channels make 192 zeros in each row.
        EXPECT_EQ(image->rect, IntRect(0, 0, 64, 64));
        EXPECT_EQ(image->organization.Channels(), 3);
        EXPECT_EQ(image->bytesPerChannel, 1);
        for (int y = 0; y < 64; ++y) {
            const auto row = image->Row<std::uint8_t>(y);
            EXPECT_EQ(std::count(row.begin(), row.end(), 0), 64 * 3) << "row " << y;
        }
    }
    EXPECT_FALSE(Fetch(item, failing(JobKind::Export)));
    // The preset failed, not the file, so the item must not be marked. The plain thumbnail below
    // proves that the item can still be rendered.
    EXPECT_FALSE(item->IsUnreadable());

    const Pixels made = Fetch(item, Fit(JobKind::Thumbnail, 100));
    ASSERT_TRUE(made);
    EXPECT_FALSE(IsFailurePlaceholder(made));
    // The photograph itself is 64 by 48, and a request for 100 does not enlarge it.
    EXPECT_EQ(made->rect, IntRect(0, 0, 64, 48));
    // The cache outlives the test, so the refusing loader must not stay in it.
    cache.SetPresetLoader({});
}

TEST_F(Cache, AFileThatNoReaderTakesIsShownBlankAndNotExported)
{
    // Registering an empty factory leaves the file type without a reader and returns the previous
    // factory, which the end of the test registers again.
    const ImageIO2Factory raw = RegisterImageIO2(FileType::CameraRaw, {});
    const MediaItemPtr item = Add(WriteFile(HomePath("a.nef"), "raw"));
    for (const JobKind kind : {JobKind::Thumbnail, JobKind::FitPreview}) {
        const Pixels image = Fetch(item, Fit(kind, 40));
        ASSERT_TRUE(image);
        // A missing reader is not a failed render: the view gets a black picture of the size asked
        // for, not the placeholder of 64 by 64.
        EXPECT_FALSE(IsFailurePlaceholder(image));
        EXPECT_EQ(image->rect, IntRect(0, 0, 40, 40));
        EXPECT_EQ(image->bytesPerChannel, 1);
        EXPECT_EQ(image->organization.Channels(), 3);
        for (int y = 0; y < 40; ++y) {
            const auto row = image->Row<std::uint8_t>(y);
            ASSERT_EQ(std::count(row.begin(), row.end(), 0), 40 * 3) << "row " << y;
        }
    }
    // Kept like any other image.
    const Pixels closest = cache.GetClosestCachedImage(item, {.size = {40, 40}});
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->rect, IntRect(0, 0, 40, 40));

    EXPECT_FALSE(Fetch(item, Fit(JobKind::Export, 40)));
    // Nothing has tried to decode the file, so it is not called corrupt, unlike the junk file in
    // the earlier test.
    EXPECT_EQ(item->GetLoadState(), LoadState::NotLoaded);
    RegisterImageIO2(FileType::CameraRaw, raw);
}

TEST_F(Cache, AJobOfAClientThatIsNotRegisteredIsDropped)
{
    const MediaItemPtr item = Add(WritePhotograph("a.jpg"));
    // Never connected to the cache, unlike the client inside Fetch.
    Client stranger;
    cache.AddRequest(item, Fit(JobKind::Thumbnail, 40), &stranger, 0);
    EXPECT_FALSE(cache.IsRequestActive(&stranger, 0));
    // This later request goes all the way through, and the wait lets the cache run idle, so an
    // answer for the stranger would have arrived by the last line.
    EXPECT_TRUE(Fetch(item, Fit(JobKind::Thumbnail, 50)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.IsBusy(); }));
    EXPECT_TRUE(stranger.results.empty());
}

TEST_F(Cache, ThePrunerIsATaskOfItsOwn)
{
    cache.GetClosestCachedImage(Add(WritePhotograph("a.jpg")), {}); // The cache exists.
    // The task stays in the pool for the rest of the process once it has run.
    static bool firstRun = true;
    // exchange gives true on the first pass only. When the test is repeated in one process, the
    // thread is already there and its absence cannot be checked.
    if (std::exchange(firstRun, false)) {
        EXPECT_FALSE(OVThreadPool::Instance().ThreadNames().contains("MediaCachePruner"));
    }
    cache.launchCachePrune();
    EXPECT_TRUE(OVThreadPool::Instance().ThreadNames().contains("MediaCachePruner"));
}

/// Reads as the reader it wraps does, but never in bands.
class WholeReader final : public ImageIO2 {
public:
    explicit WholeReader(std::shared_ptr<ImageIO2> reader) : m_reader(std::move(reader)) {}
    // Only this call and ReadImageSize are passed on. Whatever else the base class offers keeps
    // its default, so the wrapped reader's way of reading in bands stays out of reach.
    ReadImageResult ReadImageScaled(Pixels& out, int width, int height, int partCount, const AbortTester* abort,
                                    bool allowPreview) override
    {
        return m_reader->ReadImageScaled(out, width, height, partCount, abort, allowPreview);
    }
    ReadImageResult ReadImageSize(Vector2<int>& out, bool applyOrientation) override
    {
        return m_reader->ReadImageSize(out, applyOrientation);
    }

private:
    std::shared_ptr<ImageIO2> m_reader;
};

TEST_F(Cache, AJpegConvertedWhileItDecodesAndRenderedOverItsSourceExportsAsBefore)
{
    // Taller than several bands of rows, with a look that measures the whole picture; no grain, which changes by the
    // moment.
    QImage picture(613, 700, QImage::Format_RGB32);
    // Red grows along the row, green down the column, and blue mixes both, so a row or band that
    // lands in the wrong place changes the bytes.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 255 / 613, y * 255 / 700, (x * 7 + y * 13) % 256));
    }
    const QString path = WriteImage("a.jpg", picture, 92);
    const MediaItemPtr item = Add(path);
    item->SetValue(Key::FilterMode, CodeToInt(FilterMode::ColorFilm));
    item->SetValue(Key::Contrast, 40);
    item->SetValue(Key::VignetteAmount, 40);
    item->SetValue(Key::EnableGrain, false);
    // 1000 is more than either side, so the export keeps its 613 by 700 and no scaling blurs a
    // difference.
    const MediaCacheJob job = Fit(JobKind::Export, 1000);

    const Pixels banded = Fetch(item, job);
    // The first call fetches the real factory and the second wraps it. It is restored right after
    // the fetch, so the later exports read in bands again.
    const ImageIO2Factory jpeg = RegisterImageIO2(FileType::Jpeg, {});
    RegisterImageIO2(FileType::Jpeg, [jpeg](const QString& file) { return std::make_shared<WholeReader>(jpeg(file)); });
    const Pixels whole = Fetch(item, job);
    RegisterImageIO2(FileType::Jpeg, jpeg);

    // A source kept for the next export of the file is not the one that the look is rendered over.
    MediaCacheJob keeping = job;
    // The first export leaves its source in the cache and the next can start from it. Had the look
    // been rendered into that kept source, the second result would carry the look twice.
    keeping.keepSource = true;
    const Pixels first = Fetch(item, keeping);
    const Pixels second = Fetch(item, job);

    for (const Pixels& other : {whole, first, second}) {
        ASSERT_TRUE(banded && other);
        ASSERT_EQ(banded->rect, IntRect(0, 0, 613, 700));
        ASSERT_EQ(other->rect, banded->rect);
        // Compared byte for byte, without a tolerance: the ways of reading must agree exactly.
        for (int y = 0; y < 700; ++y)
            ASSERT_TRUE(std::ranges::equal(banded->Row<std::uint8_t>(y), other->Row<std::uint8_t>(y))) << "row " << y;
    }

    // A file cut short has grey where its rows never come, converted band by band as when it is read whole.
    QByteArray bytes = ReadFile(path);
    WriteFile(path, bytes.left(bytes.size() * 2 / 3));
    const MediaItemPtr cut = Add(path);
    const Pixels cutBanded = Fetch(cut, job);
    RegisterImageIO2(FileType::Jpeg, [jpeg](const QString& file) { return std::make_shared<WholeReader>(jpeg(file)); });
    const Pixels cutWhole = Fetch(cut, job);
    RegisterImageIO2(FileType::Jpeg, jpeg);
    ASSERT_TRUE(cutBanded && cutWhole);
    // A JPEG that ends early still counts as loaded, so both exports give a picture to compare.
    EXPECT_EQ(cut->GetLoadState(), LoadState::Loaded);
    for (int y = 0; y < 700; ++y)
        ASSERT_TRUE(std::ranges::equal(cutBanded->Row<std::uint8_t>(y), cutWhole->Row<std::uint8_t>(y))) << "row " << y;
}

TEST_F(Cache, APreviewStillHeldIsNeverWrittenOverAndOneLetGoOfServesTheNext)
{
    const MediaItemPtr item = Add(WritePhotograph("a.png", {640, 480}));
    item->SetValue(Key::FilterMode, CodeToInt(FilterMode::ColorFilm));
    item->SetValue(Key::EnableGrain, false); // grain changes by the moment
    // Only the contrast changes between calls, so equal values must give equal pixels.
    const auto render = [&](int contrast) {
        item->SetValue(Key::Contrast, contrast);
        return Fetch(item, Fit(JobKind::FitPreview, 400));
    };
    const auto copy = [](const Pixels& image) { return image->Clone(); };
    const auto same = [](const OVImageBuffer& a, const OVImageBuffer& b) {
        for (int y = a.rect.top; y < a.rect.bottom; ++y) {
            if (!std::ranges::equal(a.Row<std::uint8_t>(y), b.Row<std::uint8_t>(y)))
                return false;
        }
        return a.rect == b.rect;
    };

    Pixels shown = render(40);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->rect, IntRect(0, 0, 400, 300));
    // A copy in memory of its own. Comparing `shown` with itself later would not reveal that its
    // pixels had been overwritten.
    const OVImageBuffer first = copy(shown);
    // Kept only to compare addresses; it is not read through after the image has been released.
    const unsigned char* const firstMemory = shown->data;

    // Moved on while the first is still on the screen: it is left as it was.
    Pixels next = render(-40);
    ASSERT_TRUE(next);
    // `shown` still holds the first memory, so the second preview needs another block.
    EXPECT_NE(next->data, firstMemory);
    EXPECT_TRUE(same(*shown, first));
    EXPECT_FALSE(same(*next, first));

    // Once the first has gone from the screen, its memory takes a later preview, rendered as before.
    shown.reset();
    // The same contrast as the first time, now with no holder of the first image left. The address
    // shows that the memory was taken again, and the comparison that no trace of older pixels
    // remained.
    const Pixels back = render(40);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->data, firstMemory);
    EXPECT_TRUE(same(*back, first));
    // `next` is still held, so the third render must not have touched it.
    EXPECT_FALSE(same(*next, first));
}

TEST_F(Cache, CancelledAndOrphanedRequestsAreNotDelivered)
{
    const MediaItemPtr item = Add(WritePhotograph("a.jpg"));
    Client client;
    client.ConnectToServer(&cache);
    {
        Client shortLived;
        shortLived.ConnectToServer(&cache);
        // The preview starts at once and nothing starts beside it, so the four thumbnails are
        // still waiting when they are cancelled. Its client is destroyed at the end of the block,
        // which leaves the running job without a receiver.
        cache.AddRequest(item, Fit(JobKind::Preview, 30), &shortLived, 0);
        for (int tag = 0; tag < 4; ++tag)
            cache.AddRequest(item, Fit(JobKind::Thumbnail, 40 + tag), &client, tag);
        EXPECT_TRUE(cache.IsRequestActive(&shortLived, 0));
        EXPECT_FALSE(cache.IsRequestActive(&client, 0));
    }
    // Tags 0 and 3 go here and tag 1 with the next call, so only tag 2 is left.
    cache.CancelRequestsExcept(&client, {1, 2});
    cache.CancelRequest(&client, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cache.IsBusy(); }));
    EXPECT_EQ(client.results.size(), 1u);
    // Tag 2 was asked for at 40 + 2 = 42 pixels. It serves as the closest image for a preview of
    // 100, although it was made as a thumbnail.
    EXPECT_EQ(cache.GetClosestCachedImage(item, Fit(JobKind::Preview, 100))->rect, client.results[2]->rect);
}

TEST_F(Cache, TheClosestImageStandsInForALookOnlyWhileTheItemHoldsNoValues)
{
    const MediaItemPtr plain = Add(WritePhotograph("plain.jpg")), named = Add(WritePhotograph("named.jpg"));
    // Both items get an image into the cache first, so a null below comes from the rule and not
    // from an empty cache.
    for (const MediaItemPtr& item : {plain, named})
        ASSERT_TRUE(Fetch(item, Fit(JobKind::Thumbnail, 40)));
    // Reset to the factory default, the item holds the names of that preset, and nothing else.
    named->SetRenderParams({}, false);
    ASSERT_FALSE(named->GetRenderParams().IsEmpty());

    // Each case gives the item, whether a rendered image is wanted, and whether one is found. The
    // item with preset names gets nothing when the look is wanted, because the cached image may
    // not show it; without the look the same image will do.
    const std::tuple<MediaItemPtr, bool, bool> cases[] = {
        {plain, true, true}, {named, true, false}, {named, false, true}};
    for (const auto& [item, render, found] : cases) {
        const Pixels closest = cache.GetClosestCachedImage(item, {.size = {100, 100}, .render = render});
        EXPECT_EQ(bool(closest), found) << item->Path().toStdString() << ", render " << render;
    }
}

TEST_F(Cache, ATextureTakesItsAlphaFromItsCompanion)
{
    const QString texture = WritePhotograph("x_rgb.jpg");
    WritePhotograph("x_alpha.jpg");
    // The picture is wider than high, so a request for 24 by 32 comes out as 32 by 24.
    const Pixels image = cache.GetImageNow(texture, {24, 32}, {}, 1);
    ASSERT_TRUE(image && image->organization.hasAlpha);
    EXPECT_EQ(image->rect, IntRect(0, 0, 32, 24));
    // A companion sample of 200 out of 255 becomes 200 * 32768 / 255 = 25,700 in 16 bits, where
    // 32768 is full. The tolerance allows for JPEG losses.
    EXPECT_NEAR(image->At<std::uint16_t>(3, 3)[3], 200 * 32768 / 255, 400);
    // The same pointer, not merely equal pixels: the second request is answered from the cache.
    EXPECT_EQ(cache.GetImageNow(texture, {24, 32}, {}, 1), image);
}

TEST_F(Cache, TexturesMayBeGreyAndAnUnreadableOneIsTransparent)
{
    QImage grey(TestPicture().size(), QImage::Format_Grayscale8);
    // In an 8-bit format fill uses the lowest byte of the value, which is 200 here.
    grey.fill(qRgb(200, 200, 200));
    const QString png = WriteImage("grey.png", grey);
    const QString tiff = HomePath("grey.tif"), tiff16 = HomePath("grey16.tif");
    // Needs the vips command-line tool; a missing tool gives a result other than 0 and stops the
    // test.
    ASSERT_EQ(QProcess::execute("vips", {"colourspace", png, tiff, "b-w"}), 0);
    ASSERT_EQ(QProcess::execute("vips", {"colourspace", png, tiff16, "grey16"}), 0);
    // As the same colour in RGB comes out.
    const QString rgb = WriteImage("rgb.png", grey.convertToFormat(QImage::Format_RGB32));
    const int expected = cache.GetImageNow(rgb, {32, 24}, {}, 1)->At<std::uint16_t>(5, 5)[0];
    for (const QString& path : {png, WriteImage("grey16.png", grey.convertToFormat(QImage::Format_Grayscale16)),
                                WriteImage("grey.jpg", grey, 100), tiff, tiff16}) {
        const Pixels image = cache.GetImageNow(path, {32, 24}, {}, 1);
        ASSERT_TRUE(image) << path.toStdString();
        EXPECT_EQ(image->rect, IntRect(0, 0, 32, 24));
        ASSERT_EQ(image->bytesPerChannel, 2);
        // The grey has to appear in all three colour channels. One 8-bit step is about 32768 / 255
        // = 128, so 150 allows little more than one step.
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(image->At<std::uint16_t>(5, 5)[channel], expected, 150) << path.toStdString();
    }

    const Pixels standIn = cache.GetImageNow(WriteFile(HomePath("junk.png"), "junk"), {24, 32}, {}, 1);
    ASSERT_TRUE(standIn);
    EXPECT_EQ(standIn->rect, IntRect(0, 0, 100, 100));
    EXPECT_TRUE(standIn->organization.hasAlpha);
    for (int y = 0; y < 100; ++y) {
        const auto row = standIn->Row<std::uint8_t>(y);
        EXPECT_EQ(std::count(row.begin(), row.end(), 0), 400);
    }
    EXPECT_FALSE(cache.GetImageNow(HomePath("missing.png"), {24, 32}, {}, 1));
}
