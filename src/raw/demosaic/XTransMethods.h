#pragma once

#include "raw/demosaic/DemosaicContext.h"
#include "raw/demosaic/DemosaicWorkImage.h"
#include "raw/demosaic/MosaicTile.h"

// The methods behind DemosaicXTrans. All work in place, on a tile with a 6x6 pattern.

/// How far the fixed neighbourhoods of an X-Trans site reach.
inline constexpr int kXTransReach = 2;

/// Where a site lies among its neighbours. Red and blue sites come in pairs; greens in 2x2 blocks, or alone.
enum class XTransSiteClass {
    PairTop = 0,
    PairBottom = 1,
    PairLeft = 2,
    PairRight = 3,
    BlockTopLeft = 4,
    BlockBottomLeft = 5,
    BlockTopRight = 6,
    BlockBottomRight = 7,
    SolitaryGreen = 8,
};

using XTransSiteClasses = std::array<std::array<XTransSiteClass, CfaPattern::kXTransSize>, CfaPattern::kXTransSize>;

/// The class of every position of a 6x6 pattern.
XTransSiteClasses ClassifyXTransSites(const CfaPattern& pattern);

/// Every missing colour as a fixed weighted mean of nearby samples.
void XTransDemosaicLinear(const MosaicTile& tile);

/// The weighted means, corrected by the detail of the other channels.
void XTransDemosaicGradient(const DemosaicContext& context, const MosaicTile& tile);

/// Green by a vote among four directions, then red and blue guided by green.
void XTransDemosaicRefined(const DemosaicContext& context, const MosaicTile& tile);

/// Markesteijn's one-pass interpolation. False, with nothing changed, when the greens are not laid out as on an
/// X-Trans sensor.
bool XTransDemosaicMarkesteijn(DemosaicWorkImage& work);

/// Gives the pixels of a frame `width` wide their missing colours as means over 3x3 windows.
void FillMosaicBorder(const MosaicTile& tile, int width);
