#pragma once

#include "look/operations/PlaneStore.h"
#include "ovlib/image/OVImageBuffer.h"

#include <functional>

/// How many threads one operation on one tile may share its work between (the calling thread and helpers from Qt's
/// global pool), and where its float planes come from. A tile rendered alone takes every core this way, and needs its
/// planes only once.
class Spread {
public:
    /// All on the calling thread.
    Spread() = default;
    /// With a store, the float planes of the work come from it.
    explicit Spread(int threads, std::shared_ptr<PlaneStore> store = nullptr)
        : m_threads(std::max(threads, 1)), m_store(std::move(store))
    {}

    int Threads() const { return m_threads; }

    /// An image of float samples, not cleared.
    OVImageBuffer FloatImage(const PixelOrganization& layout, const IntRect& rect) const;

    /// Calls `work(first, last)` for consecutive pieces that cover 0..count, of at least `grain` each but the last,
    /// side by side. The pieces must not write the same memory. Returns when every piece that was started has
    /// finished; if any threw, the rest are skipped and the first exception is thrown on.
    void operator()(int count, int grain, const std::function<void(int first, int last)>& work) const;

    /// Calls `work(band)` for bands of whole rows that cover `rect`, of at least `grain` rows each but the last.
    void OverRows(const IntRect& rect, int grain, const std::function<void(const IntRect& band)>& work) const;

private:
    int m_threads = 1;
    std::shared_ptr<PlaneStore> m_store;
};
