/*
 * Carries raw camera samples to linear RGB for three storage layouts: pixels with all channels,
 * four separate planes, and a mosaic left as it is. Each path multiplies through
 * CameraTransform::Apply and writes through StoreRawPixel, so results stay unclamped floats until
 * the store. Into is applied beforehand, to choose the output space.
 */
#include "raw/color/CameraTransform.h"

#include "ovlib/color/WorkingColorSpaces.h"

CameraTransform CameraTransform::Into(ColorSpaceId space) const
{
    RawMatrix<float, 3, 3> conversion;
    // Only the output side changes: the conversion multiplies from the left, after the camera
    // matrix. The clip levels apply to camera channels, before either matrix, and so carry over
    // unchanged.
    std::ranges::copy(WorkingColorSpaces::ConversionMatrix(ColorSpaceId::ProPhotoRGB, space),
                      conversion.values.begin());
    return {clipLevels, conversion * matrix};
}

void ClipAndConvertRgb(OVImageBuffer& image, const CameraTransform& transform)
{
    ForEachRawPixel(image, [transform](std::uint16_t* pixel) { StoreRawPixel(transform.Apply(pixel), pixel); });
}

void CombineFourColorPlanes(const FourColorPlanes& planes, OVImageBuffer& image, const CameraTransform& transform)
{
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::array values{planes[0](y, x), planes[1](y, x), planes[2](y, x), planes[3](y, x)};
            // The planes are indexed from zero, the image by its rectangle's own coordinates.
            StoreRawPixel(transform.Apply<4>(values), image.At<std::uint16_t>(image.rect.left + x, image.rect.top + y));
        }
    }
}

void ConvertMosaicCells(OVImageBuffer& image, RawColorKind kind, const CfaPattern& pattern,
                        const CameraTransform& transform)
{
    const int size = pattern.Size() % 3 == 0 ? 3 : 2;
    const auto forEachSite = [&](int top, int left, auto visit) {
        for (int y = top; y < top + size; ++y) {
            // A site beyond the right or bottom edge is replaced by the cell's first column or
            // row. With a right edge of 5, a 2x2 cell at left 4 visits x = 4 twice.
            for (int x = left; x < left + size; ++x)
                visit(y < image.rect.bottom ? y : top, x < image.rect.right ? x : left);
        }
    };

    for (int top = image.rect.top; top < image.rect.bottom; top += size) {
        for (int left = image.rect.left; left < image.rect.right; left += size) {
            PhotositeMean mean(kind);
            forEachSite(top, left, [&](int y, int x) {
                if (size == 2) // Of two samples of one colour, a 2x2 cell keeps the later.
                    mean.Drop(pattern.At(y, x));
                mean.Add(pattern.At(y, x), *image.At<std::uint16_t>(x, y));
            });
            // The whole cell must be read before this point, since storing RGB overwrites the
            // samples.
            const std::array<float, kRgbChannels> rgb = mean.Convert(transform);
            forEachSite(top, left, [&](int y, int x) { StoreRawPixel(rgb, image.At<std::uint16_t>(x, y)); });
        }
    }
}
