#include "look/lensblur/TileMemory.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace {

/// Below this, the heap serves as well.
constexpr std::size_t kLeastKeptBytes = std::size_t(128) << 10;

/// Blocks are mapped in multiples of this.
constexpr std::size_t kGranule = std::size_t(64) << 10;

/// Free blocks kept for reuse in any case, the most recently returned: about what one thread lets go of after a large
/// tile, for the next to take over.
constexpr std::size_t kReserveBytes = std::size_t(16) << 20;

constexpr std::size_t kCacheLine = 64;

struct Block {
    void* memory;
    std::size_t size;
    void* mapping; ///< Around the block.
    std::size_t mappedSize;
};

void Unmap(const Block& block)
{
    munmap(block.mapping, block.mappedSize);
}

/// Blocks of at least this size begin on a huge page and are made of huge pages as far as they cover whole ones: a
/// first touch then costs a fault for 2 MiB instead of for each 4 KiB. Their ends are small pages, so that no block
/// holds more than a granule beyond what was asked for, for the pages of a block stay with it while it is kept.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kLeastHugeBytes = kHugePage * 3 / 4;

std::size_t RoundedSize(std::size_t size)
{
    return (size + kGranule - 1) / kGranule * kGranule;
}

/// A fresh block of `size`, a multiple of the granule, aligned to a huge page if it is large. The mapping is then a
/// huge page longer, since only what is touched takes memory, and unmapping its ends would cost as much as the mapping
/// itself.
Block Map(std::size_t size)
{
    const bool huge = size >= kLeastHugeBytes;
    const std::size_t mapped = huge ? size + kHugePage : size;
    auto* memory =
        static_cast<char*>(mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    if (!huge)
        return {memory, size, memory, mapped};

    char* const aligned = memory + (kHugePage - reinterpret_cast<std::uintptr_t>(memory) % kHugePage) % kHugePage;
    madvise(aligned, size, MADV_HUGEPAGE);
    return {aligned, size, memory, mapped};
}

thread_local TileMemory* t_memory = nullptr;

/// The smallest of `blocks` that holds `size` bytes and is at most twice as large.
std::deque<Block>::iterator BestFit(std::deque<Block>& blocks, std::size_t size)
{
    auto best = blocks.end();
    for (auto it = blocks.begin(); it != blocks.end(); ++it) {
        if (it->size >= size && it->size <= 2 * size && (best == blocks.end() || it->size < best->size))
            best = it;
    }
    return best;
}

} // namespace

class TileMemory::Blocks {
public:
    explicit Blocks(std::size_t footprint) : m_footprint(footprint) {}

    ~Blocks()
    {
        for (const std::deque<Block>* blocks : {&m_free, &m_emptied}) {
            for (const Block& block : *blocks)
                Unmap(block);
        }
    }

    /// The smallest free block that fits and is at most twice as large: one with its pages if there is one, else one
    /// whose pages were given back, else a fresh one.
    Block Take(std::size_t size)
    {
        const std::size_t rounded = RoundedSize(size);
        {
            const std::scoped_lock lock(m_mutex);
            for (std::deque<Block>* blocks : {&m_free, &m_emptied}) {
                if (const auto best = BestFit(*blocks, rounded); best != blocks->end()) {
                    const Block block = *best;
                    blocks->erase(best);
                    if (blocks == &m_free)
                        m_freeBytes -= block.size;
                    m_lentBytes += block.size;
                    return block;
                }
            }
        }
        const Block block = Map(rounded);
        m_lentBytes += block.size;
        return block;
    }

    /// Keeps the block, and gives back the pages of those unused the longest while more than the reserve is kept.
    /// Their addresses stay, for changing the mappings would make every thread of the process wait.
    void Give(const Block& block)
    {
        std::vector<Block> surplus;
        {
            const std::scoped_lock lock(m_mutex);
            m_free.push_back(block);
            m_freeBytes += block.size;
            m_lentBytes -= block.size;
            while (m_freeBytes > kReserveBytes && m_freeBytes + m_lentBytes > m_footprint) {
                surplus.push_back(m_free.front());
                m_freeBytes -= m_free.front().size;
                m_free.pop_front();
            }
        }
        for (const Block& emptied : surplus)
            madvise(emptied.memory, emptied.size, MADV_DONTNEED);
        if (!surplus.empty()) {
            const std::scoped_lock lock(m_mutex);
            m_emptied.insert(m_emptied.end(), surplus.begin(), surplus.end());
        }
    }

    std::size_t FreeBytes() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_freeBytes;
    }

    std::size_t LentBytes() const { return m_lentBytes; }

private:
    const std::size_t m_footprint;
    mutable std::mutex m_mutex;
    std::deque<Block> m_free;    ///< The longest unused first.
    std::deque<Block> m_emptied; ///< Without their pages.
    std::size_t m_freeBytes = 0;
    std::atomic<std::size_t> m_lentBytes = 0;
};

TileMemory::TileMemory(std::size_t footprint) : m_blocks(std::make_shared<Blocks>(footprint)) {}

TileMemory::~TileMemory() = default;

TileMemory::Use::Use(TileMemory& memory) : m_outer(t_memory)
{
    t_memory = &memory;
}

TileMemory::Use::~Use()
{
    t_memory = m_outer;
}

std::shared_ptr<void> TileMemory::Allocate(std::size_t size)
{
    if (t_memory && size >= kLeastKeptBytes) {
        const Block block = t_memory->m_blocks->Take(size);
        try {
            return {block.memory, [blocks = t_memory->m_blocks, block](void*) { blocks->Give(block); }};
        } catch (...) {
            Unmap(block);
            throw;
        }
    }

    void* memory = nullptr;
    if (posix_memalign(&memory, kCacheLine, std::max<std::size_t>(size, 1)) != 0)
        throw std::bad_alloc();
    return {memory, std::free};
}

std::size_t TileMemory::LentBytes() const
{
    return m_blocks->LentBytes();
}

std::size_t TileMemory::KeptBytes() const
{
    return m_blocks->FreeBytes();
}
