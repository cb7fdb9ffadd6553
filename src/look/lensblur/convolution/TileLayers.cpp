/*
 * Splits a tile into layers, each a level and sector with the box of pixels that take from it, and
 * adds their blurred results up by weight. The constructor first places every pixel between two
 * levels, then cuts the boxes of levels with several sectors by direction. Accumulate reads the
 * same stored positions and directions, so the weights it applies match the boxes.
 */
#include "look/lensblur/convolution/TileLayers.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/lensblur/convolution/TileLayers.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Simd-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void AccumulateLayer(const BlurLayer& layer, const FloatPlane& levelPositions, const FloatPlane& directions,
                     float sectors, const FloatPlanes& results, FloatPlanes& outputs)
{
    for (const Run run : Runs(layer.box)) {
        // A position of 2.25 takes 0.75 of level 2 and 0.25 of level 3.
        Floats weight = PositivePart(1.F - Abs(LoadChannel(levelPositions, run) - float(layer.level)));
        if (AllTrue(kFloatTag, weight <= 0.F))
            continue;
        // The directions are measured only once some level has several sectors, so they must not
        // be read for a level of one.
        if (sectors > 1) {
            const Floats apart = Abs(LoadChannel(directions, run) * sectors - (float(layer.sector) + 0.5F));
            // Distance runs around the circle. With 8 sectors, direction 0.99 lies at 7.92: 0.42
            // from the middle of sector 7 and, the short way round, 0.58 from that of sector 0, so
            // they weigh 0.58 and 0.42.
            weight = weight * PositivePart(1.F - Min(apart, sectors - apart));
        }
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            const Floats sum = LoadChannel(outputs[k], run) + weight * LoadChannel(results[k], run);
            StoreChannel(Clamp01(sum), outputs[k], run);
        }
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(AccumulateLayer);

namespace {

/// `IntRect::Union` in a form that is cheap enough for every pixel.
void Include(IntRect& box, const IntRect& part)
{
    box = box.IsEmpty() ? part
                        : IntRect(std::min(box.left, part.left), std::min(box.top, part.top),
                                  std::max(box.right, part.right), std::max(box.bottom, part.bottom));
}

} // namespace

TileLayers::TileLayers(const IntRect& tile, const FloatPlane& focusMap, const KernelBank& bank)
    : m_bank(bank), m_levelPositions(MakeFloatPlane(tile))
{
    // Also fills the level positions, which the sector layers read below.
    const std::vector<IntRect> levelBoxes = PlaceInLevels(focusMap);
    for (int level = 0; level < bank.LevelCount(); ++level) {
        if (levelBoxes[level].IsEmpty())
            continue;
        if (SectorsOf(level) > 1)
            AddSectorLayers(level, levelBoxes[level]);
        else
            m_layers.push_back({level, 0, levelBoxes[level]});
    }
}

void TileLayers::Accumulate(const BlurLayer& layer, const FloatPlanes& results, FloatPlanes& outputs) const
{
    const auto sectors = float(SectorsOf(layer.level));
    HWY_DYNAMIC_DISPATCH(AccumulateLayer)(layer, m_levelPositions, m_directions, sectors, results, outputs);
}

std::vector<IntRect> TileLayers::PlaceInLevels(const FloatPlane& focusMap)
{
    const IntRect tile = m_levelPositions.rect;
    std::vector<IntRect> boxes(m_bank.LevelCount());
    for (int y = tile.top; y < tile.bottom; ++y) {
        const std::span<const float> focus = focusMap.Row(y, tile.left, tile.right);
        for (int x = 0, end = 0; x < tile.Width(); x = end) {
            for (end = x + 1; end < tile.Width() && focus[end] == focus[x];)
                ++end;

            const IntRect run(tile.left + x, y, tile.left + end, y + 1);
            const float position = m_bank.LevelPosition(focus[x]);
            std::fill_n(m_levelPositions.At(run.left, y), end - x, position);

            const int below = static_cast<int>(position);
            Include(boxes[below], run);
            // A pixel exactly on a level takes from that one alone, which also keeps the index in
            // range at the last level.
            if (position > float(below))
                Include(boxes[below + 1], run);
        }
    }
    return boxes;
}

void TileLayers::MeasureDirections()
{
    const IntRect tile = m_levelPositions.rect;
    m_directions = MakeFloatPlane(tile);
    for (int y = tile.top; y < tile.bottom; ++y) {
        for (int x = tile.left; x < tile.right; ++x)
            m_directions(x, y) = m_bank.DirectionAt({float(x), float(y)});
    }
}

void TileLayers::AddSectorLayers(int level, const IntRect& levelBox)
{
    // Measured over the whole tile, not just this level's box, since later levels use it too.
    if (!m_directions.data)
        MeasureDirections();

    // Gap i lies between the middles of the sectors i - 1 and i; the first and the last gap are halves of one.
    const int sectors = SectorsOf(level);
    std::vector<IntRect> gaps(sectors + 1);
    for (int y = levelBox.top; y < levelBox.bottom; ++y) {
        const float* positions = m_levelPositions.At(levelBox.left, y);
        const float* directions = m_directions.At(levelBox.left, y);
        for (int i = 0; i < levelBox.Width(); ++i) {
            // The box also holds pixels that take nothing of this level; they must not widen the
            // sectors' boxes.
            if (std::abs(positions[i] - float(level)) < 1) {
                const int x = levelBox.left + i;
                // With 8 sectors, direction 0.25 falls in gap 2, between the middles of sectors 1
                // and 2, the two it takes from.
                Include(gaps[static_cast<int>(directions[i] * float(sectors) + 0.5F)], {x, y, x + 1, y + 1});
            }
        }
    }
    // Both halves lie between the last sector and sector 0, and their pixels take from both.
    gaps.front() = gaps.back() = gaps.front().Union(gaps.back());

    for (int sector = 0; sector < sectors; ++sector) {
        if (const IntRect box = gaps[sector].Union(gaps[sector + 1]); !box.IsEmpty())
            m_layers.push_back({level, sector, box});
    }
}

#endif
