#pragma once

#include <cstddef>
#include <memory>

/// Memory for pictures that are rendered again and again at the same size, as the preview is while a slider moves.
///
/// A block comes back to the recycler only when the last buffer or view of it has let it go, so a picture that is
/// still shown or held is never handed out again. The recycler keeps up to `keptBytes` of such blocks, the most
/// recently returned, and gives one of exactly the asked size to the next request: its pages are already the
/// process's, and the system need not clear them again. Other sizes, and what exceeds the limit, are freed. Blocks may
/// outlive the recycler, and may be returned from any thread.
class PixelRecycler {
public:
    explicit PixelRecycler(std::size_t keptBytes);
    ~PixelRecycler();

    PixelRecycler(const PixelRecycler&) = delete;
    PixelRecycler& operator=(const PixelRecycler&) = delete;

    /// At least `size` bytes, aligned to a cache line. Throws `std::bad_alloc`.
    std::shared_ptr<void> Allocate(std::size_t size);

    /// Frees every block that is kept.
    void Clear();

    /// The bytes of the blocks kept for reuse. Only tests call it.
    std::size_t KeptBytes() const;

private:
    struct Pool;
    std::shared_ptr<Pool> m_pool;
};
