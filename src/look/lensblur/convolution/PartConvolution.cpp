#include "look/lensblur/convolution/PartConvolution.h"

#include "look/lensblur/convolution/LevelTent.h"

#include <algorithm>
#include <climits>
#include <tuple>

/// The boxes of the pixels that take anything and at least the least weight, and the rows that take anything (y, and
/// the columns from the first to past the last).
struct PartConvolution::BandBoxes {
    std::vector<IntRect> reached;
    std::vector<IntRect> weighty;
    std::vector<std::vector<std::tuple<int, int, int>>> rows;
};

namespace {

/// A pixel takes nothing of a level or a sector of which it takes less than this, unless it lies in the box of those
/// that take more. So a sector whose weights fade out far away does not cost a transform of all of it.
constexpr float kLeastWeight = 0.001F;

/// Spectra that wait for the other channels of a part take at most this much memory; beyond it each channel
/// transforms the kernel itself.
constexpr std::size_t kKeptBytes = std::size_t(96) << 20;

/// The rows of a part are scanned for the boxes of its levels in bands of this many, by as many tasks as ask meanwhile.
constexpr int kBandRows = 64;

/// A box is cut in two no more than this many times over, into at most 16 pieces.
constexpr int kMostCuts = 4;

/// The box of the pixels of `area` that take anything of the level.
IntRect Tight(const PartConvolution::LevelBoxes& boxes, const IntRect& area)
{
    IntRect tight;
    const IntRect rows = area.Intersection(boxes.reached);
    for (int y = rows.top; y < rows.bottom; ++y) {
        const auto [left, right] = boxes.Columns(y, area);
        if (left < right) {
            tight = tight.IsEmpty()
                        ? IntRect(left, y, right, y + 1)
                        : IntRect(std::min(tight.left, left), tight.top, std::max(tight.right, right), y + 1);
        }
    }
    return tight;
}

/// Adds to `pieces` the boxes for the pixels of `area` that take anything of the level: its tight box, or the pieces
/// of its halves where they cost less, cut across its longer side. Returns what their transforms cost.
double CutIntoPieces(const PartConvolution::LevelBoxes& boxes, const IntRect& area, Vector2<int> reach, int cuts,
                     std::vector<IntRect>& pieces)
{
    const IntRect tight = Tight(boxes, area);
    if (tight.IsEmpty())
        return 0;
    const double whole = ConvolutionCost(PaddedTransformRect(tight, reach).Size());
    if (cuts == 0 || (tight.Width() < 2 && tight.Height() < 2)) {
        pieces.push_back(tight);
        return whole;
    }
    IntRect first = tight;
    IntRect second = tight;
    if (tight.Width() >= tight.Height())
        first.right = second.left = tight.left + tight.Width() / 2;
    else
        first.bottom = second.top = tight.top + tight.Height() / 2;
    std::vector<IntRect> halves;
    const double cut =
        CutIntoPieces(boxes, first, reach, cuts - 1, halves) + CutIntoPieces(boxes, second, reach, cuts - 1, halves);
    if (cut < whole) {
        pieces.insert(pieces.end(), halves.begin(), halves.end());
        return cut;
    }
    pieces.push_back(tight);
    return whole;
}

/// `IntRect::Union` in a form that is cheap enough for every pixel.
void Include(IntRect& box, const IntRect& part)
{
    box = box.IsEmpty() ? part
                        : IntRect(std::min(box.left, part.left), std::min(box.top, part.top),
                                  std::max(box.right, part.right), std::max(box.bottom, part.bottom));
}

using BandBoxes = PartConvolution::BandBoxes;

/// The boxes of the pixels of `area` that take anything, and at least the least weight, of each level. A pixel takes
/// from the levels about its focus: from the last below it to the first above it, both included. Runs of equal focus
/// are taken together, and so are the levels of runs whose focus lies between the same two levels.
BandBoxes ScanBand(const KernelBank& bank, const FloatPlane& focusMap, const IntRect& area)
{
    std::vector<float> levels(bank.LevelCount());
    std::vector<LevelTent> tents;
    for (int level = 0; level < bank.LevelCount(); ++level) {
        levels[level] = bank.Level(level);
        tents.emplace_back(bank, level);
    }
    const int count = int(levels.size());
    const int last = count - 1;

    // What each level takes of the current row: the first and the last column but one, left > right when none.
    struct Span {
        int left = INT_MAX;
        int right = INT_MIN;
        void Include(int from, int to)
        {
            left = std::min(left, from);
            right = std::max(right, to);
        }
    };
    std::vector<Span> reached(levels.size());
    std::vector<Span> weighty(levels.size());
    BandBoxes band{std::vector<IntRect>(levels.size()), std::vector<IntRect>(levels.size()),
                   std::vector<std::vector<std::tuple<int, int, int>>>(levels.size())};

    // The first level at or above the focus, and the first above it, of the last run while the next lies between
    // the same levels.
    int lower = 0;
    int upper = 0;
    const auto find = [&](float f) {
        const bool lowerHolds = (lower == 0 || levels[lower - 1] < f) && (lower == count || levels[lower] >= f);
        const bool upperHolds = (upper == 0 || levels[upper - 1] <= f) && (upper == count || levels[upper] > f);
        if (!lowerHolds)
            lower = int(std::ranges::lower_bound(levels, f) - levels.begin());
        if (!upperHolds)
            upper = int(std::ranges::upper_bound(levels, f) - levels.begin());
    };

    for (int y = area.top; y < area.bottom; ++y) {
        const float* focus = focusMap.At(area.left, y);
        int first = count;
        int end = -1;
        for (int x = 0, next = 0; x < area.Width(); x = next) {
            for (next = x + 1; next < area.Width() && focus[next] == focus[x];)
                ++next;
            const float f = focus[x];
            find(f);
            const int below = std::max(0, lower - 1);
            const int above = std::min(last, upper);
            first = std::min(first, below);
            end = std::max(end, above + 1);
            for (int level = below; level <= above; ++level) {
                const float weight = tents[level](f);
                if (weight != 0)
                    reached[level].Include(x, next);
                if (weight >= kLeastWeight)
                    weighty[level].Include(x, next);
            }
        }
        for (int level = first; level < end; ++level) {
            if (reached[level].left < reached[level].right)
                band.rows[level].push_back({y, area.left + reached[level].left, area.left + reached[level].right});
            for (auto [span, box] :
                 {std::pair(&reached[level], &band.reached[level]), std::pair(&weighty[level], &band.weighty[level])}) {
                if (span->left < span->right)
                    Include(*box, IntRect(area.left + span->left, y, area.left + span->right, y + 1));
                *span = Span();
            }
        }
    }
    return band;
}

/// The boxes of each level over the bands, which follow one another down the part, and the pieces that its
/// transforms take.
std::vector<PartConvolution::LevelBoxes> JoinBands(const KernelBank& bank, const std::vector<BandBoxes>& bands)
{
    std::vector<PartConvolution::LevelBoxes> boxes(bank.LevelCount());
    for (int level = 0; level < bank.LevelCount(); ++level) {
        PartConvolution::LevelBoxes& box = boxes[level];
        for (const BandBoxes& band : bands) {
            if (!band.reached[level].IsEmpty())
                Include(box.reached, band.reached[level]);
            if (!band.weighty[level].IsEmpty())
                Include(box.weighty, band.weighty[level]);
        }
        box.rows.assign(box.reached.Height(), {0, 0});
        for (const BandBoxes& band : bands) {
            for (const auto& [y, left, right] : band.rows[level])
                box.rows[y - box.reached.top] = {left, right};
        }
        if (bank.SectorCount(level) == 1 && !box.weighty.IsEmpty()) {
            box.piecesCost =
                CutIntoPieces(box, box.weighty, bank.ReachAt(level, bank.KernelAngle(level, 0)), kMostCuts, box.pieces);
        }
    }
    return boxes;
}

} // namespace

