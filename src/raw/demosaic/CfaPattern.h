#pragma once

#include <array>
#include <cstdint>
#include <vector>

/// Colour codes of photosites. The first three are also the channel indices of an RGB pixel.
namespace Cfa {
inline constexpr int Red = 0;
inline constexpr int Green = 1;
inline constexpr int Blue = 2;
inline constexpr int SecondGreen = 3; ///< The fourth colour, on a four-colour sensor.
inline constexpr int AllColours = 4;

/// Blue for red, red for blue.
constexpr int Opposite(int colour)
{
    return Blue - colour;
}
} // namespace Cfa

/// The repeating square of colour filters over a sensor.
class CfaPattern {
public:
    static constexpr int kXTransSize = 6;
    static constexpr int kFourColorSize = 8;
    static constexpr int kMaxSize = 16;

    CfaPattern() = default;

    /// Rows that do not form a square of at most kMaxSize give the empty pattern.
    explicit CfaPattern(const std::vector<std::vector<int>>& rows);

    /// The pattern whose entry is `colourAt(row, column)`.
    template <typename ColourAt>
    static CfaPattern Generate(int size, ColourAt colourAt)
    {
        std::vector<std::vector<int>> rows(size, std::vector<int>(size));
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x)
                rows[y][x] = colourAt(y, x);
        }
        return CfaPattern(rows);
    }

    /// Number of rows and of columns; 0 when empty.
    int Size() const { return m_size; }

    /// Colour code of the site at any row and column. The pattern must not be empty.
    int At(int y, int x) const { return m_codes[Wrap(y)][Wrap(x)]; }

    /// The pattern as seen from (y, x): its entry (0, 0) is this one's (y, x).
    CfaPattern StartingAt(int y, int x) const;

    /// The pattern with the second green written as green.
    CfaPattern WithGreensMerged() const;

    /// Two or four rows repeating one 2x2 cell of a red, a blue and two greens on a diagonal.
    bool IsBayer() const;

    /// Six rows of red, green and blue.
    bool IsXTrans() const;

    bool operator==(const CfaPattern&) const = default;

private:
    int Wrap(int index) const
    {
        const int remainder = index % m_size;
        return remainder < 0 ? remainder + m_size : remainder;
    }

    int m_size = 0;
    std::array<std::array<std::uint8_t, kMaxSize>, kMaxSize> m_codes{};
};

/// Unpacks LibRaw's `filters` word (two bits per site) into `size` rows. Words below 1000 describe no mosaic and give
/// Cfa::AllColours everywhere.
CfaPattern BuildCfaPattern(std::uint32_t filters, int size);
