#include "FrameworkLib/imageio/PagesBroughtIn.h"

#include <QtConcurrentMap>

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

// Older system headers do not name it; a kernel that does not know it refuses it, and nothing is brought in.
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

PagesBroughtIn::PagesBroughtIn(void* data, std::size_t size)
{
    // Below this, the cores would take longer to start than the clearing does.
    constexpr std::size_t kSmallestWorthIt = std::size_t{16} << 20;
    constexpr std::size_t kChunk = std::size_t{2} << 20;
    if (size < kSmallestWorthIt)
        return;
    // Whole pages only: the first and last may be shared with other memory, which the writer does not need.
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = (reinterpret_cast<std::uintptr_t>(data) + pageSize - 1) / pageSize * pageSize;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / pageSize * pageSize;
    if (madvise(reinterpret_cast<void*>(start), std::min<std::uintptr_t>(end - start, kChunk), MADV_POPULATE_WRITE) !=
        0)
        return;
    m_populates = true;
    for (std::uintptr_t chunk = start + kChunk; chunk < end; chunk += kChunk)
        m_chunks.emplace_back(chunk, std::min(chunk + kChunk, end));
    m_done = QtConcurrent::map(m_chunks, [](const std::pair<std::uintptr_t, std::uintptr_t>& chunk) {
        madvise(reinterpret_cast<void*>(chunk.first), chunk.second - chunk.first, MADV_POPULATE_WRITE);
    });
}
