/*
 * Fills in the missing colours of an X-Trans mosaic by building four candidate pictures, one for
 * each direction of interpolation, and averaging at a pixel those that look smoothest around it.
 * The frame and the green limits are prepared for the whole picture first; overlapping tiles then
 * follow one after another. Within a tile green comes first, because the later red and blue
 * estimates lean on differences of green, and the steps after it build on one another. The
 * candidates are then compared by how sharply their L*a*b* values bend, and the result goes back
 * into the mosaic in place.
 */
#include "raw/demosaic/RawLab.h"
#include "raw/demosaic/SamplePlane.h"
#include "raw/demosaic/XTransHexagonTable.h"
#include "raw/demosaic/XTransMethods.h"

namespace {

constexpr int kTileSize = 512;
// Full scores begin 6 pixels inside a tile: the counts of MeasureHomogeneity start 4 in, and the
// 5x5 sums of ScoreRow reach 2 further out. Combine drops this many pixels at an inner edge, so it
// must not fall below 6.
constexpr int kTileOverlap = 8;
// FillGreen reads up to three sites away along the diagonals; starting this far in keeps those
// reads inside the picture.
constexpr int kFirstTile = 3;
constexpr int kFrameWidth = 6;

/// A candidate picture is formed for each of these: horizontal, vertical and the two diagonals.
constexpr int kDirectionCount = 4;
constexpr std::array<CfaSite, kDirectionCount> kDirections{{{0, 1}, {1, 0}, {1, 1}, {1, -1}}};

constexpr CfaSite operator*(int factor, CfaSite offset)
{
    return {factor * offset.y, factor * offset.x};
}

float Square(int value)
{
    // Squared as float, because an int product overflows once the difference passes 46340, which
    // 16-bit samples can reach.
    return static_cast<float>(value) * static_cast<float>(value);
}

/// Calls `visit(y, x, colour, hexagon)` for the sites of `area` whose position in the pattern passes `wanted`.
template <typename Wanted, typename Visit>
void ForEachSite(const MosaicTile& mosaic, const XTransHexagonTable& hexagons, const IntRect& area, Wanted wanted,
                 Visit visit)
{
    for (int y = area.top; y < area.bottom; ++y) {
        // Colour and hexagon repeat every six columns, so one lookup serves all sites of a
        // starting column. A row is therefore visited in six passes and not from left to right,
        // and `visit` must not count on a neighbour in the same row being done.
        for (int first = area.left; first < area.left + CfaPattern::kXTransSize; ++first) {
            if (!wanted(hexagons.IsSolitaryRow(y), hexagons.IsSolitaryColumn(first)))
                continue;
            const int colour = mosaic.Colour(y, first);
            const XTransHexagonTable::Hexagon hexagon = hexagons.At(y, first);
            for (int x = first; x < area.right; x += CfaPattern::kXTransSize)
                visit(y, x, colour, hexagon);
        }
    }
}

// With the solitary green at (0, 0), the sites (0, 1) and (1, 0) are red or blue, and (1, 1) is a
// green of a block.
constexpr auto kRedAndBlue = [](bool solitaryRow, bool solitaryColumn) { return solitaryRow != solitaryColumn; };
constexpr auto kSolitaryGreens = [](bool solitaryRow, bool solitaryColumn) { return solitaryRow && solitaryColumn; };
constexpr auto kBlockGreens = [](bool solitaryRow, bool solitaryColumn) { return !solitaryRow && !solitaryColumn; };

/// Red and blue at a solitary green as seen along one axis, doubled, and how much the colour changes along it.
struct AxisColours {
    int near;
    int far;
    float change;
};

/// `near` is the colour of the neighbours along the row of the windows, `far` that of the sites beyond them.
AxisColours ColoursAlongRow(ChannelWindow green, ChannelWindow near, ChannelWindow far)
{
    float change = 0;
    const auto estimate = [&](ChannelWindow colour, int distance) {
        // Colour is assumed to bend as green does. Greens of 100, 120, 100 with a colour of 50 on
        // both sides give a detail of 40 and a sum of 140, which the caller halves to 70; this
        // adds 40 squared to `change`.
        const int detail = 2 * green(0, 0) - green(0, distance) - green(0, -distance);
        change += Square(green(0, distance) - green(0, -distance) - colour(0, distance) + colour(0, -distance)) +
                  Square(detail);
        return detail + colour(0, distance) + colour(0, -distance);
    };
    const int nearSum = estimate(near, 1);
    const int farSum = estimate(far, 2);
    return {nearSum, farSum, change};
}

// Positions are compared with the width and height alone, so the mosaic's rectangle has to start
// at (0, 0).
class MarkesteijnInterpolator {
public:
    MarkesteijnInterpolator(const MosaicTile& mosaic, const XTransHexagonTable& hexagons)
        : m_mosaic(mosaic), m_hexagons(hexagons), m_width(mosaic.Rect().Width()), m_height(mosaic.Rect().Height()),
          m_largestGreen(m_height, m_width)
    {}

