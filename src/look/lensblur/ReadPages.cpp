#include "look/lensblur/ReadPages.h"

#include "ovlib/system/FileDescriptor.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::size_t PageSize()
{
    static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    return page;
}

/// Given back one by one, shorter runs stay until the end.
constexpr std::size_t kLeastRunAlone = std::size_t(64) << 10;

/// A handle on this process for giving back many runs at once, or -1 where the system takes them only one by one.
int OwnProcess()
{
#if defined(SYS_pidfd_open) && defined(SYS_process_madvise)
    struct Handle {
        pid_t process;
        FileDescriptor fd;
    };
    static const Handle handle = [] {
        const pid_t process = getpid();
        FileDescriptor fd(int(syscall(SYS_pidfd_open, process, 0)));
        // Asked to give back nothing, a system that takes this advice from a process for itself says so.
        iovec none{nullptr, 0};
        if (fd && syscall(SYS_process_madvise, fd.Get(), &none, 1, MADV_DONTNEED, 0) < 0)
            fd.Reset();
        return Handle{process, std::move(fd)};
    }();
    // A child of a fork would name its parent.
    return handle.process == getpid() ? handle.fd.Get() : -1;
#else
    return -1;
#endif
}

/// The values that `[first, end)` takes mirrored into `[low, high)` as `IntRect::ReflectInside` mirrors them, once and
/// then held to the edge: the interval that holds them all.
std::pair<int, int> MirroredSpan(int first, int end, int low, int high)
{
    const int last = high - 1;
    const auto mirrored = [&](int v) {
        return std::clamp(v < low ? 2 * low - v : v > last ? 2 * last - v : v, low, last);
    };
    int least = high;
    int most = low - 1;
    // The stretches before, within and after the span map each in one direction: their ends bound what they give.
    for (const auto& [from, to] :
         {std::pair{first, std::min(end, low) - 1}, std::pair{std::max(first, low), std::min(end, high) - 1},
          std::pair{std::max(first, high), end - 1}}) {
        if (from > to)
            continue;
        for (const int v : {from, to}) {
            least = std::min(least, mirrored(v));
            most = std::max(most, mirrored(v));
        }
    }
    return {least, most + 1};
}

} // namespace

ReadPages::ReadPages(const OVImageBuffer& picture, const std::vector<IntRect>& reads, Release release)
    : m_picture(picture), m_oneByOne(release == Release::OneByOne || OwnProcess() < 0)
{
    const IntRect& rect = picture.rect;
    for (const IntRect& read : reads)
        m_areas.push_back(ReadArea(read, rect));
    // Rows with no room for another pixel at their ends are the memory's whole rows, one after another.
    if (!picture.data || rect.IsEmpty() || picture.bytesPerPixel <= 0 ||
        picture.rowBytes - rect.Width() * picture.bytesPerPixel >= picture.bytesPerPixel)
        return;
    const std::size_t page = PageSize();
    const auto begin = reinterpret_cast<std::uintptr_t>(picture.data);
    const std::uintptr_t end = begin + std::size_t(picture.rowBytes) * std::size_t(rect.Height());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    if (end / page * page <= first)
        return;
    m_first = reinterpret_cast<unsigned char*>(first);
    m_pageCount = (end / page * page - first) / page;
    m_readers = std::vector<std::atomic<int>>(m_pageCount);
    for (const IntRect& area : m_areas)
        ForEachPage(area, [&](std::size_t p) { m_readers[p].fetch_add(1, std::memory_order_relaxed); });

    // What no part reads goes at once.
    std::vector<std::pair<std::size_t, std::size_t>> unread;
    for (std::size_t p = 0; p < m_pageCount; ++p) {
        if (m_readers[p].load(std::memory_order_relaxed) != 0)
            continue;
        if (!unread.empty() && unread.back().second == p)
            ++unread.back().second;
        else
            unread.emplace_back(p, p + 1);
    }
    GiveBack(unread);
}

IntRect ReadPages::ReadArea(const IntRect& rect, const IntRect& bounds)
{
    if (rect.IsEmpty() || bounds.IsEmpty())
        return {};
    const auto [left, right] = MirroredSpan(rect.left, rect.right, bounds.left, bounds.right);
    const auto [top, bottom] = MirroredSpan(rect.top, rect.bottom, bounds.top, bounds.bottom);
    return {left, top, right, bottom};
}

template <typename OnPage>
void ReadPages::ForEachPage(const IntRect& area, OnPage onPage) const
{
    if (m_pageCount == 0 || area.IsEmpty())
        return;
    const std::size_t page = PageSize();
    const auto first = reinterpret_cast<std::uintptr_t>(m_first);
    for (int y = area.top; y < area.bottom; ++y) {
        const auto from = reinterpret_cast<std::uintptr_t>(m_picture.At<unsigned char>(area.left, y));
        const std::uintptr_t to = from + std::size_t(area.Width()) * std::size_t(m_picture.bytesPerPixel);
        if (to <= first)
            continue;
        const std::size_t firstPage = from < first ? 0 : (from - first) / page;
        const std::size_t endPage = std::min(m_pageCount, (to - 1 - first) / page + 1);
        for (std::size_t p = firstPage; p < endPage; ++p)
            onPage(p);
    }
}

void ReadPages::Finished(std::size_t index)
{
    if (m_pageCount == 0 || index >= m_areas.size())
        return;
    // The pages that this part was the last to read, in runs of neighbours. Where the runs go one by one, a run reaches
    // on over the pages about it within a row's length that nobody reads any more, so that rows that every part has
    // finished go back together.
    const std::size_t reach = m_oneByOne ? std::size_t(m_picture.rowBytes) / PageSize() + 1 : 0;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    ForEachPage(m_areas[index], [&](std::size_t p) {
        if (m_readers[p].fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        std::size_t first = p;
        std::size_t end = p + 1;
        const auto unread = [&](std::size_t q) { return m_readers[q].load(std::memory_order_acquire) == 0; };
        while (first > 0 && p - first < reach && unread(first - 1))
            --first;
        while (end < m_pageCount && end - p <= reach && unread(end))
            ++end;
        if (!runs.empty() && first <= runs.back().second)
            runs.back().second = std::max(runs.back().second, end);
        else
            runs.emplace_back(first, end);
    });
    GiveBack(runs);
}

void ReadPages::GiveBack(const std::vector<std::pair<std::size_t, std::size_t>>& runs) const
{
    const std::size_t page = PageSize();
    if (m_oneByOne) {
        for (const auto& [first, end] : runs) {
            if ((end - first) * page >= kLeastRunAlone)
                madvise(m_first + first * page, (end - first) * page, MADV_DONTNEED);
        }
        return;
    }
#if defined(SYS_process_madvise)
    std::vector<iovec> batch;
    const auto send = [&] {
        std::size_t bytes = 0;
        for (const iovec& run : batch)
            bytes += run.iov_len;
        // What the call left undone goes run by run.
        if (!batch.empty() && syscall(SYS_process_madvise, OwnProcess(), batch.data(), batch.size(), MADV_DONTNEED,
                                      0) != static_cast<long>(bytes)) {
            for (const iovec& run : batch)
                madvise(run.iov_base, run.iov_len, MADV_DONTNEED);
        }
        batch.clear();
    };
    for (const auto& [first, end] : runs) {
        batch.push_back({m_first + first * page, (end - first) * page});
        if (batch.size() == IOV_MAX)
            send();
    }
    send();
#endif
}
