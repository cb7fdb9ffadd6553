#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/SamplePlane.h"

#include <limits>

// Every choice below is a selection between values, over samples that lie side by side, so the compiler vectorises the
// loops. Highway compiles them once for each instruction set.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "raw/demosaic/BayerTwoPass.cpp"
#include <hwy/foreach_target.h>
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace BayerTwoPass::HWY_NAMESPACE {
namespace {

constexpr int kBorder = 2;

/// The neighbours of a site in a SplitPlane.
struct SplitWindow {
    const std::uint16_t* centre;
    std::ptrdiff_t rowStep;
    std::ptrdiff_t toRightNeighbour;

    HWY_INLINE int operator()(int dy, int dx) const
    {
        return centre[dy * rowStep + (dx & 1) * toRightNeighbour + (dx >> 1)];
    }

    /// The window `sites` sites of the same colour further right.
    HWY_INLINE SplitWindow Advanced(int sites) const { return {centre + sites, rowStep, toRightNeighbour}; }
};

/// One channel of a tile, each row holding its even columns first and then its odd ones.
class SplitPlane {
public:
    SplitPlane(int height, int width) : m_half((width + 1) / 2), m_samples(height, 2 * m_half) {}

    std::uint16_t* At(int row, int column) { return &m_samples(row, (column & 1) * m_half + column / 2); }
    SplitWindow Window(int row, int column) { return {At(row, column), 2 * m_half, column & 1 ? 1 - m_half : m_half}; }

private:
    int m_half;
    SamplePlane<std::uint16_t> m_samples;
};

/// All bits set when `a` is less than `b`, else none.
HWY_INLINE int Less(int a, int b)
{
    return (a - b) >> 31;
}

HWY_INLINE int Select(int mask, int ifTrue, int ifFalse)
{
    return ifFalse ^ ((ifTrue ^ ifFalse) & mask);
}

/// Green at a red or blue site, extrapolated from the side along which the picture changes least.
HWY_INLINE int GreenFromCalmestSide(SplitWindow cfa)
{
    int smallest = std::numeric_limits<int>::max();
    int best = 0;
    const auto consider = [&](int dy, int dx) {
        const int step = cfa(0, 0) - cfa(2 * dy, 2 * dx);
        const int gradient = 2 * std::abs(step) + std::abs(cfa(dy, dx) - cfa(-dy, -dx));
        best = Select(Less(gradient, smallest), cfa(-dy, -dx) + 3 * cfa(dy, dx) + step, best);
        smallest = std::min(smallest, gradient);
    };
    consider(-1, 0);
    consider(1, 0);
    consider(0, 1);
    consider(0, -1);
    return best / 4;
}

/// The colour between two of its samples, placed between them as `green` lies between the greens at those samples.
HWY_INLINE int FollowGreen(int green, int greenA, int greenB, int colourA, int colourB)
{
    const int between = Less(std::min(greenA, greenB), green) & Less(green, std::max(greenA, greenB));
    // The product needs 33 bits, which doubles hold exactly.
    const double product = static_cast<double>(Select(between, green - greenA, 0)) * (colourB - colourA);
    const int proportional = colourA + static_cast<int>(product / Select(between, greenB - greenA, 1));
    return Select(between, proportional, ((colourA + colourB) >> 1) + (2 * green - greenA - greenB) / 4);
}

/// The colour of a green site's two neighbours along (Dy, Dx).
template <int Dy, int Dx>
HWY_INLINE int ColourAtGreen(SplitWindow cfa, SplitWindow g)
{
    return FollowGreen(g(0, 0), g(-Dy, -Dx), g(Dy, Dx), cfa(-Dy, -Dx), cfa(Dy, Dx));
}

/// Blue at a red site or red at a blue one, from the calmer diagonal.
HWY_INLINE int OppositeColour(SplitWindow cfa, SplitWindow g)
{
    const auto change = [&](int dx) {
        return std::abs(g(0, 0) - g(-1, -dx)) + std::abs(g(1, dx) - g(0, 0)) + std::abs(cfa(0, 0) - cfa(-2, -2 * dx)) +
               std::abs(cfa(2, 2 * dx) - cfa(0, 0)) + std::abs(cfa(1, dx) - cfa(-1, -dx));
    };
    const int falling = Less(change(1), change(-1));
    const auto along = [&](SplitWindow plane, int dy) { return Select(falling, plane(dy, dy), plane(dy, -dy)); };
    return FollowGreen(g(0, 0), along(g, -1), along(g, 1), along(cfa, -1), along(cfa, 1));
}

class TwoPassInterpolator {
public:
    explicit TwoPassInterpolator(const MosaicTile& tile)
        : m_tile(tile), m_rect(tile.Rect()), m_cfa(m_rect.Height(), m_rect.Width()),
          m_green(m_rect.Height(), m_rect.Width()), m_results(m_rect.Width())
    {}

    void Run()
    {
        for (int row = 0; row < m_rect.Height(); ++row)
            Load(row);
        for (int row = kBorder; row < m_rect.Height() - kBorder; ++row) {
            const int first = FirstNonGreen(row);
            const int count =
                Fill(row, first, Cfa::Green, [](SplitWindow cfa, SplitWindow) { return GreenFromCalmestSide(cfa); });
            std::copy_n(m_results.begin(), count, m_green.At(row, first));
        }
        for (int row = kBorder; row < m_rect.Height() - kBorder; ++row) {
            const int inRow = m_tile.RowColour(m_rect.top + row);
            const int firstGreen = FirstNonGreen(row) ^ 1;
            Fill(row, firstGreen, inRow, [](SplitWindow cfa, SplitWindow g) { return ColourAtGreen<0, 1>(cfa, g); });
            Fill(row, firstGreen, Cfa::Opposite(inRow),
                 [](SplitWindow cfa, SplitWindow g) { return ColourAtGreen<1, 0>(cfa, g); });
            Fill(row, FirstNonGreen(row), Cfa::Opposite(inRow),
                 [](SplitWindow cfa, SplitWindow g) { return OppositeColour(cfa, g); });
        }
    }

private:
    int FirstNonGreen(int row) const
    {
        return m_tile.FirstNonGreen(m_rect.top + row, m_rect.left + kBorder) - m_rect.left;
    }

    void Load(int row)
    {
        for (int first = 0; first < 2; ++first) {
            const std::uint16_t* pixel = m_tile.Pixel(m_rect.top + row, m_rect.left + first);
            const int colour = m_tile.Colour(m_rect.top + row, m_rect.left + first);
            std::uint16_t* cfa = m_cfa.At(row, first);
            std::uint16_t* green = m_green.At(row, first);
            const int count = (m_rect.Width() - first + 1) / 2;
            for (int i = 0; i < count; ++i, pixel += 2 * kRgbChannels) {
                cfa[i] = pixel[colour];
                green[i] = pixel[Cfa::Green];
            }
        }
    }

    /// Computes `channel` at every second column from `first` on, into the tile and m_results. Returns how many.
    template <typename Formula>
    int Fill(int row, int first, int channel, Formula formula)
    {
        const int count = (m_rect.Width() - kBorder - first + 1) / 2;
        const SplitWindow cfa = m_cfa.Window(row, first);
        const SplitWindow green = m_green.Window(row, first);
        int* results = m_results.data();
        for (int i = 0; i < count; ++i)
            results[i] = std::min(std::max(formula(cfa.Advanced(i), green.Advanced(i)), 0), kRawMax);

        std::uint16_t* sample = m_tile.Pixel(m_rect.top + row, m_rect.left + first) + channel;
        for (int i = 0; i < count; ++i)
            sample[i * 2 * kRgbChannels] = results[i];
        return count;
    }

    const MosaicTile& m_tile;
    IntRect m_rect;
    SplitPlane m_cfa;
    SplitPlane m_green;
    std::vector<int> m_results;
};

} // namespace

HWY_FLATTEN void Interpolate(const MosaicTile& tile)
{
    if (!tile.Rect().Expanded(-kBorder).IsEmpty())
        TwoPassInterpolator(tile).Run();
}

} // namespace BayerTwoPass::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace BayerTwoPass {

HWY_EXPORT(Interpolate);

void Dispatch(const MosaicTile& tile)
{
    HWY_DYNAMIC_DISPATCH(Interpolate)(tile);
}

} // namespace BayerTwoPass

void DemosaicTwoPass(const MosaicTile& tile)
{
    BayerTwoPass::Dispatch(tile);
}
#endif
