/*
 * Builds a seeded lattice of noise and evaluates it point by point or along pixel rows. The
 * constructor fills two shuffled tables, and evaluation only reads them. A position is scaled to
 * lattice units, `CellRowAt` reduces its cell to one straight line from each side, and the two
 * lines are faded into each other. `ValuesOfRow` cuts a row at the cell borders and hands the
 * pieces to a vector kernel, while `AddRawValuesOfRow` does the same lookup in scalar code. The
 * formulas are thus written out more than once and have to change together.
 */
#include "look/operations/NoiseField.h"

#include "look/operations/Shuffle.h"

#undef HWY_TARGET_INCLUDE
// Highway includes this file again for each instruction set it targets, so the path must name this
// very file.
#define HWY_TARGET_INCLUDE "look/operations/NoiseField.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

// The vector form of `ValueAt` within one cell: it repeats the formulas of `Fade` and
// `RawValueAt`, then clamps to `limit`. The span must not reach beyond the cell, because `cell` is
// not looked up again.
void FadeAcrossCell(const NoiseField::CellRow cell, float inverseCellWidth, bool quintic, float limit, int left,
                    std::span<float> values)
{
    for (const Run run : Runs({left, 0, left + static_cast<int>(values.size()), 1})) {
        const Floats t = run.Columns() * inverseCellWidth - cell.start;
        const Floats fade = quintic ? (6.F * t * t - 15.F * t + 10.F) * t * t * t : SmoothStep(t);
        const Floats fromLeft = cell.leftValue + cell.leftSlope * t;
        const Floats fromRight = cell.rightValue + cell.rightSlope * (t - 1.F);
        StoreFloats(Limit(fromLeft + (fromRight - fromLeft) * fade, -limit, limit), &values[run.x - left], run.count);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(FadeAcrossCell);

NoiseField::NoiseField(const Options& options) : m_amplitude(options.amplitude), m_quinticFade(options.quinticFade)
{
    // Each shuffle starts its own generator from the seed, so neither table depends on the order
    // of the two calls.
    MakeNoisePermutation(m_permutation, options.seed);

    // Evenly spaced values from -1.2 to 1.2 times the amplitude, which the shuffle then scatters.
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = (float(double(2 * m_amplitude) * double(i) / (m_values.size() - 1)) - m_amplitude) * 1.2F;
    ShuffleForNoise<float>(m_values, options.seed);

    Vector2<float> cell = options.cellSize;
    if (options.tileSize) {
        const Vector2<float> tile(*options.tileSize);
        // A tile of 100 with cells of 30 gets 3 cells, each stretched to 33.3. At least one cell
        // is kept, or the next line would divide by zero.
        m_period = {std::max(RoundToInt(tile.x / cell.x), 1), std::max(RoundToInt(tile.y / cell.y), 1)};
        cell = {tile.x / float(m_period.x), tile.y / float(m_period.y)};
    }
    // The divisor is applied after the period is counted, so a reduced render has the same number
    // of cells per tile, only smaller.
    m_inverseCellSize = {1 / (cell.x / options.divisor), 1 / (cell.y / options.divisor)};
}

float NoiseField::RawValueAt(Vector2<float> point) const
{
    const float u = point.x * m_inverseCellSize.x;
    const CellRow cell = CellRowAt(u, point.y * m_inverseCellSize.y);
    const float t = u - cell.start;
    const float fromLeft = cell.leftValue + cell.leftSlope * t;
    // The right line is measured from the right border, where t - 1 is 0, so neighbouring cells
    // agree on the value at their shared border.
    return fromLeft + (cell.rightValue + cell.rightSlope * (t - 1) - fromLeft) * Fade(t);
}

void NoiseField::AddRawValuesOfRow(int left, int y, float scale, Vector2<float> offset, float weight,
                                   std::span<float> sums) const
{
    // What `CellRowAt` finds for the row, which all the cells along it share.
    const float v = (float(y) * scale + offset.y) * m_inverseCellSize.y;
    const float originY = std::floor(v);
    const int row = Positive_iMod(SaturateToInt(originY), m_period.y);
    const float down = v - originY;
    const float fade = Fade(down);
    const int topKey = row % kLatticeSize;
    // The row after the last is the first again, which makes the pattern join up when it repeats.
    const int bottomKey = (row + 1) % m_period.y % kLatticeSize;

    const auto side = [&](int column) {
        const int slot = m_permutation[column % kLatticeSize];
        // This must pick the same corners as `CellRowAt`. The xor stays within the table because
        // both operands are below 4096, a power of two.
        const float* top = &m_values[m_permutation[slot ^ topKey] % kSlots];
        const float* bottom = &m_values[m_permutation[slot ^ bottomKey] % kSlots];
        const float fromTop = top[0] * 0.5F + top[2] * down;
        const float fromBottom = bottom[0] * 0.5F + bottom[2] * (down - 1);
        return std::pair(fromTop + (fromBottom - fromTop) * fade, top[1] + (bottom[1] - top[1]) * fade);
    };
    const auto cellAt = [&](float u) {
        const float origin = std::floor(u);
        const int column = Positive_iMod(SaturateToInt(origin), m_period.x);
        const auto [leftValue, leftSlope] = side(column);
        const auto [rightValue, rightSlope] = side(column + 1 == m_period.x ? 0 : column + 1);
        return CellRow{origin, leftValue, leftSlope, rightValue, rightSlope};
    };

    CellRow cell = cellAt((float(left) * scale + offset.x) * m_inverseCellSize.x);
    for (std::size_t i = 0; i < sums.size(); ++i) {
        // Computed afresh from the pixel index, not accumulated, so rounding errors do not add up
        // along the row.
        const float u = (float(left + static_cast<int>(i)) * scale + offset.x) * m_inverseCellSize.x;
        if (std::floor(u) != cell.start)
            cell = cellAt(u);
        const float t = u - cell.start;
        const float fromLeft = cell.leftValue + cell.leftSlope * t;
        sums[i] += weight * (fromLeft + (cell.rightValue + cell.rightSlope * (t - 1) - fromLeft) * Fade(t));
    }
}

float NoiseField::ValueAt(Vector2<float> point) const
{
    // Corner values reach 0.6 of the amplitude and slopes 1.2, so their sum can pass the limit.
    const float value = RawValueAt(point);
    return value < -m_amplitude ? -m_amplitude : std::min(value, m_amplitude);
}

void NoiseField::ValuesOfRow(int left, int y, std::span<float> values) const
{
    const auto latticeX = [this](int x) { return float(x) * m_inverseCellSize.x; };
    const int right = left + static_cast<int>(values.size());
    for (int x = left; x < right;) {
        const CellRow cell = CellRowAt(latticeX(x), float(y) * m_inverseCellSize.y);

        // Rounded down first, then stepped, so that a pixel falls into the same cell wherever its row begins.
        int end = std::clamp(SaturateToInt((cell.start + 1) / m_inverseCellSize.x - 1), x + 1, right);
        // With cells 8 pixels wide the estimate is 7; one step gives 8, where the lattice position
        // is 1 and the next cell begins. The clamp to at least x + 1 above keeps the outer loop
        // moving.
        while (end < right && latticeX(end) < cell.start + 1)
            ++end;

        const std::span<float> inCell = values.subspan(x - left, end - x);
        HWY_DYNAMIC_DISPATCH(FadeAcrossCell)(cell, m_inverseCellSize.x, m_quinticFade, m_amplitude, x, inCell);
        x = end;
    }
}

NoiseField::CellRow NoiseField::CellRowAt(float u, float v) const
{
    const Vector2<float> origin(std::floor(u), std::floor(v));
    const int column = Positive_iMod(SaturateToInt(origin.x), m_period.x);
    const int row = Positive_iMod(SaturateToInt(origin.y), m_period.y);
    const float t = v - origin.y;
    const float fade = Fade(t);

    // A corner is three consecutive values: half the first is its height, the second its slope
    // across and the third its slope down. Starting below 256, it stays inside the 258 entries.
    const auto corner = [&](int i, int j) {
        const int slot = m_permutation[i % m_period.x % kLatticeSize] ^ (j % m_period.y % kLatticeSize);
        return &m_values[m_permutation[slot] % kSlots];
    };
    const auto side = [&](int i) {
        const float* top = corner(i, row);
        const float* bottom = corner(i, row + 1);
        const float fromTop = top[0] * 0.5F + top[2] * t;
        const float fromBottom = bottom[0] * 0.5F + bottom[2] * (t - 1);
        return std::pair(fromTop + (fromBottom - fromTop) * fade, top[1] + (bottom[1] - top[1]) * fade);
    };

    const auto [leftValue, leftSlope] = side(column);
    const auto [rightValue, rightSlope] = side(column + 1);
    return {origin.x, leftValue, leftSlope, rightValue, rightSlope};
}

// Both curves run from 0 to 1 with level ends; the quintic also has no curvature there.
float NoiseField::Fade(float t) const
{
    return m_quinticFade ? (6 * t * t - 15 * t + 10) * t * t * t : t * t * (3 - 2 * t);
}

#endif
