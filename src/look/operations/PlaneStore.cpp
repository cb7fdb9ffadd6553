#include "look/operations/PlaneStore.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

/// What a block may grow to beyond its first size: tiles of one render differ a little in size, and a plane of one
/// kind may follow one of another in the same block.
constexpr std::size_t kSmallestGrowth = std::size_t(32) << 20;

struct Block {
    void* memory;
    std::size_t capacity; ///< Reserved address space; only what has been handed out is backed by memory.
    std::size_t written;  ///< How much of it is backed by memory, from its start, in whole huge pages.
    int kind;             ///< Of the plane it held last.
};

std::size_t ToHugePages(std::size_t size)
{
    return (std::max<std::size_t>(size, 1) + kHugePage - 1) / kHugePage * kHugePage;
}

/// How much of the first `size` bytes of `memory` is backed by memory: a plane that no step used was never written.
std::size_t WrittenPart(void* memory, std::size_t size) noexcept
{
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    std::array<unsigned char, 4096> resident;
    std::size_t written = 0;
    for (std::size_t start = 0; start < size; start += resident.size() * page) {
        const std::size_t length = std::min(size - start, resident.size() * page);
        if (mincore(static_cast<char*>(memory) + start, length, resident.data()) != 0)
            return size;
        for (std::size_t i = 0, pages = (length + page - 1) / page; i < pages; ++i) {
            if ((resident[i] & 1) != 0)
                written = start + (i + 1) * page;
        }
    }
    return written == 0 ? 0 : ToHugePages(written);
}

void Unmap(const Block& block)
{
    munmap(block.memory, block.capacity);
}

} // namespace

class PlaneStore::Blocks {
public:
    ~Blocks()
    {
        for (const Block& block : m_free)
            Unmap(block);
    }

    /// The free block of planes of the same kind whose written part comes closest to `size`, so that a plane finds
    /// the pages a plane like it left, and the system has as few fresh pages to clear as it can: a block that is a
    /// little short grows into its reserve. Kinds are kept apart, for a plane that a look leaves unused must not take
    /// the pages that another kind would have found, and a kind that took another's would leave that one short. A new
    /// block only when none can hold it; the others are kept for the other planes of a tile.
    Block Take(std::size_t size, int kind)
    {
        const std::size_t rounded = ToHugePages(size);
        {
            const std::scoped_lock lock(m_mutex);
            const auto distance = [&](const Block& block) {
                return block.written >= rounded ? block.written - rounded : rounded - block.written;
            };
            // Of two as close, the one that needs no fresh pages.
            const auto better = [&](const Block& block, const Block& than) {
                return distance(block) < distance(than) ||
                       (distance(block) == distance(than) && block.written > than.written);
            };
            auto best = m_free.end();
            for (auto it = m_free.begin(); it != m_free.end(); ++it) {
                if (it->kind == kind && it->capacity >= rounded && (best == m_free.end() || better(*it, *best)))
                    best = it;
            }
            if (best != m_free.end()) {
                const Block block = *best;
                m_free.erase(best);
                return block;
            }
        }

        // Address space alone: pages are backed, and cleared, only as they are first written.
        const std::size_t capacity = std::max(2 * rounded, rounded + kSmallestGrowth);
        void* memory =
            mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        madvise(memory, capacity, MADV_HUGEPAGE);
        return {memory, capacity, 0, kind};
    }

    /// `handedOut` of it was handed out last time.
    void Give(Block block, std::size_t handedOut)
    {
        block.written = std::max(block.written, WrittenPart(block.memory, ToHugePages(handedOut)));
        const std::scoped_lock lock(m_mutex);
        m_free.push_back(block);
    }

private:
    std::mutex m_mutex;
    std::vector<Block> m_free;
};

PlaneStore::PlaneStore() : m_blocks(std::make_shared<Blocks>()) {}

PlaneStore::~PlaneStore() = default;

std::shared_ptr<void> PlaneStore::Take(std::size_t size, int kind)
{
    const Block block = m_blocks->Take(size, kind);
    try {
        return {block.memory, [blocks = m_blocks, block, size](void*) { blocks->Give(block, size); }};
    } catch (...) {
        Unmap(block);
        throw;
    }
}
