#pragma once

#include "ovlib/geometry/IntRect.h"

#include <functional>

/// How many threads one operation on one tile may share its work between: the calling thread and helpers from Qt's
/// global pool. A tile rendered alone takes every core this way, and needs its planes only once.
class Spread {
public:
    /// All on the calling thread.
    Spread() = default;
    explicit Spread(int threads) : m_threads(std::max(threads, 1)) {}

    int Threads() const { return m_threads; }

    /// Calls `work(first, last)` for consecutive pieces that cover 0..count, of at least `grain` each but the last,
    /// side by side. The pieces must not write the same memory. Returns when every piece that was started has
    /// finished; if any threw, the rest are skipped and the first exception is thrown on.
    void operator()(int count, int grain, const std::function<void(int first, int last)>& work) const;

    /// Calls `work(band)` for bands of whole rows that cover `rect`, of at least `grain` rows each but the last.
    void OverRows(const IntRect& rect, int grain, const std::function<void(const IntRect& band)>& work) const;

private:
    int m_threads = 1;
};
