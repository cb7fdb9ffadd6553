#pragma once

#include "raw/demosaic/MosaicTile.h"

/// A private copy of a tile whose top-left pixel is (0, 0), with the pattern aligned to it.
class DemosaicWorkImage {
public:
    explicit DemosaicWorkImage(const MosaicTile& source);
    DemosaicWorkImage(const DemosaicWorkImage&) = delete;
    DemosaicWorkImage& operator=(const DemosaicWorkImage&) = delete;

    const MosaicTile& Tile() const { return m_tile; }
    int Width() const { return m_tile.Rect().right; }
    int Height() const { return m_tile.Rect().bottom; }

    /// Writes the pixels into `target`, unless that is larger than this image.
    void CopyBack(const MosaicTile& target) const;

private:
    OVImageBuffer m_pixels;
    MosaicTile m_tile;
};
