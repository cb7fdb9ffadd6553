/*
 * Turns an RGB buffer into a QImage in one of two ways: 16-bit samples and pixels with alpha are
 * repacked into 32-bit pixels, while 8-bit RGB without alpha is wrapped in place.
 */
#include "FrameworkLib/imageio/ImageBufferToQImage.h"

namespace {

template <typename Sample>
QImage PackHighBytes(const OVImageBuffer& buffer)
{
    // Keeps the top byte of a sample: 0xABCD shifted by 8 gives 0xAB, and 8-bit samples are
    // shifted by 0.
    constexpr int kShift = 8 * (sizeof(Sample) - 1);
    const PixelOrganization& layout = buffer.organization;
    QImage image(buffer.Width(), buffer.Height(), layout.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const Sample* pixel = buffer.At<Sample>(buffer.rect.left, buffer.rect.top + y);
        for (QRgb& packed : std::span(reinterpret_cast<QRgb*>(image.scanLine(y)), image.width())) {
            const Sample* rgb = pixel + layout.FirstColorIndex();
            const int alpha = layout.hasAlpha ? pixel[layout.AlphaIndex()] >> kShift : kMaxValue8;
            packed = qRgba(rgb[0] >> kShift, rgb[1] >> kShift, rgb[2] >> kShift, alpha);
            pixel += buffer.pixelStep;
        }
    }
    return image;
}

} // namespace

QImage ImageBufferToQImage(const OVImageBuffer& buffer)
{
    if (buffer.organization.colorModel != ColorModel::RGB || buffer.rect.IsEmpty() || buffer.bytesPerChannel > 2)
        return {};
    if (buffer.bytesPerChannel == 2)
        return PackHighBytes<std::uint16_t>(buffer);
    if (buffer.organization.hasAlpha)
        return PackHighBytes<std::uint8_t>(buffer);

    // QImage calls this with the heap copy made below once the last image sharing the pixels is
    // gone, so nothing else may delete that copy.
    const auto release = [](void* view) { delete static_cast<OVImageBuffer*>(view); };
    return {buffer.data,           buffer.Width(), buffer.Height(),          buffer.rowBytes,
            QImage::Format_RGB888, release,        new OVImageBuffer(buffer)};
}
