#include "look/lensblur/LinearSource.h"
#include "look/lensblur/aperture/BlurLevels.h"
#include "look/lensblur/convolution/FFTPlan.h"
#include "look/lensblur/convolution/LayeredConvolution.h"
#include "look/lensblur/convolution/LevelTent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>
#include <thread>

namespace {

constexpr IntRect kImage(0, 0, 160, 120);
constexpr IntRect kPart(23, 11, 131, 97);
constexpr int kMargin = 40;

/// Colour noise whose brightest pixels the boost takes far above white, so that sums are held to 0..1.
FloatPlanes BrightSources(const IntRect& padded)
{
    Image<std::uint8_t> picture(PixelOrganization::RGB(false, ColorSpaceId::SRGB), kImage);
    std::minstd_rand random;
    for (int y = kImage.top; y < kImage.bottom; ++y)
        std::ranges::generate(picture.Row(y), [&] { return std::uint8_t(random() % 4 == 0 ? 255 : random() % 256); });
    FloatPlanes sources = LinearSource(picture, 2.2F).ConvertToLinearPlanes(padded);
    for (FloatPlane& plane : sources) {
        for (int y = padded.top; y < padded.bottom; ++y)
            std::ranges::transform(plane.Row(y), plane.Row(y).begin(), [](float v) { return v > 0.9F ? 6 * v : v; });
    }
    return sources;
}

bool SameBytes(const FloatPlane& a, const FloatPlane& b)
{
    for (int y = a.rect.top; y < a.rect.bottom; ++y) {
        if (std::memcmp(a.At(a.rect.left, y), b.At(a.rect.left, y), sizeof(float) * a.Width()) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(PartConvolution, ChannelsAndRangesOfLevelsBlurToTheSameBitsAsOneCall)
{
    // Every focus from 0 to 1 across the picture, and some pixels exactly on a level.
    FloatPlane map(kImage);
    for (int y = kImage.top; y < kImage.bottom; ++y) {
        for (int x = kImage.left; x < kImage.right; ++x)
            map(x, y) = float(x) / float(kImage.right - 1);
    }
    const std::vector<float> levels = BuildLevels(map, 14, 1);
    for (int y = 0; y < 8; ++y)
        map(60 + y, 40 + y) = levels[3];
    const KernelBank bank(ApertureKernel({"Internal&6 Blades", 10, 0, 20, 0}, 14), levels, {70, 50}, 0);
    const int last = bank.LevelCount();
    ASSERT_GE(last, 8);

    const IntRect padded = PaddedTransformRect(kPart, {kMargin, kMargin});
    const FloatPlanes sources = BrightSources(padded);
    FloatPlanes whole = MakeFloatPlanes(3, kPart);
    ProgressRange unreported;
    ConvolveLevelsBySector(sources, whole, bank, map, unreported, DummyAbortTester());

    // Levels of one sector that lie close together share their pieces' transforms, also across ranges.
    PartConvolution grouped(bank, map, kPart, 3, 3);
    ASSERT_TRUE(std::ranges::any_of(grouped.Groups(), [](const auto& group) { return group.end - group.first > 2; }));

    std::vector<int> everyLevel(last);
    std::iota(everyLevel.begin(), everyLevel.end(), 0);
    for (const std::vector<int>& firsts :
         {std::vector<int>{0}, std::vector<int>{0, 1}, std::vector<int>{0, 3, 4, last - 1}, everyLevel}) {
        PartConvolution part(bank, map, kPart, 3, 3);
        for (std::size_t channel = 0; channel < 3; ++channel) {
            FloatPlanes output = MakeFloatPlanes(1, kPart);
            std::vector<FloatPlane> later;
            for (std::size_t range = 0; range < firsts.size(); ++range) {
                // A later range holds only the pixels that it adds to.
                const int end = range + 1 < firsts.size() ? firsts[range + 1] : last;
                FloatPlanes outputs = range == 0 ? output : FloatPlanes{MakeRangePlane(part, {firsts[range], end})};
                ConvolveLevelsBySector(RowsOf({sources[channel]}), outputs, part, unreported, DummyAbortTester(),
                                       {firsts[range], end});
                if (range > 0)
                    later.push_back(outputs.front());
            }
            // The later ranges come as they finish: here the last first.
            for (auto plane = later.rbegin(); plane != later.rend(); ++plane)
                FoldLevelRange(output.front(), *plane, map);
            ClampFoldedRanges(output.front(), map);
            EXPECT_TRUE(SameBytes(output.front(), whole[channel])) << firsts.size() << " ranges, channel " << channel;
        }
    }
}

TEST(PartConvolution, ChannelsAndRangesBlurredSideBySideGiveTheBitsOfOneCall)
{
    // Tasks that start together walk the same levels side by side: those that would wait for a kernel's spectrum
    // that another makes transform their rows meanwhile. A flat half of the map is a level of its own over a box of the
    // part; the rest is a ring of levels in groups, whose pieces go in one pass.
    FloatPlane map(kImage);
    for (int y = kImage.top; y < kImage.bottom; ++y) {
        for (int x = kImage.left; x < kImage.right; ++x)
            map(x, y) = x < 60 ? 0.F : std::clamp(1.2F - std::hypot(float(x - 70), float(y - 50)) / 70, 0.F, 1.F);
    }
    const KernelBank bank(ApertureKernel({"Internal&6 Blades", 10, 0, 20, 0}, 14), BuildLevels(map, 14, 1), {70, 50},
                          0);
    const int last = bank.LevelCount();
    ASSERT_GE(last, 8);
    const FloatPlanes sources = BrightSources(PaddedTransformRect(kPart, {kMargin, kMargin}));
    FloatPlanes whole = MakeFloatPlanes(3, kPart);
    ProgressRange unreported;
    ConvolveLevelsBySector(sources, whole, bank, map, unreported, DummyAbortTester());

    const std::vector<int> firsts{0, 2, last / 2};
    const auto endOf = [&](std::size_t range) { return range + 1 < firsts.size() ? firsts[range + 1] : last; };
    for (int pass = 0; pass < 10; ++pass) {
        PartConvolution part(bank, map, kPart, 3, 3);
        std::vector<FloatPlanes> outputs(3);
        for (FloatPlanes& output : outputs) {
            output.push_back(MakeFloatPlane(kPart));
            for (std::size_t range = 1; range < firsts.size(); ++range)
                output.push_back(MakeRangePlane(part, {firsts[range], endOf(range)}));
        }
        std::atomic<int> waiting = 3 * int(firsts.size());
        std::vector<std::thread> tasks;
        for (int channel = 0; channel < 3; ++channel) {
            for (std::size_t range = 0; range < firsts.size(); ++range) {
                tasks.emplace_back([&, channel, range] {
                    waiting.fetch_sub(1);
                    while (waiting.load() > 0) {
                    }
                    FloatPlanes output{outputs[channel][range]};
                    ProgressRange progress;
                    ConvolveLevelsBySector(RowsOf({sources[channel]}), output, part, progress, DummyAbortTester(),
                                           {firsts[range], endOf(range)});
                });
            }
        }
        for (std::thread& task : tasks)
            task.join();
        for (int channel = 0; channel < 3; ++channel) {
            for (std::size_t range = 1; range < firsts.size(); ++range)
                FoldLevelRange(outputs[channel].front(), outputs[channel][range], map);
            ClampFoldedRanges(outputs[channel].front(), map);
            EXPECT_TRUE(SameBytes(outputs[channel].front(), whole[channel]))
                << "pass " << pass << ", channel " << channel;
        }
    }
}

TEST(PartConvolution, LevelBoxesBoundEveryPixelThatTakesFromALevel)
{
    // A ring of focus, flat runs of 0 and 1 about it, and pixels exactly on levels; the part reaches beyond the map.
    constexpr IntRect kRing(0, 0, 480, 360);
    FloatPlane map(kRing);
    for (int y = kRing.top; y < kRing.bottom; ++y) {
        for (int x = kRing.left; x < kRing.right; ++x) {
            const float distance = std::hypot(float(x - 210), float(y - 150)) / 180;
            map(x, y) = std::clamp(1.5F - distance * 1.5F, 0.F, 1.F);
        }
    }
    const std::vector<float> levels = BuildLevels(map, 14, 1);
    for (int x = 0; x < 12; ++x)
        map(300 + x, 90) = levels[x % levels.size()];
    const KernelBank bank(ApertureKernel({"Internal&6 Blades", 10, 0, 20, 0}, 14), levels, {210, 150}, 0);
    ASSERT_GE(bank.LevelCount(), 8);

    const IntRect partRect(-5, 7, 470, 390);
    PartConvolution part(bank, map, partRect, 3, 1);
    std::vector<PartConvolution::LevelBoxes> expected(bank.LevelCount());
    const IntRect area = partRect.Intersection(map.rect);
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            for (int level = 0; level < bank.LevelCount(); ++level) {
                const float weight = LevelTent(bank, level)(map(x, y));
                const IntRect pixel(x, y, x + 1, y + 1);
                if (weight != 0)
                    expected[level].reached = expected[level].reached.Union(pixel);
                if (weight >= 0.001F)
                    expected[level].weighty = expected[level].weighty.Union(pixel);
            }
        }
    }
    const std::vector<PartConvolution::LevelBoxes>& boxes = part.Boxes();
    ASSERT_EQ(boxes.size(), expected.size());
    int cut = 0;
    for (std::size_t level = 0; level < boxes.size(); ++level) {
        EXPECT_EQ(boxes[level].reached, expected[level].reached) << level;
        EXPECT_EQ(boxes[level].weighty, expected[level].weighty) << level;

        // Each row's columns run from its first pixel that takes anything to past its last; and every pixel of the
        // weighty box that takes anything lies in one piece, and in no other.
        const LevelTent tent(bank, int(level));
        const PartConvolution::LevelBoxes& box = boxes[level];
        cut += box.pieces.size() > 1;
        for (int y = area.top; y < area.bottom; ++y) {
            std::pair<int, int> columns(area.right, area.left);
            for (int x = area.left; x < area.right; ++x) {
                if (tent(map(x, y)) != 0)
                    columns = {std::min(columns.first, x), x + 1};
            }
            const auto [left, right] = box.Columns(y, area);
            if (columns.first < columns.second)
                EXPECT_EQ(std::pair(left, right), columns) << level << ", row " << y;
            else
                EXPECT_GE(left, right) << level << ", row " << y;
            for (int x = box.weighty.left; x < box.weighty.right && y >= box.weighty.top && y < box.weighty.bottom;
                 ++x) {
                const auto holds = [&](const IntRect& piece) { return piece.Contains(x, y); };
                const auto pieces = std::ranges::count_if(box.pieces, holds);
                EXPECT_EQ(pieces, tent(map(x, y)) != 0 ? 1 : int(pieces > 0)) << level << " at " << x << ", " << y;
            }
        }
    }
    // The ring's levels are arcs across the part, cheaper to convolve in pieces.
    EXPECT_GT(cut, 0);

    // Tasks that ask at once share out the part's rows among them, and each sees the same boxes.
    PartConvolution shared(bank, map, partRect, 3, 3);
    std::vector<const std::vector<PartConvolution::LevelBoxes>*> seen(6);
    std::vector<std::thread> tasks;
    for (auto& result : seen)
        tasks.emplace_back([&shared, &result] { result = &shared.Boxes(); });
    for (std::thread& task : tasks)
        task.join();
    for (const auto* other : seen) {
        ASSERT_EQ(other->size(), boxes.size());
        for (std::size_t level = 0; level < boxes.size(); ++level) {
            EXPECT_EQ((*other)[level].reached, boxes[level].reached) << level;
            EXPECT_EQ((*other)[level].weighty, boxes[level].weighty) << level;
            EXPECT_EQ((*other)[level].rows, boxes[level].rows) << level;
            EXPECT_EQ((*other)[level].pieces, boxes[level].pieces) << level;
        }
    }
}

TEST(LinearSource, AChannelOrARowConvertedAloneHasTheBitsOfAllConvertedTogether)
{
    // Beyond the picture on every side, where it is mirrored; with alpha the colours are multiplied by it. Rows are
    // read in runs that start and end inside the picture and beyond it, and samples above white count as white.
    const IntRect rect = kImage.Expanded(9);
    std::minstd_rand random;
    const auto check = [&]<typename T>(const Image<T>& picture) {
        const LinearSource source(picture, 2.2F);
        const FloatPlanes all = source.ConvertToLinearPlanes(rect);
        ASSERT_EQ(int(all.size()), picture.organization.Channels());
        for (int channel = 0; channel < int(all.size()); ++channel) {
            EXPECT_TRUE(SameBytes(source.ConvertToLinearPlane(rect, channel), all[channel])) << channel;
            for (const auto& [left, right] : {std::pair(rect.left, rect.right), {3, 70}, {-4, 1}, {150, 169}}) {
                for (const int y : {rect.top, -1, 0, 57, kImage.bottom - 1, rect.bottom - 1}) {
                    std::vector<float> row(right - left);
                    source.ConvertRow(channel, y, left, right - left, row.data());
                    EXPECT_EQ(std::memcmp(row.data(), all[channel].At(left, y), row.size() * sizeof(float)), 0)
                        << channel << " at " << left << ", " << y;
                }
            }
        }
    };
    for (const bool alpha : {false, true}) {
        Image<std::uint8_t> bytes(PixelOrganization::RGB(alpha, ColorSpaceId::SRGB), kImage);
        Image<std::uint16_t> words(PixelOrganization::RGB(alpha, ColorSpaceId::SRGB), kImage);
        for (int y = kImage.top; y < kImage.bottom; ++y) {
            std::ranges::generate(bytes.Row(y), [&] { return std::uint8_t(random()); });
            std::ranges::generate(words.Row(y), [&] { return std::uint16_t(random() % 33000); });
        }
        check(bytes);
        check(words);
    }
}
