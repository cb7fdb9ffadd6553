#include "raw/demosaic/XTransHexagonTable.h"

namespace {

/// Down, left, up, right, and down again.
constexpr std::array<CfaSite, 5> kCompass{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {1, 0}}};

// For a site whose last non-green neighbour lies below it.
constexpr XTransHexagonTable::Hexagon kAroundRedOrBlue{{{0, 1}, {0, -1}, {2, 0}, {-1, 0}, {1, 1}, {1, -1}, {}, {}}};
constexpr XTransHexagonTable::Hexagon kAroundGreen{
    {{0, 1}, {0, -2}, {1, 0}, {-2, 0}, {1, 1}, {-2, -2}, {1, -1}, {-1, 1}}};

/// The greens lie where both or neither of the row and the column are those of the solitary green.
bool HasXTransGreens(const CfaPattern& pattern, CfaSite solitary)
{
    for (int y = 0; y < CfaPattern::kXTransSize; ++y) {
        for (int x = 0; x < CfaPattern::kXTransSize; ++x) {
            if ((pattern.At(y, x) == Cfa::Green) != ((y % 3 == solitary.y) == (x % 3 == solitary.x)))
                return false;
        }
    }
    return true;
}

XTransHexagonTable::Hexagon HexagonAt(const CfaPattern& pattern, int y, int x)
{
    const bool green = pattern.At(y, x) == Cfa::Green;
    XTransHexagonTable::Hexagon hexagon{};
    int nonGreensInARow = 0;
    for (std::size_t turn = 0; turn < kCompass.size(); ++turn) {
        const CfaSite down = kCompass[turn];
        nonGreensInARow = pattern.At(y + down.y, x + down.x) == Cfa::Green ? 0 : nonGreensInARow + 1;
        if (nonGreensInARow != (green ? 2 : 1))
            continue;

        // A quarter turn exchanges a green's horizontal and vertical pairs.
        const std::size_t exchange = green && turn % 2 == 1 ? 2 : 0;
        for (std::size_t k = 0; k < hexagon.size(); ++k) {
            const CfaSite offset = (green ? kAroundGreen : kAroundRedOrBlue)[k];
            hexagon[k ^ exchange] = {down.y * offset.y - down.x * offset.x, down.x * offset.y + down.y * offset.x};
        }
    }
    return hexagon;
}

} // namespace

std::optional<XTransHexagonTable> XTransHexagonTable::For(const CfaPattern& pattern)
{
    XTransHexagonTable table;
    bool found = false;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            table.m_hexagons[y][x] = HexagonAt(pattern, y, x);
            if (HasXTransGreens(pattern, {y, x})) {
                table.m_solitaryGreen = {y, x};
                found = true;
            }
        }
    }
    return found ? std::optional(table) : std::nullopt;
}
