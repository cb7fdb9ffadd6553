/*
 * Checks that a picture converted band by band as it is read has the same pixels as one that
 * RenderInputImage converts whole. A reader calls Begin, then for each band BandFor, fills the
 * buffer and gives it back with BandFilled, and last of all calls Finish; Feed plays that reader.
 * Begin can decline a picture, after which no band is asked for. The later tests keep the thread
 * pool busy or let several readers work at once.
 */
#include "FrameworkLib/render/InputBandConverter.h"
#include "FrameworkLib/render/InputRenderPipeline.h"

#include <QRandomGenerator>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

constexpr int kCurrentProcessVersion = 201412;

/// 8-bit noise in Adobe RGB, so that the way in converts the colours; no multiple of a band tall.
std::shared_ptr<OVImageBuffer> NoisePicture(int orientation = 1)
{
    auto picture = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(false, ColorSpaceId::AdobeRGB),
                                                   IntRect(0, 0, 301, 653), 1);
    picture->organization.orientation = orientation;
    // The fixed seed gives the same noise on every call, so a failure can be repeated. The 653
    // rows make ten bands of 64 and one of 13, or forty of 16 and one of 13.
    QRandomGenerator random(7);
    std::generate_n(picture->data, picture->ByteCount(), [&] { return static_cast<unsigned char>(random.generate()); });
    return picture;
}

MediaParams WithProcessVersion(int version)
{
    MediaParams params;
    params.SetValue(Key::ProcessVersion, version);
    return params;
}

/// Hands `source` to `converter` as a reader would, in bands of `rows`.
bool Feed(InputBandConverter& converter, const OVImageBuffer& source, int rows = 64)
{
    if (!converter.Begin(source.organization, source.rect, source.bytesPerChannel))
        return false;
    for (int top = 0; top < source.rect.bottom; top += rows) {
        // The last band is cut off at the picture's bottom: with 64 rows a band it runs from 640
        // to 653. The buffer is the reader's to fill until BandFilled, and is not touched after
        // that.
        OVImageBuffer& band = converter.BandFor({0, top, source.rect.right, std::min(top + rows, source.rect.bottom)});
        band.CopyFrom(band.rect, source);
        converter.BandFilled(band);
    }
    return true;
}

// Rectangle and pixel size are compared first, because memcmp takes its length from the row of `a`
// and reads as much from `b`.
bool SamePixels(const OVImageBuffer& a, const OVImageBuffer& b)
{
    if (a.rect != b.rect || a.bytesPerPixel != b.bytesPerPixel)
        return false;
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        if (std::memcmp(a.Row<unsigned char>(y).data(), b.Row<unsigned char>(y).data(), a.Row<unsigned char>(y).size()))
            return false;
    }
    return true;
}

TEST(InputBandConverter, GivesThePixelsAndLayoutOfTheWholeWayIn)
{
    const auto source = NoisePicture();
    // With the current version the colours are converted to the working space; with one less the
    // picture keeps its own. Both ways must match the whole rendering.
    for (const int version : {kCurrentProcessVersion, kCurrentProcessVersion - 1}) {
        const MediaParams params = WithProcessVersion(version);
        const auto whole = RenderInputImage(source, source->rect, source->rect, source->rect, params, 3, nullptr);
        ASSERT_TRUE(whole);

        InputBandConverter converter(source->rect, params);
        ASSERT_TRUE(Feed(converter, *source));
        const auto banded = converter.Finish();
        ASSERT_TRUE(banded);
        EXPECT_TRUE(SamePixels(*banded, *whole)) << version;
        EXPECT_EQ(banded->maxValue, kMaxValue15);
        EXPECT_EQ(banded->organization.colorSpace, whole->organization.colorSpace);
        // The converter still reports the layout and white of the source after the result has
        // moved to the working range.
        EXPECT_EQ(converter.SourceLayout().colorSpace, ColorSpaceId::AdobeRGB);
        EXPECT_EQ(converter.SourceMaxValue(), kMaxValue8);
    }
}

