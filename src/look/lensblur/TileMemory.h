#pragma once

#include <cstddef>
#include <memory>

/// Memory for the large planes and spectra of the lens blur's tiles. A block that a tile lets go of is kept for the
/// next tile that needs one of about its size, so that the system need not map, clear and unmap fresh pages for
/// every tile, which all threads of the process wait for. Free blocks are kept while all blocks together take no
/// more than a footprint, and beyond it only a small reserve, those used last; the others give their pages back but
/// keep their addresses for later tiles. So the memory of the large tiles at the start of a block is not held while
/// the small ones follow, nor sits in the allocator's arenas afterwards.
/// Safe to use from several threads; blocks still in use when it goes outlive it.
class TileMemory {
public:
    /// `footprint` in bytes.
    explicit TileMemory(std::size_t footprint = 0);
    ~TileMemory();
    TileMemory(const TileMemory&) = delete;
    TileMemory& operator=(const TileMemory&) = delete;

    /// While it lives, what its thread allocates through `Allocate` comes from the memory given.
    class Use {
    public:
        explicit Use(TileMemory& memory);
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        TileMemory* m_outer;
    };

    /// At least `size` bytes aligned to a cache line, not cleared: from the memory in use on this thread, or from the
    /// heap when there is none or the block is small. Throws `std::bad_alloc`.
    static std::shared_ptr<void> Allocate(std::size_t size);

    /// The bytes of the blocks in use now.
    std::size_t LentBytes() const;

    /// The bytes kept for reuse now. Only tests call it.
    std::size_t KeptBytes() const;

private:
    class Blocks;
    std::shared_ptr<Blocks> m_blocks;
};