    void Run()
    {
        // The border has to be filled before the limits are found: it also writes green at red and
        // blue sites, and would replace the lower limits that FillGreen reads from the third pixel
        // on.
        FillMosaicBorder(m_mosaic, kFrameWidth);
        FindGreenLimits();

        // Tiles read what earlier ones wrote, so their order matters.
        constexpr int kStep = kTileSize - 2 * kTileOverlap;
        // Another tile starts just when the last one ended short of the far margin. The outputs
        // meet without a gap: the first tile spans rows 3 to 514 and yields 6 to 506, the second
        // starts at 499 and yields from 507.
        constexpr int kSmallestTile = 2 * kTileOverlap + kFirstTile;
        for (int top = kFirstTile; top < m_height - kSmallestTile; top += kStep) {
            for (int left = kFirstTile; left < m_width - kSmallestTile; left += kStep) {
                InterpolateTile(IntRect(left, top, std::min(left + kTileSize, m_width - kFirstTile),
                                        std::min(top + kTileSize, m_height - kFirstTile)));
            }
        }
    }

private:
    using Candidates = std::vector<MosaicTile>;
    using Homogeneity = std::vector<SamplePlane<std::uint8_t>>;

    /// The smallest green around each red or blue site goes into its green channel, the largest into m_largestGreen.
    /// The sites are visited in a zig-zag that gives the two vertically adjacent sites of a hexagon its limits once.
    void FindGreenLimits()
    {
        const IntRect& rect = m_mosaic.Rect();
        // 0 in a row of solitary greens, where the pairs lie side by side; 1 and 2 in the rows of
        // the upper and lower sites of upright pairs.
        const auto phase = [&](int y) { return ((y - m_hexagons.SolitaryGreen().y) % 3 + 3) % 3; };
        for (int y = rect.top + 2; y < rect.bottom - 2; ++y) {
            int smallest = kRawMax;
            int largest = 0;
            for (int x = rect.left + 2; x < rect.right - 2; ++x) {
                if (m_mosaic.Colour(y, x) == Cfa::Green) {
                    smallest = kRawMax;
                    largest = 0;
                    continue;
                }
                const ChannelWindow g = m_mosaic.Window(Cfa::Green, y, x);
                // Zero marks a hexagon that has not been read yet. If all its greens are zero, the
                // second site reads them again and gets the same limits.
                if (largest == 0) {
                    const XTransHexagonTable::Hexagon& hex = m_hexagons.At(y, x);
                    for (int i = 0; i < 6; ++i) {
                        smallest = std::min(smallest, g(hex[i]));
                        largest = std::max(largest, g(hex[i]));
                    }
                }
                g.Set(smallest);
                m_largestGreen(y, x) = static_cast<std::uint16_t>(largest);
                if (phase(y) == 1 && y < rect.bottom - 3) {
                    ++y; // The site below shares the hexagon.
                    --x;
                } else if (phase(y) == 2) {
                    // The pair is finished, so the next one has to read its own hexagon.
                    smallest = kRawMax;
                    largest = 0;
                    // The next pair is three columns on, two from here and one from the loop: (y,
                    // 4), (y + 1, 4), (y, 7), (y + 1, 7). The walk does not step back up when it
                    // began on a lower row, which would leave the margin, nor at the right end,
                    // where the outer loop must go on below the pair.
                    x += 2;
                    if (x < rect.right - 3 && y > rect.top + 2)
                        --y;
                }
            }
        }
    }

