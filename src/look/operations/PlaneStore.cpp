#include "look/operations/PlaneStore.h"

#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct Block {
    void* memory;
    std::size_t size;
};

void Unmap(const Block& block)
{
    munmap(block.memory, block.size);
}

} // namespace

class PlaneStore::Blocks {
public:
    ~Blocks()
    {
        for (const Block& block : m_free)
            Unmap(block);
    }

    /// The smallest free block that is large enough. Free blocks too small for it are given back, since tiles of one
    /// render are alike and the small ones would most likely lie idle.
    Block Take(std::size_t size)
    {
        std::unique_lock lock(m_mutex);
        const auto fits = [&](const Block& block) { return block.size >= size; };
        auto best = m_free.end();
        for (auto it = m_free.begin(); it != m_free.end(); ++it) {
            if (fits(*it) && (best == m_free.end() || it->size < best->size))
                best = it;
        }
        if (best != m_free.end()) {
            const Block block = *best;
            m_free.erase(best);
            return block;
        }
        std::vector<Block> tooSmall;
        std::swap(tooSmall, m_free);
        lock.unlock();
        for (const Block& block : tooSmall)
            Unmap(block);

        const std::size_t rounded = (std::max<std::size_t>(size, 1) + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = mmap(nullptr, rounded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        madvise(memory, rounded, MADV_HUGEPAGE);
        return {memory, rounded};
    }

    void Give(const Block& block)
    {
        const std::scoped_lock lock(m_mutex);
        m_free.push_back(block);
    }

private:
    std::mutex m_mutex;
    std::vector<Block> m_free;
};

PlaneStore::PlaneStore() : m_blocks(std::make_shared<Blocks>()) {}

PlaneStore::~PlaneStore() = default;

std::shared_ptr<void> PlaneStore::Take(std::size_t size)
{
    const Block block = m_blocks->Take(size);
    try {
        return {block.memory, [blocks = m_blocks, block](void*) { blocks->Give(block); }};
    } catch (...) {
        Unmap(block);
        throw;
    }
}
