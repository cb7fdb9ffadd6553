#include "look/lensblur/convolution/BlurTiles.h"

#include "look/lensblur/convolution/FFTPlan.h"

#include <numbers>

namespace {

constexpr int kSmallestSide = 48;

/// A tile may be this long, or four times the kernel's reach: several for each thread, and modest in memory.
constexpr int kLongestSide = 512;

// In units of one pixel transformed back: loading and transforming the source, and the set-up of a kernel.
constexpr double kSourceCost = 2;
constexpr double kKernelSetUpCost = 1500;

struct Estimate {
    float leastFocus;
    float mostFocus;
    double cost;
};

class TilePlanner {
public:
    TilePlanner(const FloatPlane& focusMap, const KernelBank& bank) : m_focusMap(focusMap), m_bank(bank) {}

    /// Appends the tiles of `area`: the whole of it, or those of its halves if they cost less.
    Estimate Plan(const IntRect& area, std::vector<BlurTile>& tiles) const
    {
        const std::size_t firstTile = tiles.size();
        const Estimate parts = LongerSide(area) <= kSmallestSide ? Measure(area) : PlanHalves(area, tiles);

        const int firstLevel = static_cast<int>(m_bank.LevelPosition(parts.leastFocus));
        const int lastLevel = static_cast<int>(std::ceil(m_bank.LevelPosition(parts.mostFocus)));
        const Vector2<int> reach = m_bank.EstimatedReach(firstLevel, m_bank.DirectionAt(Vector2<float>(area.Center())));

        // The reach is in pixels of the level's reduced picture, which each tile makes from the full one over the
        // whole reach. A tile whose levels are all reduced may grow to twice the full reach, so that making it is
        // spread over more pixels; the work of its transforms stays as it was.
        const int factor = m_bank.Blurs(firstLevel) ? m_bank.Reduction(firstLevel) : 1;
        const bool reduced = factor > 1 && m_bank.Blurs(lastLevel) && m_bank.Reduction(lastLevel) > 1;
        if (LongerSide(area) > std::max(kLongestSide, (reduced ? 2 * factor : 4) * std::max(reach.x, reach.y)))
            return parts;

        const double kernels = (lastLevel - firstLevel + 1) * SectorsIn(area, firstLevel);
        const double padded = double(FastTransformLength(area.Width() / factor + 2 * reach.x)) *
                              FastTransformLength(area.Height() / factor + 2 * reach.y);
        double cost =
            m_bank.Blurs(firstLevel) ? (kernels + kSourceCost) * (padded + kKernelSetUpCost) : double(area.Area());
        if (factor > 1)
            cost += double(area.Width() + 2 * factor * reach.x) * double(area.Height() + 2 * factor * reach.y);
        if (cost > parts.cost)
            return parts;

        // The spectra of three channels, of the kernel and of the halfway state; then the planes of the tile.
        constexpr double kSpectrumBytesPerSample = 4;
        constexpr double kTileBytesPerPixel = 32;
        const double bytes = (m_bank.Blurs(firstLevel) ? 5 * kSpectrumBytesPerSample * padded : 0) +
                             kTileBytesPerPixel * double(area.Area());
        tiles.resize(firstTile);
        tiles.push_back({area, cost, bytes});
        return {parts.leastFocus, parts.mostFocus, cost};
    }

private:
    static int LongerSide(const IntRect& area) { return std::max(area.Width(), area.Height()); }

    Estimate PlanHalves(const IntRect& area, std::vector<BlurTile>& tiles) const
    {
        IntRect first = area;
        IntRect second = area;
        if (area.Width() >= area.Height())
            first.right = second.left = area.left + area.Width() / 2;
        else
            first.bottom = second.top = area.top + area.Height() / 2;

        const Estimate a = Plan(first, tiles);
        const Estimate b = Plan(second, tiles);
        return {std::min(a.leastFocus, b.leastFocus), std::max(a.mostFocus, b.mostFocus), a.cost + b.cost};
    }

    /// A sample of the focus values is enough: the plan decides the speed, never the picture.
    Estimate Measure(const IntRect& area) const
    {
        constexpr int kStep = 4;
        Estimate estimate{1, 0, std::numeric_limits<double>::infinity()};
        for (int y = area.top; y < area.bottom; y += kStep) {
            for (int x = area.left; x < area.right; x += kStep) {
                estimate.leastFocus = std::min(estimate.leastFocus, m_focusMap(x, y));
                estimate.mostFocus = std::max(estimate.mostFocus, m_focusMap(x, y));
            }
        }
        return estimate;
    }

    double SectorsIn(const IntRect& area, int level) const
    {
        const double sectors = m_bank.SectorCount(level);
        const double distance = (area.Center() - Vector2<double>(m_bank.Centre())).Length();
        return std::min(sectors, 2 + sectors * LongerSide(area) / (std::numbers::pi * (distance + 1)));
    }

    const FloatPlane& m_focusMap;
    const KernelBank& m_bank;
};

} // namespace

std::vector<BlurTile> PlanBlurTiles(const IntRect& area, const FloatPlane& focusMap, const KernelBank& bank)
{
    std::vector<BlurTile> tiles;
    if (!area.IsEmpty())
        TilePlanner(focusMap, bank).Plan(area, tiles);
    std::ranges::sort(tiles, std::greater(), &BlurTile::cost);
    return tiles;
}