    void InterpolateTile(const IntRect& area)
    {
        std::vector<OVImageBuffer> pixels;
        // Without the reservation a later push_back could move the buffers that earlier candidates
        // were made from.
        pixels.reserve(kDirectionCount);
        Candidates candidates;
        for (int direction = 0; direction < kDirectionCount; ++direction) {
            pixels.push_back(CopyOfArea(m_mosaic.Image(), area));
            candidates.emplace_back(pixels.back(), m_mosaic.Pattern());
        }

        FillGreen(candidates, area);
        // The areas shrink by how far a step reads within the candidates: two sites here and for
        // the block greens, one for the opposite colour. FillGreen reads the mosaic instead and
        // can cover the whole area.
        FillSolitaryGreens(candidates, area.Expanded(-2));
        for (const MosaicTile& candidate : candidates)
            FillOppositeColour(candidate, area.Expanded(-1));
        for (int direction = 0; direction < 2; ++direction)
            FillBlockGreens(candidates[direction], direction, area.Expanded(-2));
        Combine(candidates, MeasureHomogeneity(candidates), area);
    }

    void FillGreen(const Candidates& candidates, const IntRect& area) const
    {
        ForEachSite(m_mosaic, m_hexagons, area, kRedAndBlue, [&](int y, int x, int colour, const auto& hex) {
            const ChannelWindow g = m_mosaic.Window(Cfa::Green, y, x);
            const ChannelWindow own = m_mosaic.Window(colour, y, x);
            const auto diagonal = [&](CfaSite step) {
                // In each estimate the weights of green add up to 256 and those of the site's own
                // colour to zero, so a flat area keeps its green: 174 * 2000 - 46 * 2000 is
                // 256000, and the shift by 8 below gives 1000.
                return 164 * g(step) + 92 * g(-2 * step) + 33 * (2 * own(0, 0) - own(3 * step) - own(-3 * step));
            };
            const std::array<int, kDirectionCount> estimates{
                174 * (g(hex[1]) + g(hex[0])) - 46 * (g(2 * hex[1]) + g(2 * hex[0])),
                223 * g(hex[3]) + 33 * g(hex[2]) + 92 * (own(0, 0) - own(-1 * hex[2])), diagonal(hex[4]),
                diagonal(hex[5])};

            // In the rows of the solitary greens the hexagons lie on their side.
            const int exchange = m_hexagons.IsSolitaryRow(y) ? 1 : 0;
            for (int k = 0; k < kDirectionCount; ++k) {
                // The lower bound g(0, 0) is the smallest green from FindGreenLimits, or the
                // finished green where an earlier tile's output overlaps this one. The exchange
                // swaps the two diagonals as well, since a quarter turn maps one onto the other.
                candidates[k ^ exchange].Pixel(y, x)[Cfa::Green] =
                    std::min<int>(std::max(estimates[k] >> 8, g(0, 0)), m_largestGreen(y, x));
            }
        });
    }

    void FillSolitaryGreens(const Candidates& candidates, const IntRect& area) const
    {
        ForEachSite(m_mosaic, m_hexagons, area, kSolitaryGreens, [&](int y, int x, int, const auto&) {
            const int colour = m_mosaic.Colour(y, x + 1);
            for (int direction = 0; direction < kDirectionCount; ++direction) {
                const ChannelWindow green = candidates[direction].Window(Cfa::Green, y, x);
                const ChannelWindow beside = candidates[direction].Window(colour, y, x);
                const ChannelWindow above = candidates[direction].Window(Cfa::Opposite(colour), y, x);
                const AxisColours row = ColoursAlongRow(green, beside, above);
                // Along the column the two colours change places: the nearest sites hold the
                // colour of `above`, the ones beyond them that of `beside`.
                const AxisColours column = ColoursAlongRow(green.Transposed(), above.Transposed(), beside.Transposed());
                // The diagonal candidates have no axis of their own here and take the one along
                // which the colours change less.
                const bool useRow = direction < 2 ? direction == 0 : row.change < column.change;
                beside.Set((useRow ? row.near : column.far) / 2);
                above.Set((useRow ? row.far : column.near) / 2);
            }
        });
    }

