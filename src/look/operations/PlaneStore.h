#pragma once

#include <cstddef>
#include <memory>

/// Memory for the float planes of one render, handed from tile to tile: a tile takes over what the one before let go
/// of, instead of having the system hand out and clear fresh pages, and the allocator's arenas never hold on to it.
/// Safe to use from several threads; blocks still in use when the store goes outlive it.
class PlaneStore {
public:
    PlaneStore();
    ~PlaneStore();
    PlaneStore(const PlaneStore&) = delete;
    PlaneStore& operator=(const PlaneStore&) = delete;

    /// At least `size` bytes, aligned to a page, not cleared. They come back to the store when the last holder lets
    /// go. Planes of one `kind` (a layout, say) are given the blocks that such planes had before, where they fit.
    /// Throws `std::bad_alloc`.
    std::shared_ptr<void> Take(std::size_t size, int kind = 0);

private:
    class Blocks;
    std::shared_ptr<Blocks> m_blocks;
};
