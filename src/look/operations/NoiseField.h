#pragma once

#include "ovlib/geometry/Vector2.h"

#include <array>
#include <optional>
#include <span>

/// Smooth, seeded noise over pixel coordinates: a lattice whose corners each carry a value and two slopes. It does not
/// change once built, so threads may share it.
class NoiseField {
public:
    struct Options {
        int seed = 0;
        Vector2<float> cellSize{1, 1}; ///< In pixels, before `divisor`.
        float amplitude = 1;
        float divisor = 1;        ///< Shrinks the cells, for a render at reduced scale.
        bool quinticFade = false; ///< Smoother across the cell borders than the cubic fade.

        /// Makes the field repeat over this size, fitting a whole number of cells into it.
        std::optional<Vector2<int>> tileSize{};
    };

    explicit NoiseField(const Options& options);

    float Amplitude() const { return m_amplitude; }

    /// The noise at a point; it may somewhat exceed the amplitude.
    float RawValueAt(Vector2<float> point) const;
    float RawValueAtPixel(int x, int y) const { return RawValueAt({float(x), float(y)}); }

    /// The same, held to plus or minus the amplitude.
    float ValueAt(Vector2<float> point) const;
    float ValueAtPixel(int x, int y) const { return ValueAt({float(x), float(y)}); }

    /// `ValueAtPixel` for the pixels from (`left`, `y`) to the right, much faster.
    void ValuesOfRow(int left, int y, std::span<float> values) const;

    /// Adds `weight` times `RawValueAt` of the points (x * `scale` + `offset.x`, `y` * `scale` + `offset.y`), for x
    /// from `left` on, to `sums`. The corners of a cell are looked up once for all the points that fall into it.
    void AddRawValuesOfRow(int left, int y, float scale, Vector2<float> offset, float weight,
                           std::span<float> sums) const;

    /// The noise along one row of one cell: a straight line from each side, to be faded into each other.
    struct CellRow {
        float start; ///< The cell's left edge, in lattice units.
        float leftValue, leftSlope;
        float rightValue, rightSlope;
    };

private:
    static constexpr int kLatticeSize = 4096;
    static constexpr int kSlots = 256;

    CellRow CellRowAt(float u, float v) const;
    float Fade(float t) const;

    std::array<std::uint16_t, kLatticeSize> m_permutation;
    std::array<float, kSlots + 2> m_values; ///< A corner reads three in a row.
    Vector2<float> m_inverseCellSize;
    Vector2<int> m_period{kLatticeSize, kLatticeSize};
    float m_amplitude;
    bool m_quinticFade;
};