    void FillOppositeColour(const MosaicTile& candidate, const IntRect& area) const
    {
        ForEachSite(m_mosaic, m_hexagons, area, kRedAndBlue, [&](int y, int x, int colour, const auto&) {
            // The step runs along the pair. One neighbour is the partner with its measured sample,
            // the other a solitary green, whose colours FillSolitaryGreens must already have set.
            const CfaSite step = kDirections[m_hexagons.IsSolitaryRow(y) ? 0 : 1];
            const ChannelWindow g = candidate.Window(Cfa::Green, y, x);
            const ChannelWindow other = candidate.Window(Cfa::Opposite(colour), y, x);
            other.Set((other(step) + other(-1 * step) + 2 * g(0, 0) - g(step) - g(-1 * step)) / 2);
        });
    }

    void FillBlockGreens(const MosaicTile& candidate, int direction, const IntRect& area) const
    {
        ForEachSite(m_mosaic, m_hexagons, area, kBlockGreens, [&](int y, int x, int, const auto& hex) {
            const CfaSite near = hex[2 * direction];
            const CfaSite far = hex[2 * direction + 1];
            const ChannelWindow g = candidate.Window(Cfa::Green, y, x);
            // `near` is one site away and `far` two on the other side, hence the weights 2 and 1:
            // in flat green, 90 near and 60 far give 80. Both are red or blue sites, so
            // FillOppositeColour has to come first.
            const int detail = 3 * g(0, 0) - 2 * g(near) - g(far);
            for (const int colour : {Cfa::Red, Cfa::Blue}) {
                const ChannelWindow c = candidate.Window(colour, y, x);
                c.Set((detail + 2 * c(near) + c(far)) / 3);
            }
        });
    }

    /// The squared second derivative of a candidate's L*a*b* along its direction.
    static SamplePlane<float> MeasureDerivative(const MosaicTile& candidate, CfaSite step, SamplePlane<RawLab>& lab)
    {
        const IntRect& area = candidate.Rect();
        const int height = area.Height();
        const int width = area.Width();
        // `lab` is scratch space that each candidate overwrites; only the returned plane outlives
        // the call.
        for (int row = 2; row < height - 2; ++row)
            RgbToLab(candidate.Pixel(area.top + row, area.left + 2), &lab(row, 2), width - 4);

        SamplePlane<float> derivative(height, width);
        for (int row = 3; row < height - 3; ++row) {
            const RawLab* centre = &lab(row, 3);
            const RawLab* before = &lab(row - step.y, 3 - step.x);
            const RawLab* after = &lab(row + step.y, 3 + step.x);
            float* out = &derivative(row, 3);
            for (int i = 0; i < width - 6; ++i) {
                // An even ramp costs nothing, only a bend does: 100, 110, 120 gives 0, while 100,
                // 130, 120 gives 40.
                const int l = 2 * centre[i].l - before[i].l - after[i].l;
                const int a = 2 * centre[i].a - before[i].a - after[i].a + 500 * l / 232;
                const int b = 2 * centre[i].b - before[i].b - after[i].b - 500 * l / 580;
                out[i] = Square(a) + Square(l) + Square(b);
            }
        }
        return derivative;
    }

    /// Per direction, how many of the nine pixels around each are about as smooth as the best direction is there.
    static Homogeneity MeasureHomogeneity(const Candidates& candidates)
    {
        const int height = candidates.front().Rect().Height();
        const int width = candidates.front().Rect().Width();
        SamplePlane<RawLab> lab(height, width);
        std::vector<SamplePlane<float>> derivatives;
        Homogeneity homogeneity;
        for (int direction = 0; direction < kDirectionCount; ++direction) {
            derivatives.push_back(MeasureDerivative(candidates[direction], kDirections[direction], lab));
            homogeneity.emplace_back(height, width);
        }

        // Indexed by the column within the tile, which is at most kTileSize wide.
        std::array<float, kTileSize> limit{};
        std::array<int, kTileSize> counts{};
        for (int row = 4; row < height - 4; ++row) {
            for (int x = 4; x < width - 4; ++x) {
                // The limit belongs to the centre pixel and holds for all nine around it, in all
                // four directions. Where the best derivative is 0, only neighbours with a
                // derivative of 0 count.
                limit[x] = 8 * std::min(std::min(derivatives[0](row, x), derivatives[1](row, x)),
                                        std::min(derivatives[2](row, x), derivatives[3](row, x)));
            }
            for (int direction = 0; direction < kDirectionCount; ++direction) {
                counts.fill(0);
                for (int dy = -1; dy <= 1; ++dy) {
                    const float* line = &derivatives[direction](row + dy, 0);
                    for (int x = 4; x < width - 4; ++x)
                        counts[x] += (line[x - 1] <= limit[x]) + (line[x] <= limit[x]) + (line[x + 1] <= limit[x]);
                }
                // The whole width is copied, so the columns outside the measured range become
                // zeros that ScoreRow can add.
                std::copy_n(counts.begin(), width, &homogeneity[direction](row, 0));
            }
        }
        return homogeneity;
    }

