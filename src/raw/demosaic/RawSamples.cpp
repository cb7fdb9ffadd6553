/*
 * Allocates 16-bit images marked with the full range, and copies pixels between 16-bit buffers.
 */
#include "raw/demosaic/RawSamples.h"

OVImageBuffer NewRawImage(const PixelOrganization& organization, const IntRect& rect)
{
    OVImageBuffer image(organization, rect, 2);
    image.maxValue = kRawMax;
    return image;
}

void CopyOverlap16(const OVImageBuffer& source, OVImageBuffer& destination, const IntRect& limit)
{
    // An empty or one-pixel `limit` counts as no limit.
    if (source.bytesPerChannel == 2 && destination.bytesPerChannel == 2)
        destination.CopyFrom(limit.Area() > 1 ? limit : source.rect, source);
}
