/*
 * Clones a tile's pixels, moves them and the pattern to the origin together so that colours still
 * match, and later copies the result back.
 */
#include "raw/demosaic/DemosaicWorkImage.h"

namespace {

/// The same pixels, with their top-left corner at (0, 0).
OVImageBuffer AtOrigin(OVImageBuffer image)
{
    image.rect = image.rect.OffsetToOrigin();
    return image;
}

} // namespace

DemosaicWorkImage::DemosaicWorkImage(const MosaicTile& source)
    : m_pixels(AtOrigin(source.Image().Clone())),
      m_tile(m_pixels, source.Pattern().StartingAt(source.Rect().top, source.Rect().left))
{}

void DemosaicWorkImage::CopyBack(const MosaicTile& target) const
{
    OVImageBuffer destination = AtOrigin(target.Image());
    // Both rectangles start at (0, 0), so this test compares sizes alone.
    if (destination.rect.EnclosedBy(m_pixels.rect))
        CopyOverlap16(m_pixels, destination);
}
