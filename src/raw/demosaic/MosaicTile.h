#pragma once

#include "raw/demosaic/CfaPattern.h"
#include "raw/demosaic/RawSamples.h"

#include <functional>

/// The position of a photosite, or an offset between two.
struct CfaSite {
    int y = 0;
    int x = 0;
};

/// One channel of a tile, addressed relative to a centre pixel: `green(-1, 0)` is the green of the pixel above.
class ChannelWindow {
public:
    ChannelWindow(std::uint16_t* centre, std::ptrdiff_t rowStep, std::ptrdiff_t columnStep = kRgbChannels)
        : m_centre(centre), m_rowStep(rowStep), m_columnStep(columnStep)
    {}

    int operator()(int dy, int dx) const { return m_centre[dy * m_rowStep + dx * m_columnStep]; }
    int operator()(CfaSite offset) const { return (*this)(offset.y, offset.x); }

    /// Stores a value, clamped to the sample range.
    void Set(int dy, int dx, int value) const { m_centre[dy * m_rowStep + dx * m_columnStep] = ClampToRaw(value); }
    void Set(int value) const { Set(0, 0, value); }

    /// Reflected views, through which one formula serves several directions.
    ChannelWindow Transposed() const { return {m_centre, m_columnStep, m_rowStep}; }
    ChannelWindow UpsideDown() const { return {m_centre, -m_rowStep, m_columnStep}; }
    ChannelWindow Mirrored() const { return {m_centre, m_rowStep, -m_columnStep}; }

    /// The absolute difference between two samples.
    int Difference(CfaSite a, CfaSite b) const { return std::abs((*this)(a) - (*this)(b)); }

    /// The sum of the four samples `distance` away along the row and the column.
    int AxialSum(int distance = 1) const
    {
        return (*this)(0, -distance) + (*this)(0, distance) + (*this)(-distance, 0) + (*this)(distance, 0);
    }

    /// The sum of the four diagonal neighbours.
    int DiagonalSum() const { return (*this)(-1, -1) + (*this)(-1, 1) + (*this)(1, -1) + (*this)(1, 1); }

private:
    std::uint16_t* m_centre;
    std::ptrdiff_t m_rowStep;
    std::ptrdiff_t m_columnStep;
};

/// What a demosaic method works on: a borrowed 16-bit RGB buffer whose pixels hold the sensor sample in the channel of
/// their site's colour, and the pattern that names those colours. Coordinates are image coordinates.
class MosaicTile {
public:
    /// `image` must satisfy IsRgb16 and `pattern` be a Bayer or an X-Trans pattern; the dispatchers see to both.
    MosaicTile(OVImageBuffer& image, const CfaPattern& pattern);

    OVImageBuffer& Image() const { return *m_image; }
    const IntRect& Rect() const { return m_rect; }
    const CfaPattern& Pattern() const { return m_pattern; }

    /// Red, green or blue.
    int Colour(int y, int x) const { return m_pattern.At(y, x); }

    std::uint16_t* Pixel(int y, int x) const
    {
        return m_origin + (y - m_rect.top) * m_rowStep + std::ptrdiff_t{x - m_rect.left} * kRgbChannels;
    }

    ChannelWindow Window(int channel, int y, int x) const { return {Pixel(y, x) + channel, m_rowStep}; }

    /// The sensor's own sample.
    int Sample(int y, int x) const { return Pixel(y, x)[Colour(y, x)]; }

    /// Bayer only: the first green and the first other column of a row, at or after `x`.
    int FirstGreen(int y, int x) const { return Colour(y, x) == Cfa::Green ? x : x + 1; }
    int FirstNonGreen(int y, int x) const { return Colour(y, x) == Cfa::Green ? x + 1 : x; }

    /// Bayer only: the colour that shares row `y` with green.
    int RowColour(int y) const { return Colour(y, FirstNonGreen(y, 0)); }

    /// Bayer only: the red or blue site of the 2x2 cell whose top-left pixel is (y, x).
    CfaSite SiteInCell(int colour, int y, int x) const;

    /// Bayer only: calls `visit(y, x, colour)` for the red and blue sites at least `border` pixels inside the tile.
    template <typename Visit>
    void ForEachRedBlueSite(int border, Visit visit) const
    {
        for (int y = m_rect.top + border; y < m_rect.bottom - border; ++y) {
            const int colour = RowColour(y);
            for (int x = FirstNonGreen(y, m_rect.left + border); x < m_rect.right - border; x += 2)
                visit(y, x, colour);
        }
    }

    /// Runs `process` on a private copy of each 512-pixel block, grown by `margin`, and writes the block back.
    void ProcessInBlocks(int margin, const std::function<void(const MosaicTile&)>& process) const;

private:
    OVImageBuffer* m_image;
    CfaPattern m_pattern;
    IntRect m_rect;
    std::uint16_t* m_origin;
    std::ptrdiff_t m_rowStep;
};