std::pair<int, int> PartConvolution::LevelBoxes::Columns(int y, const IntRect& within) const
{
    if (y < reached.top || y >= reached.bottom)
        return {0, 0};
    const auto [left, right] = rows[y - reached.top];
    return {std::max(left, within.left), std::min(right, within.right)};
}

PartConvolution::PartConvolution(const KernelBank& bank, const FloatPlane& focusMap, const IntRect& outputRect,
                                 int channelCount, int users)
    : m_bank(bank), m_focusMap(focusMap), m_outputRect(outputRect), m_channelCount(channelCount), m_users(users)
{}

const std::vector<PartConvolution::LevelBoxes>& PartConvolution::Boxes()
{
    if (m_boxesMade.test(std::memory_order_acquire) && !m_boxesFailed.load(std::memory_order_acquire))
        return m_boxes;
    // The part's rows are scanned in bands, each by the first task that asks for the boxes while it is left; the task
    // that scans the last joins them, and the others wait for that.
    std::call_once(m_bandsPlanned, [this] {
        const IntRect area = m_outputRect.Intersection(FocusMap().rect);
        for (int top = area.top; top < area.bottom; top += kBandRows)
            m_bandRects.push_back(IntRect(area.left, top, area.right, std::min(top + kBandRows, area.bottom)));
        m_bands.resize(m_bandRects.size());
        if (m_bandRects.empty())
            JoinBandsIntoBoxes();
    });
    const int bandCount = int(m_bandRects.size());
    try {
        for (int band = m_nextBand.fetch_add(1); band < bandCount; band = m_nextBand.fetch_add(1)) {
            m_bands[band] = std::make_shared<BandBoxes>(ScanBand(m_bank, FocusMap(), m_bandRects[band]));
            if (m_bandsScanned.fetch_add(1, std::memory_order_acq_rel) + 1 == bandCount)
                JoinBandsIntoBoxes();
        }
    } catch (...) {
        // A band that fails leaves the boxes unmade: every task that waits for them fails as well, rather than wait
        // for ever.
        {
            const std::scoped_lock lock(m_mutex);
            if (!m_boxesFailure)
                m_boxesFailure = std::current_exception();
        }
        m_boxesFailed.store(true, std::memory_order_release);
        m_boxesMade.test_and_set(std::memory_order_release);
        m_boxesMade.notify_all();
        throw;
    }
    m_boxesMade.wait(false, std::memory_order_acquire);
    {
        const std::scoped_lock lock(m_mutex);
        if (m_boxesFailure)
            std::rethrow_exception(m_boxesFailure);
    }
    return m_boxes;
}

