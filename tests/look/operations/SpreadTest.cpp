/*
 * Checks that sharing work among threads, or finishing it in pieces, gives the same bits as doing
 * it whole on one thread. The first tests cover the tools themselves: Spread, which cuts a count
 * into pieces, and PlaneStore, which lends out memory blocks for reuse. The SharedWork tests then
 * run the blur, clarity and focus operations in two ways on the same noise and compare raw bytes,
 * not values within a tolerance. Comparisons stay within one instruction set, since rounding may
 * differ between them. The final test cancels a render and expects the exception to reach the
 * caller.
 */
#include "OperationTest.h"

#include "look/operations/Clarity.h"
#include "look/operations/Focus.h"
#include "look/operations/GaussianBlur.h"
#include "look/operations/Spread.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>
#include <string>

namespace {

TEST(Spread, PiecesCoverTheCountOnceInOrderedRuns)
{
    struct Case {
        int count, grain, threads;
    };
    // Includes no work at all, a single item, one thread, and a grain of 10 that is larger than
    // the count of 5.
    for (const Case& c : {Case{0, 1, 4}, {1, 1, 4}, {7, 1, 1}, {7, 3, 4}, {100, 1, 6}, {1000, 16, 15}, {5, 10, 8}}) {
        std::vector<std::atomic<int>> seen(std::size_t(c.count));
        std::mutex mutex;
        std::vector<std::pair<int, int>> pieces;
        Spread(c.threads)(c.count, c.grain, [&](int first, int last) {
            // Counting visits finds both kinds of error: an item left out stays at 0, one handed
            // out twice reaches 2.
            for (int i = first; i < last; ++i)
                ++seen[std::size_t(i)];
            // Pieces run on several threads, and unlike the counters a vector must not be changed
            // by two of them at once.
            const std::scoped_lock lock(mutex);
            pieces.emplace_back(first, last);
        });
        for (const auto& times : seen)
            EXPECT_EQ(times, 1) << c.count << " " << c.threads;
        // A piece may fall short of the grain only if it ends the range. With 5 items and a grain
        // of 10 the bound drops to 5, so a single piece with everything in it passes.
        for (const auto& [first, last] : pieces)
            EXPECT_TRUE(last - first >= std::min(c.grain, c.count) || last == c.count) << first << ".." << last;
        // For a count of 0 one empty piece is tolerated, hence the lower bound of 1.
        EXPECT_LE(pieces.size(), std::size_t(std::max(c.count, 1)));
    }
}

TEST(Spread, AFailedPieceStopsTheRestAndIsThrownOnceAllHaveFinished)
{
    std::atomic<int> running = 0;
    std::atomic<int> ran = 0;
    // The throwing piece leaves before it lowers `running`, so exactly 1 must remain. A higher
    // number would mean that the exception reached the caller while other pieces were still at
    // work, using these local variables.
    const auto work = [&](int first, int) {
        ++running;
        ++ran;
        if (first == 0)
            throw std::bad_alloc();
        // Gives the failure time to be noticed before the other threads have gone through many
        // more pieces; the limit of 16 out of 400 further down depends on it.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        --running;
    };
    EXPECT_THROW(Spread(4)(400, 1, work), std::bad_alloc);
    EXPECT_EQ(running, 1); // Only the piece that threw never came back.
    EXPECT_LT(ran, 16);
}

TEST(PlaneStore, HandsEachPlaneTheBlockClosestInSizeAndLetsAShortOneGrow)
{
    constexpr std::size_t kMiB = 1 << 20;
    auto store = std::make_unique<PlaneStore>();
    void* small = nullptr;
    void* large = nullptr;
    {
        const std::shared_ptr<void> unused = store->Take(12 * kMiB); // Never written.
        const std::shared_ptr<void> gray = store->Take(12 * kMiB);
        const std::shared_ptr<void> color = store->Take(34 * kMiB);
        std::memset(gray.get(), 1, 12 * kMiB);
        std::memset(color.get(), 1, 34 * kMiB);
        // Only the addresses are kept. The blocks go back to the store when the shared pointers
        // end with this scope, and the next scope recognises them by address.
        small = gray.get();
        large = color.get();
    }
    {
        // The next tile is a little larger, and asks for its planes the other way round.
        const std::shared_ptr<void> color = store->Take(35 * kMiB);
        const std::shared_ptr<void> gray = store->Take(13 * kMiB);
        EXPECT_EQ(color.get(), large);
        EXPECT_EQ(gray.get(), small);
        // Writes the full new size, one MiB more than the block was first asked for, so a block
        // that had not really grown would fail here.
        std::memset(color.get(), 2, 35 * kMiB);
        std::memset(gray.get(), 2, 13 * kMiB);
        // The two known blocks are still on loan here, so a third plane must not receive either of
        // them.
        const std::shared_ptr<void> another = store->Take(kMiB);
        EXPECT_NE(another.get(), small);
        EXPECT_NE(another.get(), large);
        std::memset(another.get(), 2, kMiB);
    }
    {
        // A plane of another kind leaves those blocks to the planes that wrote them.
        const std::shared_ptr<void> other = store->Take(12 * kMiB, 7);
        EXPECT_NE(other.get(), small);
        EXPECT_NE(other.get(), large);
    }
    const std::shared_ptr<void> beyond = store->Take(256 * kMiB); // Past every block's reserve.
    ASSERT_NE(beyond.get(), nullptr);
    // The block must keep its memory alive by itself once the store is gone; the write below would
    // fail otherwise.
    store.reset();
    std::memset(beyond.get(), 3, 256 * kMiB); // Outlives its store.
}

/// Sharing the work out must not change a single bit, with any instruction set, alpha or none, and in uneven pieces.
class SharedWork : public OperationTest {
protected:
    // Runs `op` once with a default Spread as the reference, then with 3 and 8 threads. Each run
    // starts from its own clone, because `op` works in place, and each shared run gets a new
    // store, so it finds no blocks left from the run before.
    static void ExpectSameBits(const Image<float>& source, const std::function<void(OVImageBuffer&, const Spread&)>& op)
    {
        for (const auto target : hwy::SupportedAndGeneratedTargets()) {
            hwy::SetSupportedTargetsForTest(target);
            hwy::GetChosenTarget().Update(target);
            Image<float> alone(source.Clone());
            op(alone, Spread());
            for (const int threads : {3, 8}) {
                Image<float> shared(source.Clone());
                op(shared, Spread(threads, std::make_shared<PlaneStore>()));
                // The inner brackets build a std::string first; without them two plain character
                // pointers would be added, which does not compile.
                ExpectSameRows(shared, alone, hwy::TargetName(target) + (", " + std::to_string(threads)) + " threads");
            }
        }
        hwy::SetSupportedTargetsForTest(0);
    }

