#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <atomic>
#include <cstddef>
#include <vector>

/// The pages of a picture that the parts of a render still read. As the last part that reads a page finishes, the
/// page's memory goes back to the system, and the picture reads 0 there from then on: only for a picture that nobody
/// reads but these parts, and nobody after them. Safe to use from several threads.
class ReadPages {
public:
    /// How pages go back. Where the system takes many runs of pages in one call, it clears the processors' caches of
    /// addresses once for them all; run by run, it does so for each and holds up every thread of the process as often,
    /// so that only runs of some length go, most of them once whole rows are read no more.
    enum class Release { Batched, OneByOne };

    /// Over `picture`, whose rows must be its memory's whole rows; each of `reads` is what a part reads, mirrored into
    /// the picture where it reaches beyond, as `IntRect::ReflectInside` does. Over rows that are not whole, nothing is
    /// ever given back; what no part reads goes at once. Batched only where the system can.
    ReadPages(const OVImageBuffer& picture, const std::vector<IntRect>& reads, Release release = Release::Batched);

    /// Once the part that reads `reads[index]` has finished, for good.
    void Finished(std::size_t index);

    /// The pixels of `bounds` that a part reading `rect` reads, mirrored as `IntRect::ReflectInside` mirrors them:
    /// the rectangle that holds them.
    static IntRect ReadArea(const IntRect& rect, const IntRect& bounds);

private:
    /// Calls `onPage` with the index of every page that `area` touches, row by row.
    template <typename OnPage>
    void ForEachPage(const IntRect& area, OnPage onPage) const;

    /// Gives back the pages from `first` to past `end` of each run.
    void GiveBack(const std::vector<std::pair<std::size_t, std::size_t>>& runs) const;

    OVImageBuffer m_picture;
    bool m_oneByOne;
    std::vector<IntRect> m_areas;            ///< What each part reads.
    unsigned char* m_first = nullptr;        ///< The first whole page within the rows.
    std::size_t m_pageCount = 0;             ///< Of whole pages within the rows.
    std::vector<std::atomic<int>> m_readers; ///< The unfinished parts that read each of them.
};
