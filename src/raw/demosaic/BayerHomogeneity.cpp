/*
 * Interpolates overlapping tiles twice, with green taken along the rows and along the columns, and
 * keeps for each pixel the version whose Lab colours vary less around it. Each candidate works on
 * its own copy of the area, fills green before red and blue, and then converts to Lab. The counts
 * of similar neighbours are compared, summed over a small box, and settle the choice; a draw
 * averages both candidates. Results go straight into the picture, but measured samples pass
 * through unchanged, so later tiles still read the original ones.
 */
#include "raw/demosaic/BayerMethods.h"
#include "raw/demosaic/RawLab.h"
#include "raw/demosaic/SamplePlane.h"

namespace {

constexpr int kTileSize = 256;
// A full tile writes rows 3 to 252 of its 256, and the next one starts writing at 249 + 3 = 252,
// so no gap is left between them.
constexpr int kTileStep = kTileSize - 7;
// Green reads three pixels to either side, so tiles stay three pixels inside the picture. They
// leave three more unwritten at their own edges, which makes the frame of six.
constexpr int kFirstTile = 3;
constexpr int kUnwrittenFrame = 6;

/// The first estimate that is a valid sample, else the last.
int FirstInRange(std::initializer_list<int> estimates)
{
    // The last estimate is not tested. Callers put a plain mean of samples there, which cannot
    // leave the range.
    return *std::find_if(estimates.begin(), estimates.end() - 1, [](int v) { return v >= 0 && v <= kRawMax; });
}

int GreenAlongRow(ChannelWindow g, ChannelWindow own)
{
    const int greens = g(0, -1) + g(0, 1);
    const int detail = 2 * own(0, 0) - own(0, -2) - own(0, 2);
    // Each estimate trusts the site's own detail less than the one before. With greens 10 and 20,
    // outer greens also 10 and 20, and detail -100, the first gives -38 >> 2 = -10 and is
    // rejected; the second gives 184 >> 7 = 1 and is taken.
    return FirstInRange({(2 * greens + detail + 2) >> 2, (63 * greens + 18 * detail + g(0, -3) + g(0, 3) + 64) >> 7,
                         (4 * greens + detail + 4) >> 3, (greens + 1) >> 1});
}

int ColourAlongRow(ChannelWindow g, ChannelWindow colour)
{
    const int sum = colour(0, -1) + colour(0, 1);
    // Averages colour minus green over the two neighbours and adds it to the green here, so green
    // must already be filled in at all three pixels.
    return FirstInRange({g(0, 0) + ((sum - g(0, -1) - g(0, 1) + 1) >> 1), (sum + 1) >> 1});
}

int ColourFromDiagonals(ChannelWindow g, ChannelWindow colour)
{
    return FirstInRange(
        {g(0, 0) + ((colour.DiagonalSum() - g.DiagonalSum() + 2) >> 2), (colour.DiagonalSum() + 2) >> 2});
}

/// One tile of the picture, interpolated as if all its edges ran one way.
class Candidate {
public:
    Candidate(const MosaicTile& mosaic, const IntRect& area, bool vertical)
        : m_area(area), m_pixels(CopyOfArea(mosaic.Image(), area)), m_tile(m_pixels, mosaic.Pattern()),
          m_lab(area.Height(), area.Width())
    {
        m_tile.ForEachRedBlueSite(0, [&](int y, int x, int colour) {
            // These windows look into the whole picture, not the copy, because they reach up to
            // three pixels beyond the area.
            const ChannelWindow g = mosaic.Window(Cfa::Green, y, x);
            const ChannelWindow own = mosaic.Window(colour, y, x);
            m_tile.Pixel(y, x)[Cfa::Green] =
                vertical ? GreenAlongRow(g.Transposed(), own.Transposed()) : GreenAlongRow(g, own);
        });
        // Needs the finished greens of the rows above and below. The outermost rows and columns
        // never get all their colours, so Lab values are usable only from one pixel inside.
        for (int y = area.top + 1; y < area.bottom - 1; ++y) {
            FillRedAndBlue(y);
            RgbToLab(m_tile.Pixel(y, area.left), &m_lab(y - area.top, 0), area.Width());
        }
    }

    const std::uint16_t* Pixel(int row, int column) const
    {
        return m_tile.Pixel(m_area.top + row, m_area.left + column);
    }