    // Compares bytes, so 0 and -0 count as different. Both images must have the same rows and
    // width. A failed ASSERT leaves only this helper, and the calling test goes on.
    static void ExpectSameRows(const Image<float>& a, const Image<float>& b, const std::string& what)
    {
        for (int y = a.rect.top; y < a.rect.bottom; ++y)
            ASSERT_EQ(std::memcmp(a.Row(y).data(), b.Row(y).data(), a.Row(y).size_bytes()), 0) << what << ", row " << y;
    }

    /// Clarity, halation, soft focus and sharpening all on, with `more` besides.
    void SetEveryNeighbourStep(Values more = {})
    {
        Set({{Key::Clarity, 60},
             {Key::HalationOpacity, 60},
             {Key::BlurOpacity, 50},
             {Key::BlurRadius, 30.0},
             {Key::SharpenAmount, 40.0}});
        // Added one by one and after Set, because a second call of Set would clear the steps
        // switched on above. A key given in both takes the value from `more`.
        for (const auto& [key, value] : more)
            params.SetValue(key, value);
    }

    static std::vector<Image<float>> Sources()
    {
        const IntRect rect{-37, 11, 300, 211}; // Neither side a multiple of a piece, a group or a vector.
        return {Noise(PixelOrganization::RGB(), rect), Noise(PixelOrganization::RGB(true), rect),
                Noise(PixelOrganization::Gray(false), rect)};
    }
};

TEST_F(SharedWork, BlursClarityAndFocusComeOutTheSame)
{
    SetEveryNeighbourStep({{Key::HalationSpread, 40.0}, {Key::BlurLens, 40}});
    const ClaritySettings clarity = ClaritySettings::From(params).value();
    const FocusSettings focus = FocusSettings::From(context).value();
    // Guards the test against changed defaults or keys: with a step missing, the comparisons would
    // still pass but cover less.
    ASSERT_TRUE(focus.halation && focus.softFocus && focus.sharpening);

    for (const Image<float>& source : Sources()) {
        for (const BlurEdges edges : {BlurEdges::Replicate, BlurEdges::Zero}) {
            ExpectSameBits(source, [&](OVImageBuffer& image, const Spread& spread) {
                GaussianBlur(image, image, 6.5, abortTester, edges, spread);
            });
        }
        ExpectSameBits(
            source, [&](OVImageBuffer& image, const Spread& spread) { ApplyFocus(focus, image, abortTester, spread); });
        // Clarity runs for the colour sources only, with and without alpha; the grey one is left
        // out.
        if (source.organization.colorChannels == 3) {
            ExpectSameBits(source, [&](OVImageBuffer& image, const Spread& spread) {
                ApplyClarity(clarity, image, abortTester, spread);
            });
        }
    }
}

/// The steps that reads neighbours hand parts of their work on to the pixel steps after them, or to the next blur:
/// patch by patch, and with the work shared out, each comes out to the bit as when the steps are done one after
/// another, whole.
TEST_F(SharedWork, FocusAndClarityFinishedPatchByPatchComeOutAsDoneWhole)
{
    SetEveryNeighbourStep();
    const ClaritySettings clarity = ClaritySettings::From(params).value();
    const FocusSettings all = FocusSettings::From(context).value();
    ASSERT_TRUE(all.halation && all.softFocus && all.sharpening);
    // Picks steps out of the full settings, so each keeps the very same radius and strength in
    // every combination.
    const auto only = [&](bool halation, bool softFocus, bool sharpening) {
        FocusSettings some;
        some.halation = halation ? all.halation : std::nullopt;
        some.softFocus = softFocus ? all.softFocus : std::nullopt;
        some.sharpening = sharpening ? all.sharpening : std::nullopt;
        return some;
    };
    // One store serves all the runs below, so planes may come back with the contents of earlier
    // runs, which must not show in the results.
    const Spread shared(5, std::make_shared<PlaneStore>());
    // Patches in an order of their own, as the threads of a pass may take them.
    const auto patchByPatch = [](const IntRect& rect, const std::function<void(const IntRect&)>& finish) {
        constexpr int kAcross = 3, kDown = 4;
        // 3 and 4 share no factor, and neither do 5 and 3 or 7 and 4, so the 12 steps reach each
        // patch exactly once: (0, 0), (2, 3), (1, 2) and so on. Changing the grid to sides with a
        // common factor would leave gaps.
        for (int i = 0; i < kAcross * kDown; ++i) {
            const int column = (i * 5) % kAcross, row = (i * 7) % kDown;
            // The end of one patch is computed like the start of the next, so they meet without
            // gap or overlap even where the division leaves a remainder: a width of 337 is cut at
            // 112 and 224.
            finish({rect.left + rect.Width() * column / kAcross, rect.top + rect.Height() * row / kDown,
                    rect.left + rect.Width() * (column + 1) / kAcross, rect.top + rect.Height() * (row + 1) / kDown});
        }
    };

    for (const Image<float>& source : Sources()) {
        SCOPED_TRACE(testing::Message() << source.pixelStep << " channels");
        const bool alpha = source.organization.hasAlpha;
        for (const auto& [halation, softFocus] :
             {std::pair(true, true), {true, false}, {false, true}, {false, false}}) {
            SCOPED_TRACE(testing::Message() << "halation " << halation << ", soft focus " << softFocus);
            const FocusSettings focus = only(halation, softFocus, true);
            Image<float> whole(source.Clone());
            ApplyFocus(focus, whole, abortTester, shared);

            Image<float> leftOver(source.Clone());
            const OVImageBuffer blurred = ApplyFocusLeavingSharpening(focus, leftOver, abortTester, shared);
            // With alpha the sharpening is not left over: the returned buffer is empty, the loop
            // is skipped, and `leftOver` must already equal `whole`.
            EXPECT_EQ(blurred.rect.IsEmpty(), alpha);
            if (!blurred.rect.IsEmpty()) {
                patchByPatch(source.rect, [&](const IntRect& patch) {
                    // A window onto `leftOver`, so the finished samples land in that image. Each
                    // patch is finished exactly once, as a second pass would sharpen what is
                    // already sharpened.
                    OVImageBuffer part(leftOver, patch);
                    FinishSharpening(focus, OVImageBuffer(blurred, patch), part);
                });
            }
            ExpectSameRows(leftOver, whole, "sharpening left over");

            // Cuts a different margin from each side, leaving 257 x 170 of 337 x 200 samples.
            // Pixels outside it are not compared.
            const IntRect wanted(source.rect.left + 30, source.rect.top + 20, source.rect.right - 50,
                                 source.rect.bottom - 10);
            Image<float> partly(source.Clone());
            const OVImageBuffer partlyBlurred =
                ApplyFocusLeavingSharpening(focus, partly, abortTester, shared, nullptr, wanted);
            if (!partlyBlurred.rect.IsEmpty()) {
                patchByPatch(wanted, [&](const IntRect& patch) {
                    OVImageBuffer part(partly, patch);
                    FinishSharpening(focus, OVImageBuffer(partlyBlurred, patch), part);
                });
            }
            ExpectSameRows(Image<float>(partly, wanted), Image<float>(whole, wanted), "only a part wanted");

            // Premultiplied steps each round alpha on their own way.
            if (alpha)
                continue;
            Image<float> oneByOne(source.Clone());
            for (const FocusSettings& step :
                 {only(halation, false, false), only(false, softFocus, false), only(false, false, true)}) {
                // Where halation or soft focus is switched off in this round, its step has nothing
                // to do and is passed over.
                if (step.halation || step.softFocus || step.sharpening)
                    ApplyFocus(step, oneByOne, abortTester, Spread());
            }
            ExpectSameRows(oneByOne, whole, "one step after another");
        }

        if (source.organization.colorChannels == 3) {
            Image<float> whole(source.Clone());
            ApplyClarity(clarity, whole, abortTester, Spread());
            Image<float> patched(source.Clone());
            // Clarity splits the same way: the smoothed brightness is prepared for the entire
            // picture first, and only then can the detail be added patch by patch.
            const OVImageBuffer smoothed = SmoothClarityBrightness(clarity, patched, abortTester, shared);
            patchByPatch(source.rect, [&](const IntRect& patch) {
                OVImageBuffer part(patched, patch);
                AddClarityDetail(clarity, OVImageBuffer(smoothed, patch), part);
            });
            ExpectSameRows(patched, whole, "clarity");
        }
    }
}

/// Every line is filtered on its own, so each channel of a blurred picture is, to the bit, that channel blurred alone,
/// however the channels are laid out and the rows grouped.
TEST_F(SharedWork, EachChannelIsBlurredAsItsOwnPlane)
{
    for (const auto target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::GetChosenTarget().Update(target);
        for (const Image<float>& source : Sources()) {
            // Besides the full picture, a strip of only 7 rows with a smaller sigma, so that the
            // grouping of rows meets a short image.
            for (const auto& [rect, sigma] : {std::pair(source.rect, 6.5), {IntRect{-37, 11, 200, 18}, 1.5}}) {
                Image<float> blurred(source.organization, rect);
                blurred.OVImageBuffer::CopyFrom(rect, source);
                GaussianBlur(blurred, blurred, sigma, abortTester, BlurEdges::Replicate, Spread(3));
                for (int channel = 0; channel < source.pixelStep; ++channel) {
                    // One sample per pixel, filled from a single channel. Alpha gets its turn as
                    // well, since the loop runs over pixelStep.
                    Image<float> plane(PixelOrganization::Data(), rect);
                    for (int y = rect.top; y < rect.bottom; ++y) {
                        for (int x = rect.left; x < rect.right; ++x)
                            *plane.At(x, y) = source.At(x, y)[channel];
                    }
                    // Blurred without sharing, while the interleaved picture above used 3 threads,
                    // so layout and threading are tested together.
                    GaussianBlur(plane, plane, sigma, abortTester);
                    for (int y = rect.top; y < rect.bottom; ++y) {
                        for (int x = rect.left; x < rect.right; ++x) {
                            ASSERT_EQ(std::bit_cast<std::uint32_t>(blurred.At(x, y)[channel]),
                                      std::bit_cast<std::uint32_t>(*plane.At(x, y)))
                                << hwy::TargetName(target) << ", " << source.pixelStep << " channels, sample " << x
                                << ", " << y << ", " << channel;
                        }
                    }
                }
            }
        }
    }
    hwy::SetSupportedTargetsForTest(0);
}

/// A blur that prepares its source a band at a time, or hands its result over a stripe at a time, gives the bits that
/// preparing first and reading the destination give: for the recursive filter, the small kernel and the mere copy.
TEST_F(SharedWork, ABlurPreparedOrTakenInPiecesGivesTheSameBits)
{
    for (const Image<float>& source : Sources()) {
        const IntRect narrow{source.rect.left, source.rect.top, source.rect.left + 3, source.rect.bottom};
        // Sigma 6.5 takes the recursive filter, 0.3 the small kernel and 0.001 the mere copy. The
        // narrow case repeats the first on lines only 3 pixels long.
        for (const auto& [rect, sigma] :
             {std::pair(source.rect, 6.5), {source.rect, 0.3}, {source.rect, 0.001}, {narrow, 6.5}}) {
            const OVImageBuffer input(source, rect);
            Image<float> expected(source.organization, rect);
            GaussianBlur(input, expected, sigma, abortTester, BlurEdges::Replicate, Spread(3));

            Image<float> blurred(source.organization, rect);
            // The marker -1 cannot be mistaken for a result, since the noise lies between 0 and 1.
            // It shows samples delivered twice, and those not delivered differ from `expected` at
            // the end.
            std::vector<float> taken(std::size_t(rect.Height()) * rect.Width() * source.pixelStep, -1);
            std::atomic<int> prepared = 0;
            // Copies the source only when a band is asked for. `blurred` gets its input nowhere
            // else, so a blur that read a row before preparing it would give other bits. The
            // counter is atomic because bands may be prepared on several threads.
            const auto prepare = [&](const IntRect& band) {
                EXPECT_TRUE(band.EnclosedBy(rect));
                blurred.OVImageBuffer::CopyFrom(band, source);
                prepared += band.Height();
            };
            // `first` and `count` are in floats, not pixels, and `samples` is packed with `count`
            // floats a row over the whole height.
            const auto take = [&](int first, int count, const float* samples) {
                for (int y = 0; y < rect.Height(); ++y) {
                    for (int i = 0; i < count; ++i) {
                        float& sample = taken[std::size_t(y) * rect.Width() * source.pixelStep + first + i];
                        EXPECT_EQ(sample, -1) << "taken twice";
                        sample = samples[std::size_t(y) * count + i];
                    }
                }
            };
            GaussianBlur(blurred, blurred, sigma, abortTester, BlurEdges::Replicate, Spread(3), prepare, take);

            // The heights of the bands must add up to the picture's, so preparing a row twice
            // fails just as leaving one out does.
            EXPECT_EQ(prepared, rect.Height()) << sigma;
            for (int y = 0; y < rect.Height(); ++y) {
                const std::span<const float> row = expected.Row(rect.top + y);
                ASSERT_EQ(std::memcmp(row.data(), &taken[std::size_t(y) * row.size()], row.size_bytes()), 0)
                    << source.pixelStep << " channels, sigma " << sigma << ", row " << y;
            }
        }
    }
}

/// Halation screens the glow on as the blur finishes when there is no alpha, and in a pass of its own when there is;
/// an opaque picture comes out of both the same.
TEST_F(SharedWork, HalationWithAndWithoutAlphaGivesTheSameColours)
{
    // Focus is switched off so that halation is the only step left to compare.
    Set({{Key::HalationOpacity, 80}, {Key::HalationSpread, 60.0}, {Key::EnableFocus, false}});
    const FocusSettings focus = FocusSettings::From(context).value();
    ASSERT_TRUE(focus.halation);

    for (const auto target : hwy::SupportedAndGeneratedTargets()) {
        hwy::SetSupportedTargetsForTest(target);
        hwy::GetChosenTarget().Update(target);
        const Image<float> opaque = Noise(PixelOrganization::RGB(), {-37, 11, 300, 211});
        Image<float> withAlpha(PixelOrganization::RGB(true), opaque.rect);
        for (int y = opaque.rect.top; y < opaque.rect.bottom; ++y) {
            for (int x = opaque.rect.left; x < opaque.rect.right; ++x) {
                std::copy_n(opaque.At(x, y), 3, withAlpha.At(x, y));
                // An alpha of 1 leaves the colours unchanged when they are multiplied by it, so
                // both paths start from the same numbers.
                withAlpha.At(x, y)[3] = 1;
            }
        }
        Image<float> plain(opaque.Clone());
        ApplyFocus(focus, plain, abortTester, Spread(4, std::make_shared<PlaneStore>()));
        ApplyFocus(focus, withAlpha, abortTester, Spread(4, std::make_shared<PlaneStore>()));
        int brightened = 0;
        for (int y = opaque.rect.top; y < opaque.rect.bottom; ++y) {
            for (int x = opaque.rect.left; x < opaque.rect.right; ++x) {
                // Compared pixel by pixel and only over the three colours, because the rows are
                // laid out differently, with 3 and 4 floats a pixel.
                ASSERT_EQ(std::memcmp(plain.At(x, y), withAlpha.At(x, y), 3 * sizeof(float)), 0)
                    << hwy::TargetName(target) << ", pixel " << x << ", " << y;
                brightened += plain.At(x, y)[0] > opaque.At(x, y)[0];
            }
        }
        // More than half of the 67400 pixels must have gained red; otherwise two paths that both
        // did nothing would pass.
        EXPECT_GT(brightened, opaque.rect.Area() / 2) << hwy::TargetName(target);
    }
    hwy::SetSupportedTargetsForTest(0);
}

TEST_F(SharedWork, ACancelledRenderStopsEveryThread)
{
    Set({{Key::Clarity, 60}});
    Image<float> image = Noise(PixelOrganization::RGB(), {0, 0, 400, 300});
    // Set before either call, so the threads find the render already cancelled. The exception has
    // to travel from the piece that notices it through Spread to the calling thread.
    abortTester.Abort();
    EXPECT_THROW(ApplyClarity(ClaritySettings::From(params).value(), image, abortTester, Spread(6)),
                 RenderAbortException);
    EXPECT_THROW(GaussianBlur(image, image, 20, abortTester, BlurEdges::Replicate, Spread(6)), RenderAbortException);
}

} // namespace
