/*
 * Spreads the one red and one blue sample of a 2x2 cell over its four pixels and gives the red and
 * blue sites the mean of the two greens, while the green sites keep their own.
 */
#include "raw/demosaic/BayerMethods.h"

void DemosaicReplicate(const MosaicTile& tile)
{
    const IntRect& rect = tile.Rect();
    const CfaSite red = tile.SiteInCell(Cfa::Red, rect.top, rect.left);
    // Either offset is 0 or 1, so `1 - offset` names the other row or column: red at (0, 1) puts
    // blue at (1, 0).
    const int redRow = red.y - rect.top;
    const int redColumn = red.x - rect.left;

    // Stopping one short keeps the cell inside the tile; an odd last row or column stays as it
    // was.
    for (int y = rect.top; y < rect.bottom - 1; y += 2) {
        for (int x = rect.left; x < rect.right - 1; x += 2) {
            std::uint16_t* atRed = tile.Pixel(y + redRow, x + redColumn);
            std::uint16_t* atBlue = tile.Pixel(y + 1 - redRow, x + 1 - redColumn);
            std::uint16_t* besideRed = tile.Pixel(y + redRow, x + 1 - redColumn);
            std::uint16_t* besideBlue = tile.Pixel(y + 1 - redRow, x + redColumn);
            atBlue[Cfa::Red] = besideRed[Cfa::Red] = besideBlue[Cfa::Red] = atRed[Cfa::Red];
            atRed[Cfa::Blue] = besideRed[Cfa::Blue] = besideBlue[Cfa::Blue] = atBlue[Cfa::Blue];
            atRed[Cfa::Green] = atBlue[Cfa::Green] = (besideRed[Cfa::Green] + besideBlue[Cfa::Green]) >> 1;
        }
    }
}
