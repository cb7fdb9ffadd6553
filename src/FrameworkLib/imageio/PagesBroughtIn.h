#pragma once

#include <QFuture>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

/// Brings in the pages of a fresh block on the other cores while this thread fills it from the start, instead of
/// waiting at each page for the system to clear it. Populating leaves the contents as they are, so the helpers and the
/// writer may meet on a page. Waits for the helpers when it goes.
class PagesBroughtIn {
public:
    /// Starts on the `size` bytes from `data`. A block under 16 MiB is left alone, as is any where the system cannot
    /// populate pages.
    PagesBroughtIn(void* data, std::size_t size);
    ~PagesBroughtIn() { m_done.waitForFinished(); }
    PagesBroughtIn(const PagesBroughtIn&) = delete;
    PagesBroughtIn& operator=(const PagesBroughtIn&) = delete;

    /// False for a small block, and where the system cannot populate pages.
    bool Populates() const { return m_populates; }

private:
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> m_chunks;
    QFuture<void> m_done;
    bool m_populates = false;
};