    struct Distance {
        std::int64_t lightness;
        std::int64_t chroma;
    };

    /// How far a pixel's colour lies from its left, right, upper and lower neighbour's.
    std::array<Distance, 4> NeighbourDistances(int row, int column) const
    {
        const auto lab = m_lab.Around(row, column);
        const auto to = [centre = lab(0, 0)](RawLab other) -> Distance {
            const std::int64_t a = centre.a - other.a;
            const std::int64_t b = centre.b - other.b;
            return {std::abs(centre.l - other.l), a * a + b * b};
        };
        // InterpolateTile picks out the horizontal and vertical pairs by index, so this order must
        // stay.
        return {to(lab(0, -1)), to(lab(0, 1)), to(lab(-1, 0)), to(lab(1, 0))};
    }

private:
    void FillRedAndBlue(int y)
    {
        const int rowColour = m_tile.RowColour(y);
        for (int x = m_area.left + 1; x < m_area.right - 1; ++x) {
            const ChannelWindow g = m_tile.Window(Cfa::Green, y, x);
            const ChannelWindow inRow = m_tile.Window(rowColour, y, x);
            const ChannelWindow other = m_tile.Window(Cfa::Opposite(rowColour), y, x);
            if (m_tile.Colour(y, x) == Cfa::Green) {
                inRow.Set(ColourAlongRow(g, inRow));
                other.Set(ColourAlongRow(g.Transposed(), other.Transposed()));
            } else {
                other.Set(ColourFromDiagonals(g, other));
            }
        }
    }

    IntRect m_area;
    // Must be declared before m_tile, which is constructed on these pixels.
    OVImageBuffer m_pixels;
    MosaicTile m_tile;
    SamplePlane<RawLab> m_lab;
};

void InterpolateTile(const MosaicTile& mosaic, const IntRect& area)
{
    const Candidate horizontal(mosaic, area, false);
    const Candidate vertical(mosaic, area, true);
    SamplePlane<std::int8_t> verticalLead(area.Height(), area.Width());

    for (int row = 2; row < area.Height() - 2; ++row) {
        for (int column = 2; column < area.Width() - 2; ++column) {
            const auto h = horizontal.NeighbourDistances(row, column);
            const auto v = vertical.NeighbourDistances(row, column);
            const auto tolerance = [&](std::int64_t Candidate::Distance::*part) {
                // Takes the larger step along each candidate's own direction, then the smaller of
                // the two: 3 and 5 against 8 and 2 gives min(5, 8) = 5.
                return std::min(std::max(h[0].*part, h[1].*part), std::max(v[2].*part, v[3].*part));
            };
            const auto isAlike = [lightness = tolerance(&Candidate::Distance::lightness),
                                  chroma = tolerance(&Candidate::Distance::chroma)](Candidate::Distance distance) {
                return distance.lightness <= lightness && distance.chroma <= chroma;
            };
            verticalLead(row, column) =
                static_cast<std::int8_t>(std::ranges::count_if(v, isAlike) - std::ranges::count_if(h, isAlike));
        }
    }

    for (int row = 3; row < area.Height() - 3; ++row) {
        for (int column = 3; column < area.Width() - 3; ++column) {
            const int lead = verticalLead.BoxSum<1>(row, column);
            // A positive lead makes both pointers vertical and a negative one both horizontal.
            // Only zero mixes them, so 100 and 105 become 103.
            const std::uint16_t* a = (lead > 0 ? vertical : horizontal).Pixel(row, column);
            const std::uint16_t* b = (lead < 0 ? horizontal : vertical).Pixel(row, column);
            std::uint16_t* out = mosaic.Pixel(area.top + row, area.left + column);
            for (int channel = 0; channel < kRgbChannels; ++channel)
                out[channel] = (a[channel] + b[channel] + 1) >> 1;
        }
    }
}

} // namespace

bool DemosaicHomogeneityComposite(DemosaicWorkImage& work)
{
    for (int top = kFirstTile; top < work.Height() - kUnwrittenFrame; top += kTileStep) {
        for (int left = kFirstTile; left < work.Width() - kUnwrittenFrame; left += kTileStep) {
            InterpolateTile(work.Tile(), IntRect(left, top, std::min(left + kTileSize, work.Width() - kFirstTile),
                                                 std::min(top + kTileSize, work.Height() - kFirstTile)));
        }
    }
    return true;
}
