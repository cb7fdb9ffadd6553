/*
 * Turns an image file into a small square sRGB picture, and lays pictures with transparency over a
 * grey checkerboard for display. The image is read at reduced size, scaled to the exact square,
 * converted in colour and only then handed to Qt; a failure on the way gives a null image.
 */
#include "look/overlay/OverlayThumbnail.h"

#include "FrameworkLib/imageio/ImageBufferToQImage.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/render/InputRenderPipeline.h"
#include "ovlib/color/ColorManager.h"
#include "ovlib/resample/ScaleImage.h"

#include <QPainter>

namespace {

constexpr int kSide = kOverlayThumbnailSize;

// Adding the cell numbers of column and row makes neighbours alternate: pixel (7, 3) is in cell
// (1, 0), sum 1, so it gets the darker grey 64.
QImage DrawCheckerboard()
{
    constexpr int kCell = 5;
    QImage board(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x)
            board.setPixel(x, y, (x / kCell + y / kCell) % 2 ? qRgb(64, 64, 64) : qRgb(80, 80, 80));
    }
    return board;
}

/// The resampler wants 16-bit samples in the working range, and Qt in the full one.
OVImageBuffer WithMaximum(const OVImageBuffer& image, int maximum)
{
    if (image.bytesPerChannel != 2)
        return image;
    OVImageBuffer rescaled(image.organization, image.rect, 2);
    // The target range travels in the buffer, so it must be set before the conversion.
    rescaled.maxValue = maximum;
    ConvertToWorkingRange(image, rescaled);
    return rescaled;
}

QImage Shrink(const OVImageBuffer& image)
{
    const PixelOrganization& layout = image.organization;
    OVImageBuffer small(layout, {0, 0, kSide, kSide}, image.bytesPerChannel);
    OVImageUtils::ScaleImageBuffer(small, WithMaximum(image, kMaxValue15), image.rect, small.rect,
                                   OVImageUtils::InterpolationLanczosAdapt);

    // Colours are converted in place after scaling, so only the small square has to be
    // transformed. Without a transform the samples stay as they are.
    const auto srgb = ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::SRGB);
    if (const auto transform =
            ColorManager::CreateTransform(ColorManager::GetProfile(layout), srgb, small.bytesPerChannel, small.maxValue,
                                          layout.hasAlpha, layout.colorModel))
        ColorManager::ApplyTransform(transform, small, small);
    return ImageBufferToQImage(WithMaximum(small, kMaxValue16));
}

} // namespace

QImage MakeOverlayThumbnail(const QString& imagePath)
{
    const auto reader = CreateImageIO2ForPath(imagePath);
    // As a render reads a texture, so that whatever a layer can show can be imported: grey pictures too.
    if (reader)
        reader->SetGreyAsColour(true);
    std::shared_ptr<OVImageBuffer> image;
    QImage thumbnail;
    // `thumbnail` is assigned only once `Shrink` has returned, so a failure inside it still leaves
    // the result null.
    if (reader && reader->ReadImageScaled(image, kSide, kSide, 1, nullptr, true).Succeeded() && image)
        OVResult::Catching([&] { thumbnail = Shrink(*image); });
    return thumbnail;
}

QPixmap CompositeOnCheckerboard(const QPixmap& thumbnail)
{
    if (!thumbnail.hasAlphaChannel())
        return thumbnail;
    static const QImage checkerboard = DrawCheckerboard();
    // Painting detaches this copy from the shared board, which therefore stays clean for the next
    // call.
    QImage result = checkerboard;
    QPainter(&result).drawPixmap(0, 0, thumbnail);
    return QPixmap::fromImage(result);
}
