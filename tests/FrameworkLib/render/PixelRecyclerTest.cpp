/*
 * Checks, through addresses and KeptBytes, when a block from PixelRecycler returns to its stock,
 * which blocks the stock keeps and who gets them again. Blocks are shared pointers, so a return
 * happens when the last owner lets go, without a call to the recycler. Addresses are noted before
 * the release and afterwards compared, not read through.
 */
#include "FrameworkLib/render/PixelRecycler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

} // namespace

TEST(PixelRecycler, HandsOutOnlyMemoryThatNobodyHoldsAnyMore)
{
    PixelRecycler recycler(10 * kMiB);
    std::shared_ptr<void> shown = recycler.Allocate(4 * kMiB);
    std::shared_ptr<void> view = shown;
    void* const address = shown.get();

    // Held by a view alone, the block is still out.
    shown.reset();
    const std::shared_ptr<void> next = recycler.Allocate(4 * kMiB);
    EXPECT_NE(next.get(), address);
    EXPECT_EQ(recycler.KeptBytes(), 0U);

    view.reset();
    EXPECT_EQ(recycler.KeptBytes(), 4 * kMiB);
    // This 3 MiB block goes back at the end of the statement. The stock then holds 4 + 3 = 7 MiB,
    // within the limit of 10, so the 4 MiB block is still there for the next request.
    EXPECT_NE(recycler.Allocate(3 * kMiB).get(), address) << "only a block of the asked size is given again";
    EXPECT_EQ(recycler.Allocate(4 * kMiB).get(), address);
}

TEST(PixelRecycler, KeepsTheLatestBlocksWithinItsLimit)
{
    PixelRecycler recycler(10 * kMiB);
    std::vector<std::shared_ptr<void>> blocks;
    for (int i = 0; i < 4; ++i)
        blocks.push_back(recycler.Allocate(3 * kMiB));
    std::vector<void*> addresses;
    for (auto& block : blocks) {
        addresses.push_back(block.get());
        block.reset();
    }
    // Three fit: the first returned is freed.
    EXPECT_EQ(recycler.KeptBytes(), 9 * kMiB);
    recycler.Allocate(11 * kMiB).reset(); // larger than the limit: never kept
    EXPECT_EQ(recycler.KeptBytes(), 9 * kMiB);

    std::vector<std::shared_ptr<void>> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(recycler.Allocate(3 * kMiB));
    // Blocks 1 to 3 were kept, so the index starts at 1. The order in which they are given again
    // is left open.
    for (int i = 1; i < 4; ++i)
        EXPECT_NE(std::ranges::find(again, addresses[i], &std::shared_ptr<void>::get), again.end()) << i;
    EXPECT_EQ(recycler.KeptBytes(), 0U);

    again.clear();
    recycler.Clear();
    EXPECT_EQ(recycler.KeptBytes(), 0U);
}

TEST(PixelRecycler, BlocksMayOutliveItAndComeBackFromAnyThread)
{
    std::shared_ptr<void> survivor;
    {
        PixelRecycler recycler(64 * kMiB);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([&recycler] {
                for (int i = 0; i < 200; ++i) {
                    // The sizes run through 1, 2 and 3 MiB, and the block goes back at the end of
                    // each pass, on the worker's own thread while others allocate.
                    const auto block = recycler.Allocate(kMiB * (1 + i % 3));
                    static_cast<char*>(block.get())[0] = char(i);
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_LE(recycler.KeptBytes(), 64 * kMiB);
        survivor = recycler.Allocate(kMiB);
    }
    static_cast<char*>(survivor.get())[kMiB - 1] = 1;
    survivor.reset(); // freed, with the recycler gone
}
