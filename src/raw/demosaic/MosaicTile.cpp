/*
 * Binds a pattern to an image's pixels, locates sites within a Bayer cell and drives block-wise
 * processing.
 */
#include "raw/demosaic/MosaicTile.h"

MosaicTile::MosaicTile(OVImageBuffer& image, const CfaPattern& pattern)
    : m_image(&image), m_pattern(pattern.WithGreensMerged()), m_rect(image.rect),
      m_origin(image.At<std::uint16_t>(m_rect.left, m_rect.top)), m_rowStep(image.rowStep)
{}

CfaSite MosaicTile::SiteInCell(int colour, int y, int x) const
{
    const int row = RowColour(y) == colour ? y : y + 1;
    return {row, FirstNonGreen(row, x)};
}

void MosaicTile::ProcessInBlocks(int margin, const std::function<void(const MosaicTile&)>& process) const
{
    constexpr int kBlockSize = 512;
    for (const IntRect& block : m_rect.DivideIntoBlocks(kBlockSize)) {
        // The margin lends `process` neighbours beyond the block and is dropped on the way back.
        // Later blocks read theirs from finished ones, so sensor samples must survive `process`.
        OVImageBuffer copy = CopyOfArea(*m_image, block.Expanded(margin));
        process(MosaicTile(copy, m_pattern));
        CopyOverlap16(copy, *m_image, block);
    }
}