void PartConvolution::JoinBandsIntoBoxes()
{
    std::vector<BandBoxes> bands;
    for (std::shared_ptr<BandBoxes>& band : m_bands)
        bands.push_back(std::move(*band));
    m_bands.clear();
    m_boxes = JoinBands(m_bank, bands);
    m_boxesMade.test_and_set(std::memory_order_release);
    m_boxesMade.notify_all();
}

const std::vector<PartConvolution::LevelGroup>& PartConvolution::Groups()
{
    std::call_once(m_groupsMade, [this] { m_groups = MakeGroups(); });
    return m_groups;
}

std::vector<PartConvolution::LevelGroup> PartConvolution::MakeGroups()
{
    const std::vector<LevelBoxes>& boxes = Boxes();
    const auto reachOf = [&](int level) { return m_bank.ReachAt(level, m_bank.KernelAngle(level, 0)); };
    const auto groupable = [&](int level) {
        return m_bank.SectorCount(level) == 1 && m_bank.Blurs(level) && !boxes[level].pieces.empty();
    };

    // The pixels that take anything of some level of a group, within each level's own box; and what its pieces cost,
    // a transform of each piece's source and one back for each level.
    struct Candidate {
        LevelBoxes boxes;
        LevelGroup group;
        double cost = 0;
    };
    const auto make = [&](int from, int to) {
        Candidate candidate;
        LevelBoxes& united = candidate.boxes;
        Vector2<int> reach;
        for (int level = from; level < to; ++level) {
            united.reached =
                united.reached.IsEmpty() ? boxes[level].weighty : united.reached.Union(boxes[level].weighty);
            reach = {std::max(reach.x, reachOf(level).x), std::max(reach.y, reachOf(level).y)};
        }
        united.rows.assign(united.reached.Height(), {INT_MAX, INT_MIN});
        for (int level = from; level < to; ++level) {
            for (int y = boxes[level].weighty.top; y < boxes[level].weighty.bottom; ++y) {
                const auto [left, right] = boxes[level].Columns(y, boxes[level].weighty);
                auto& row = united.rows[y - united.reached.top];
                if (left < right)
                    row = {std::min(row.first, left), std::max(row.second, right)};
            }
        }
        candidate.group = {from, to, reach, {}};
        const double each = CutIntoPieces(united, united.reached, reach, kMostCuts, candidate.group.pieces);
        candidate.cost = each * double(1 + to - from) / 2;
        return candidate;
    };

    std::vector<LevelGroup> groups;
    for (int level = 0; level < m_bank.LevelCount();) {
        if (!groupable(level)) {
            ++level;
            continue;
        }
        // Grown one level at a time while that costs less than the level's own pieces.
        Candidate group = make(level, level + 1);
        group.cost = boxes[level].piecesCost;
        group.group.pieces = boxes[level].pieces;
        int next = level + 1;
        while (next < m_bank.LevelCount() && groupable(next)) {
            Candidate grown = make(level, next + 1);
            if (grown.cost >= group.cost + boxes[next].piecesCost)
                break;
            group = std::move(grown);
            ++next;
        }
        groups.push_back(std::move(group.group));
        level = next;
    }
    return groups;
}

FFTPlan::Spectrum PartConvolution::KernelSpectrum(int level, int sector, FFTPlan& plan,
                                                  const std::function<void()>& meanwhile)
{
    const Vector2<int> size = plan.Size();
    const Key key{level, sector, size.x, size.y};
    std::shared_ptr<Entry> entry;
    bool first = false;
    {
        const std::scoped_lock lock(m_mutex);
        auto found = m_spectra.find(key);
        if (found == m_spectra.end()) {
            first = true;
            found = m_spectra.emplace(key, std::pair(std::make_shared<Entry>(), m_users)).first;
            if (m_users > 1 && m_keptBytes + plan.SpectrumBytes() <= kKeptBytes)
                m_keptBytes += plan.SpectrumBytes();
            else
                found->second.first->kept = false;
        }
        entry = found->second.first;
        if (--found->second.second == 0) {
            if (entry->kept && !first)
                m_keptBytes -= plan.SpectrumBytes();
            m_spectra.erase(found);
        }
    }

    // The channels of a part walk through the same levels, mostly side by side.
    std::unique_lock lock(entry->mutex, std::try_to_lock);
    bool didMeanwhile = false;
    if (!lock.owns_lock()) {
        if (meanwhile && entry->kept) {
            meanwhile();
            didMeanwhile = true;
        }
        lock.lock();
    }
    if (entry->spectrum && entry->kept)
        return *entry->spectrum;
    FFTPlan::Spectrum spectrum = m_bank.KernelSpectrum(level, sector, plan);
    if (entry->kept)
        entry->spectrum = spectrum;
    // Where the other failed to make it.
    if (didMeanwhile)
        meanwhile();
    return spectrum;
}
