#include "look/lensblur/TileMemory.h"
#include "look/lensblur/FloatPlane.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr std::size_t kMebibyte = std::size_t(1) << 20;

TEST(TileMemory, HandsABlockOnToTheNextRequestOfAboutItsSize)
{
    TileMemory memory;
    const TileMemory::Use use(memory);
    std::shared_ptr<void> first = TileMemory::Allocate(kMebibyte);
    void* const address = first.get();
    EXPECT_EQ(memory.LentBytes(), kMebibyte);
    first.reset();
    EXPECT_EQ(memory.KeptBytes(), kMebibyte);
    EXPECT_EQ(memory.LentBytes(), 0U);

    // Much smaller requests would leave most of it idle; a slightly smaller one takes it over.
    std::shared_ptr<void> small = TileMemory::Allocate(kMebibyte / 4);
    EXPECT_NE(small.get(), address);
    std::shared_ptr<void> similar = TileMemory::Allocate(kMebibyte - 100000);
    EXPECT_EQ(similar.get(), address);
    EXPECT_EQ(memory.KeptBytes(), 0U);

    // Large blocks begin on a huge page, and hold no more than a granule of 64 KiB beyond what was asked for.
    const std::size_t lent = memory.LentBytes();
    std::shared_ptr<void> large = TileMemory::Allocate(3 * kMebibyte + 1);
    void* const largeAddress = large.get();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(largeAddress) % (2 * kMebibyte), 0U);
    EXPECT_EQ(memory.LentBytes() - lent, 3 * kMebibyte + 64 * 1024);
    large.reset();
    EXPECT_EQ(TileMemory::Allocate(3 * kMebibyte - 100000).get(), largeAddress);
}

TEST(TileMemory, KeepsLittleAndOutlivesNothingItLends)
{
    std::shared_ptr<void> survivor;
    FloatPlane plane;
    {
        TileMemory memory;
        {
            const TileMemory::Use use(memory);
            std::vector<std::shared_ptr<void>> blocks;
            for (int i = 0; i < 20; ++i)
                blocks.push_back(TileMemory::Allocate(4 * kMebibyte));
            survivor = TileMemory::Allocate(2 * kMebibyte);
            plane = MakeFloatPlane({0, 0, 1000, 1000});
            blocks.clear();
            EXPECT_LE(memory.KeptBytes(), 16 * kMebibyte);
        }
        // Another thread, and this one once the scope is gone, take from the heap: nothing comes back.
        const std::size_t kept = memory.KeptBytes();
        std::thread([] { TileMemory::Allocate(kMebibyte); }).join();
        TileMemory::Allocate(kMebibyte);
        EXPECT_EQ(memory.KeptBytes(), kept);
    }
    // Still writable after the memory has gone, and given back without harm.
    std::fill_n(static_cast<char*>(survivor.get()), 2 * kMebibyte, 1);
    plane.Fill(0.5F);
    EXPECT_EQ(plane(999, 999), 0.5F);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(survivor.get()) % 64, 0U);
}

TEST(TileMemory, KeepsFreeBlocksWithinItsFootprint)
{
    for (const std::size_t footprint : {std::size_t(0), 64 * kMebibyte}) {
        TileMemory memory(footprint);
        const TileMemory::Use use(memory);
        std::vector<std::shared_ptr<void>> blocks;
        for (int i = 0; i < 30; ++i)
            blocks.push_back(TileMemory::Allocate(4 * kMebibyte));
        blocks.resize(5);
        EXPECT_EQ(memory.LentBytes(), 20 * kMebibyte);
        // Always a reserve; with a footprint, as much as fits beside what is lent.
        const std::size_t beside = footprint > 20 * kMebibyte ? footprint - 20 * kMebibyte : 0;
        EXPECT_EQ(memory.KeptBytes(), std::max(16 * kMebibyte, beside)) << footprint;
    }
}

} // namespace
