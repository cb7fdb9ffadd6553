#include "look/lensblur/ReadPages.h"
#include "ovlib/image/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include <unistd.h>

namespace {

constexpr IntRect kPicture(0, 0, 1000, 300);
constexpr int kReach = 24;

/// A 4 x 3 grid of parts over the picture, each read with the reach of its kernels, which is mirrored at the edges.
std::vector<IntRect> PartReads()
{
    std::vector<IntRect> reads;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            reads.push_back(IntRect(column * 250, row * 100, column * 250 + 250, row * 100 + 100).Expanded(kReach));
    }
    return reads;
}

/// Every sample is 0x5A5A until its page is given back.
Image<std::uint16_t> Filled()
{
    Image<std::uint16_t> picture(PixelOrganization::RGB(false, ColorSpaceId::SRGB), kPicture);
    for (int y = kPicture.top; y < kPicture.bottom; ++y)
        std::ranges::fill(picture.Row(y), std::uint16_t(0x5A5A));
    return picture;
}

/// Whether any sample within `area` is no longer what it was.
bool Lost(const Image<std::uint16_t>& picture, const IntRect& area)
{
    for (int y = area.top; y < area.bottom; ++y) {
        const auto row = picture.Row(y, area.left, area.right);
        if (std::ranges::any_of(row, [](std::uint16_t v) { return v != 0x5A5A; }))
            return true;
    }
    return false;
}

/// The share of the picture's whole pages that read 0.
double ShareGivenBack(const Image<std::uint16_t>& picture)
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto* bytes = picture.OVImageBuffer::At<unsigned char>(kPicture.left, kPicture.top);
    const std::size_t size = std::size_t(picture.rowBytes) * kPicture.Height();
    const std::size_t skip = (page - reinterpret_cast<std::uintptr_t>(bytes) % page) % page;
    std::size_t pages = 0;
    std::size_t zero = 0;
    for (std::size_t offset = skip; offset + page <= size; offset += page, ++pages)
        zero += std::all_of(bytes + offset, bytes + offset + page, [](unsigned char b) { return b == 0; });
    return double(zero) / double(pages);
}

} // namespace

TEST(ReadPages, GivesBackNothingThatAnUnfinishedPartReadsAndAllOnceEveryPartHasFinished)
{
    const std::vector<IntRect> reads = PartReads();
    for (const auto release : {ReadPages::Release::Batched, ReadPages::Release::OneByOne}) {
        for (const unsigned seed : {1U, 2U, 3U}) {
            Image<std::uint16_t> picture = Filled();
            ReadPages pages(picture, reads, release);
            std::vector<std::size_t> order(reads.size());
            std::iota(order.begin(), order.end(), 0);
            std::shuffle(order.begin(), order.end(), std::minstd_rand(seed));
            for (std::size_t done = 0; done < order.size(); ++done) {
                pages.Finished(order[done]);
                for (std::size_t later = done + 1; later < order.size(); ++later) {
                    const IntRect area = ReadPages::ReadArea(reads[order[later]], kPicture);
                    ASSERT_FALSE(Lost(picture, area)) << "part " << order[later] << " after " << done + 1;
                }
            }
            // One by one, a run too short to go alone stays: a page or two at the ends of the first rows that went.
            const double share = ShareGivenBack(picture);
            if (release == ReadPages::Release::Batched)
                EXPECT_EQ(share, 1.0) << seed;
            else
                EXPECT_GT(share, 0.9) << seed;
        }
    }
}

TEST(ReadPages, ReadsMirroredAtTheEdgesAndKeepsPicturesThatDoNotOwnTheirRows)
{
    // As `IntRect::ReflectInside` mirrors them: the edge pixel is not repeated, and what lies beyond is held to it.
    const struct {
        IntRect read;
        IntRect area;
    } cases[] = {
        {{-24, -24, 274, 124}, {0, 0, 274, 124}},     {{726, 176, 1024, 324}, {726, 176, 1000, 300}},
        {{-10, 50, 5, 60}, {0, 50, 11, 60}},          {{-5000, 0, 10, 1}, {0, 0, 1000, 1}},
        {{100, 100, 200, 200}, {100, 100, 200, 200}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadPages::ReadArea(c.read, kPicture), c.area) << c.read.left << ", " << c.read.top;

    // What no part reads goes at once.
    Image<std::uint16_t> picture = Filled();
    const ReadPages top(picture, {{0, 0, 1000, 100}});
    EXPECT_FALSE(Lost(picture, {0, 0, 1000, 100}));
    EXPECT_GT(ShareGivenBack(picture), 0.6);

    // A view of some columns shares its rows' memory with the columns beside it.
    picture = Filled();
    const Image<std::uint16_t> columns(picture, {0, 0, 999, 300});
    ReadPages pages(columns, {columns.rect});
    pages.Finished(0);
    EXPECT_FALSE(Lost(picture, kPicture));
}
