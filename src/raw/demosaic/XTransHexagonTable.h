#pragma once

#include "raw/demosaic/MosaicTile.h"

#include <optional>

/// The neighbours that Markesteijn's method reads at each position of the 3x3 period of an X-Trans sensor's greens.
class XTransHexagonTable {
public:
    /// At a red or blue site the first six offsets are the greens around it. At a green of a block they come in pairs,
    /// one pair for each direction.
    using Hexagon = std::array<CfaSite, 8>;

    /// Nothing when the greens of `pattern` are not laid out as on an X-Trans sensor.
    static std::optional<XTransHexagonTable> For(const CfaPattern& pattern);

    /// Coordinates must not be negative.
    const Hexagon& At(int y, int x) const { return m_hexagons[y % 3][x % 3]; }

    /// The position of the green that has no green beside it, within the 3x3 period.
    CfaSite SolitaryGreen() const { return m_solitaryGreen; }

    bool IsSolitaryRow(int y) const { return y % 3 == m_solitaryGreen.y; }
    bool IsSolitaryColumn(int x) const { return x % 3 == m_solitaryGreen.x; }

private:
    XTransHexagonTable() = default;

    std::array<std::array<Hexagon, 3>, 3> m_hexagons{};
    CfaSite m_solitaryGreen;
};