TEST(InputBandConverter, DeclinesWhatNeedsMoreThanAConversion)
{
    MediaParams cropped = WithProcessVersion(kCurrentProcessVersion);
    cropped.SetValue(Key::CropAndRotation, "{0,0.1,0.1,0.9,0.9}");
    cropped.SetValue(Key::EnableCropAndRotate, true);
    const auto upright = NoisePicture();
    // One reason to decline in each case: orientation 6 needs a turn, 150 x 326 is about half the
    // size and needs scaling, and the last has an enabled crop.
    const std::tuple<std::shared_ptr<OVImageBuffer>, IntRect, MediaParams> cases[] = {
        {NoisePicture(6), IntRect(0, 0, 301, 653), {}},
        {upright, IntRect(0, 0, 150, 326), {}},
        {upright, upright->rect, cropped}};
    for (const auto& [source, target, params] : cases) {
        InputBandConverter converter(target, params);
        EXPECT_FALSE(Feed(converter, *source));
        // The refusal lasts: Accepted still says no after Begin has returned false.
        EXPECT_FALSE(converter.Accepted());
    }
}

TEST(InputBandConverter, TheReaderConvertsTheBandsItselfWhileThePoolIsBusy)
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore release;
    QSemaphore started;
    // One task for each thread of the pool, each of which reports in and then waits. Only when all
    // have reported, at the acquire below, is it certain that no thread is free to convert a band.
    for (int i = 0; i < pool.maxThreadCount(); ++i) {
        pool.start([&] {
            started.release();
            release.acquire();
        });
    }
    started.acquire(pool.maxThreadCount());

    const auto source = NoisePicture();
    const MediaParams params = WithProcessVersion(kCurrentProcessVersion);
    InputBandConverter converter(source->rect, params);
    // 653 rows in bands of 16 make 41 bands. With no pool thread to take them, the calling thread
    // has to do the work, or it would wait forever for a free buffer.
    ASSERT_TRUE(Feed(converter, *source, 16)); // More bands than the converter holds at once.
    const auto banded = converter.Finish();
    // Finish has to return before this line, while the pool is still blocked. The tasks use the
    // two local semaphores by reference, so they must be done before the test leaves.
    release.release(pool.maxThreadCount());
    pool.waitForDone();

    const auto whole = RenderInputImage(source, source->rect, source->rect, source->rect, params, 1, nullptr);
    ASSERT_TRUE(banded && whole);
    EXPECT_TRUE(SamePixels(*banded, *whole));
}

TEST(InputBandConverter, TakesBandsFromSeveralReadersInAnyOrder)
{
    // Each reader takes every third band from the bottom up, so the short last band comes first, and more bands are in
    // work than the converter holds at once.
    const auto source = NoisePicture();
    const MediaParams params = WithProcessVersion(kCurrentProcessVersion);
    constexpr int kRows = 16;
    constexpr int kReaders = 3;
    InputBandConverter converter(source->rect, params);
    ASSERT_TRUE(converter.Begin(source->organization, source->rect, source->bytesPerChannel));
    // Rounded up: (653 + 15) / 16 is 41, and the last band holds 13 rows.
    const int bandCount = (source->rect.bottom + kRows - 1) / kRows;
    {
        // Leaving this scope joins the threads, so every band has been filled before Finish is
        // called.
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < kReaders; ++reader) {
            readers.emplace_back([&, reader] {
                // Reader 0 takes bands 40, 37 and so on, reader 1 starts at 39 and reader 2 at 38,
                // so together they hand in each of the 41 bands once. `reader` is captured by
                // value because the loop goes on changing it.
                for (int index = bandCount - 1 - reader; index >= 0; index -= kReaders) {
                    const IntRect rows(0, index * kRows, source->rect.right,
                                       std::min((index + 1) * kRows, source->rect.bottom));
                    OVImageBuffer& band = converter.BandFor(rows);
                    band.CopyFrom(rows, *source);
                    converter.BandFilled(band);
                }
            });
        }
    }
    const auto banded = converter.Finish();
    const auto whole = RenderInputImage(source, source->rect, source->rect, source->rect, params, 1, nullptr);
    ASSERT_TRUE(banded && whole);
    EXPECT_TRUE(SamePixels(*banded, *whole));
}

} // namespace
