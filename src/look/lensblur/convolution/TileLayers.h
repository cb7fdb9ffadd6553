#pragma once

#include "look/lensblur/convolution/KernelBank.h"

/// The share of a tile that one kernel blurs.
struct BlurLayer {
    int level = 0;
    int sector = 0;
    IntRect box; ///< Around the pixels that take any of it.
};

/// Shares out a tile among the kernels. A pixel takes from the two levels that bracket its focus and, in each, from
/// the two sectors that bracket its direction; its weights add up to 1.
class TileLayers {
public:
    TileLayers(const IntRect& tile, const FloatPlane& focusMap, const KernelBank& bank);

    /// From the strongest blur to the weakest.
    const std::vector<BlurLayer>& Layers() const { return m_layers; }

    /// Adds the layer's share of `results` to `outputs`, holding the sums to 0..1.
    void Accumulate(const BlurLayer& layer, const FloatPlanes& results, FloatPlanes& outputs) const;

private:
    std::vector<IntRect> PlaceInLevels(const FloatPlane& focusMap);
    void MeasureDirections();
    void AddSectorLayers(int level, const IntRect& levelBox);

    /// How many sectors the level is blurred in.
    int SectorsOf(int level) const { return m_bank.Blurs(level) ? m_bank.SectorCount(level) : 1; }

    const KernelBank& m_bank;
    FloatPlane m_levelPositions;
    FloatPlane m_directions; ///< Only with zoom.
    std::vector<BlurLayer> m_layers;
};
