/*
 * Hands out aligned memory blocks and takes them back for reuse through the deleter of the pointer
 * it returns. A request first looks for a kept block of the same size and allocates a new one only
 * if there is none. The kept blocks and their byte count change together under one mutex, since
 * blocks may come back on any thread.
 */
#include "FrameworkLib/render/PixelRecycler.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>

#include <sys/mman.h>

namespace {

constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

void* AllocateBlock(std::size_t size)
{
    void* memory = nullptr;
    // At least one byte is asked for, because a size of zero may yield a null pointer.
    if (posix_memalign(&memory, kCacheLine, std::max<std::size_t>(size, 1)) != 0)
        throw std::bad_alloc();
    // As for any picture: huge pages make the first touch of each page 512 times rarer.
    void* firstHugePage = memory;
    std::size_t space = size;
    // Finds the first 2 MiB boundary in the block, and fails if no whole huge page follows it. A 5
    // MiB block that starts 1 MiB past a boundary gets the advice for its last 4 MiB. It is only a
    // hint, so its result is not checked.
    if (std::align(kHugePage, kHugePage, firstHugePage, space))
        madvise(firstHugePage, space / kHugePage * kHugePage, MADV_HUGEPAGE);
    return memory;
}

struct Block {
    void* memory;
    std::size_t size;
};

} // namespace

struct PixelRecycler::Pool {
    explicit Pool(std::size_t limit) : limit(limit) {}
    ~Pool() { Clear(); }

    /// Keeps the block, most recent first, and frees the oldest beyond the limit.
    void Return(Block block)
    {
        // Collected under the lock but freed after it, so that other threads do not wait while
        // memory goes back to the system.
        std::deque<Block> dropped;
        {
            const std::lock_guard lock(mutex);
            // Kept, such a block would push out all the others and then itself.
            if (block.size > limit) {
                dropped.push_back(block);
            } else {
                kept.push_front(block);
                keptBytes += block.size;
                // With a limit of 100 and two blocks of 40 kept, a third makes 120, so the oldest
                // goes and 80 remain.
                while (keptBytes > limit) {
                    keptBytes -= kept.back().size;
                    dropped.push_back(kept.back());
                    kept.pop_back();
                }
            }
        }
        for (const Block& old : dropped)
            std::free(old.memory);
    }

    void* Take(std::size_t size)
    {
        const std::lock_guard lock(mutex);
        for (auto block = kept.begin(); block != kept.end(); ++block) {
            // Only an exact match will do, since the deleter returns the block under the size that
            // was asked for.
            if (block->size == size) {
                void* memory = block->memory;
                keptBytes -= size;
                kept.erase(block);
                return memory;
            }
        }
        return nullptr;
    }

    void Clear()
    {
        std::deque<Block> dropped;
        {
            const std::lock_guard lock(mutex);
            dropped.swap(kept);
            keptBytes = 0;
        }
        for (const Block& old : dropped)
            std::free(old.memory);
    }

    const std::size_t limit;
    mutable std::mutex mutex;
    std::deque<Block> kept;
    std::size_t keptBytes = 0;
};

PixelRecycler::PixelRecycler(std::size_t keptBytes) : m_pool(std::make_shared<Pool>(keptBytes)) {}

PixelRecycler::~PixelRecycler() = default;

std::shared_ptr<void> PixelRecycler::Allocate(std::size_t size)
{
    void* memory = m_pool->Take(size);
    if (!memory)
        memory = AllocateBlock(size);
    // The deleter holds the pool only weakly: a block let go of after the recycler is gone is simply freed.
    const std::weak_ptr<Pool> pool = m_pool;
    // `owner` keeps the pool alive during the return. If the recycler goes away meanwhile, the
    // pool's destructor runs when `owner` is released and frees the block just kept.
    return {memory, [pool, size](void* block) {
                if (const auto owner = pool.lock())
                    owner->Return({block, size});
                else
                    std::free(block);
            }};
}

void PixelRecycler::Clear()
{
    m_pool->Clear();
}

std::size_t PixelRecycler::KeptBytes() const
{
    const std::lock_guard lock(m_pool->mutex);
    return m_pool->keptBytes;
}
