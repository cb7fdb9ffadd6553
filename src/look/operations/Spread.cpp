/*
 * Cuts a range, or the rows of a rectangle, into pieces and runs them on the calling thread and on
 * helpers from Qt's global pool. The threads take piece numbers from a shared counter until none
 * is left; the caller then waits for pieces still running elsewhere. Float images take their
 * memory from the plane store if there is one.
 */
#include "look/operations/Spread.h"

#include "ovlib/system/HandOver.h"

#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

namespace {

/// Pieces per thread: a core that another program slows then holds up the rest for a small piece only.
constexpr int kPiecesPerThread = 4;

/// The pieces of one call, handed to whichever thread asks first. A helper that starts after the last piece was taken
/// finds nothing to do and never touches the work, which may be gone by then.
class Pieces {
public:
    Pieces(int count, int pieces, const std::function<void(int, int)>& work)
        : m_work(&work), m_count(count), m_pieces(pieces)
    {}

    void RunRemaining()
    {
        std::unique_lock lock(m_mutex);
        while (m_started < m_pieces) {
            const int piece = m_started++;
            const bool skip = m_failure != nullptr;
            lock.unlock();
            std::exception_ptr failure;
            if (!skip) {
                try {
                    (*m_work)(Boundary(piece), Boundary(piece + 1));
                } catch (...) {
                    failure = std::current_exception();
                }
            }
            lock.lock();
            // Skipped and failed pieces count as finished too; otherwise Wait would never return.
            if (failure && !m_failure)
                m_failure = failure;
            if (++m_finished == m_pieces)
                m_allFinished.notify_one();
        }
    }

    void Wait()
    {
        std::unique_lock lock(m_mutex);
        m_allFinished.wait(lock, [this] { return m_finished == m_pieces; });
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    // Multiplies before dividing, in 64 bits, so that pieces differ by one at most and the last
    // ends at the count: 10 in 4 pieces gives 0, 2, 5, 7, 10.
    int Boundary(int piece) const { return int(std::int64_t(m_count) * piece / m_pieces); }

    const std::function<void(int, int)>* m_work;
    const int m_count;
    const int m_pieces;
    // The mutex guards both counters and the failure.
    int m_started = 0;
    int m_finished = 0;
    std::exception_ptr m_failure;
    std::mutex m_mutex;
    std::condition_variable m_allFinished;
};

} // namespace

void Spread::operator()(int count, int grain, const std::function<void(int first, int last)>& work) const
{
    if (count <= 0)
        return;
    // Rounding down keeps pieces from falling below the grain: 1000 with a grain of 300 gives 3
    // pieces, not 4.
    const int pieces = std::min(m_threads * kPiecesPerThread, std::max(count / std::max(grain, 1), 1));
    if (pieces <= 1) {
        work(0, count);
        return;
    }

    // Helpers share ownership, since one may start after this call has returned.
    const auto shared = std::make_shared<Pieces>(count, pieces, work);
    QThreadPool& pool = *QThreadPool::globalInstance();
    for (int helper = 1, helpers = std::min(m_threads, pieces); helper < helpers; ++helper)
        StartHandedOver<struct SpreadHelpers>(pool, [shared] { shared->RunRemaining(); });
    // The caller works as well, so the call completes even if the pool has no thread free.
    shared->RunRemaining();
    shared->Wait();
}

void Spread::OverRows(const IntRect& rect, int grain, const std::function<void(const IntRect& band)>& work) const
{
    if (rect.IsEmpty())
        return;
    (*this)(rect.Height(), grain, [&](int first, int last) {
        work({rect.left, rect.top + first, rect.right, rect.top + last});
    });
}

OVImageBuffer Spread::FloatImage(const PixelOrganization& layout, const IntRect& rect) const
{
    if (!m_store)
        return {layout, rect, sizeof(float)};
    const int kind = int(layout.colorModel) * 8 + layout.Channels();
    return {layout, rect, sizeof(float), [this, kind](std::size_t size) { return m_store->Take(size, kind); }};
}