    using RowScores = std::array<std::uint8_t, kTileSize>;

    /// The sums over 5x5 windows along one row; at most 225.
    static RowScores ScoreRow(const SamplePlane<std::uint8_t>& counts, int row, int width)
    {
        RowScores columns{};
        for (int dy = -2; dy <= 2; ++dy) {
            const std::uint8_t* line = &counts(row + dy, 0);
            for (int x = 0; x < width; ++x)
                columns[x] += line[x];
        }
        // Columns are summed first, then five neighbouring sums, at most 5 * 5 * 9 = 225, which
        // still fits in eight bits.
        RowScores scores{};
        for (int x = 2; x < width - 2; ++x)
            scores[x] = columns[x - 2] + columns[x - 1] + columns[x] + columns[x + 1] + columns[x + 2];
        return scores;
    }

    /// Each pixel becomes the mean of the candidates that score at least seven eighths of the best.
    void Combine(const Candidates& candidates, const Homogeneity& homogeneity, const IntRect& area) const
    {
        // At the picture's edge no other tile can supply the pixels, so the output runs up to the
        // frame; elsewhere the overlap is dropped.
        const auto start = [](int edge) { return edge == kFirstTile ? kFrameWidth : edge + kTileOverlap; };
        const auto end = [](int edge, int size) {
            return edge == size - kFirstTile ? size - kFrameWidth : edge - kTileOverlap;
        };
        const IntRect output(start(area.left), start(area.top), end(area.right, m_width), end(area.bottom, m_height));

        std::array<RowScores, kDirectionCount> scores{};
        for (int y = output.top; y < output.bottom; ++y) {
            for (int direction = 0; direction < kDirectionCount; ++direction)
                scores[direction] = ScoreRow(homogeneity[direction], y - area.top, area.Width());
            for (int x = output.left; x < output.right; ++x) {
                const int column = x - area.left;
                const int best = std::max({scores[0][column], scores[1][column], scores[2][column], scores[3][column]});
                std::array<unsigned, kRgbChannels> sums{};
                unsigned count = 0;
                for (int direction = 0; direction < kDirectionCount; ++direction) {
                    // A best score of 200 admits scores from 175 up. The best candidate passes its
                    // own threshold, even at 0, where all four pass, so `count` is never zero.
                    const unsigned chosen = scores[direction][column] >= best - (best >> 3) ? 1 : 0;
                    const std::uint16_t* pixel = candidates[direction].Pixel(y, x);
                    for (int channel = 0; channel < kRgbChannels; ++channel)
                        sums[channel] += chosen * pixel[channel];
                    count += chosen;
                }
                // A measured sample is the same in all candidates, so averaging leaves it
                // unchanged.
                for (int channel = 0; channel < kRgbChannels; ++channel)
                    m_mosaic.Pixel(y, x)[channel] = sums[channel] / count;
            }
        }
    }

    // The reference is const, yet the picture's pixels are written through it. Both referenced
    // objects must outlive Run.
    const MosaicTile& m_mosaic;
    const XTransHexagonTable& m_hexagons;
    // The sizes must stay declared ahead of m_largestGreen, whose initialiser uses them.
    int m_width;
    int m_height;
    SamplePlane<std::uint16_t> m_largestGreen;
};

} // namespace

bool XTransDemosaicMarkesteijn(DemosaicWorkImage& work)
{
    // The layout is checked before anything is written, so a caller that gets false still has its
    // mosaic intact.
    const std::optional<XTransHexagonTable> hexagons = XTransHexagonTable::For(work.Tile().Pattern());
    if (!hexagons)
        return false;
    // Constructing and running in one expression keeps whatever Tile() returns alive until Run is
    // done.
    MarkesteijnInterpolator(work.Tile(), *hexagons).Run();
    return true;
}
