#pragma once

#include "raw/demosaic/DemosaicContext.h"
#include "raw/demosaic/DemosaicWorkImage.h"
#include "raw/demosaic/MosaicTile.h"

// The methods behind DemosaicBayer. All work in place, on a tile with a Bayer pattern.

/// Copies red and blue across each 2x2 cell and averages its greens.
void DemosaicReplicate(const MosaicTile& tile);

/// Averages neighbours along the rows, then along the columns.
void DemosaicBilinear(const MosaicTile& tile);

/// Averages the directions of least change; without the context's smoothing switch, follows luminance instead.
void DemosaicGradientVote(const DemosaicContext& context, const MosaicTile& tile);

/// Green from the calmest of four sides, then red and blue guided by green. The fastest of the good ones.
void DemosaicTwoPass(const MosaicTile& tile);

/// Separable upsampling with a windowed sinc; `radius` is held to 3..10 and `strength` to 0.1..1.
void DemosaicKernelCosine(const MosaicTile& tile, int radius, double strength);

/// Separable upsampling that sharpens the known samples and overshoots between them by the given weights.
void DemosaicKernelWeighted(const MosaicTile& tile, float sharpening, float overshoot);

/// DemosaicKernelWeighted, followed by a second interpolation along the edges it finds.
void DemosaicKernelMultiPass(const MosaicTile& tile, float strength);

/// The mean of the four nearest samples of each colour, computed on the lattice rotated by 45 degrees.
void DemosaicKernelPair(const MosaicTile& tile);

/// Adaptive homogeneity-directed interpolation (Hirakawa and Parks). Always true.
bool DemosaicHomogeneityComposite(DemosaicWorkImage& work);

/// Directional linear minimum mean square-error estimation (Zhang and Wu), optionally on sRGB-encoded samples.
/// Always true.
bool DemosaicLmmse(DemosaicWorkImage& work, bool gamma);

/// Aliasing minimisation and zipper elimination. False for an image of a single row or column.
bool DemosaicAmaze(DemosaicWorkImage& work);
