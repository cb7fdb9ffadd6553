/*
 * Picks a writer for the type and passes it the buffer, converting four-byte channels, taken as
 * floats, to bytes first; an unknown type or wider channels give a default result.
 */
#include "FrameworkLib/imageio/DumpImage.h"

namespace {

OVImageBuffer FloatsAsRgbBytes(const OVImageBuffer& floats)
{
    OVImageBuffer bytes(PixelOrganization::RGB(), floats.rect, 1);
    for (int y = floats.rect.top; y < floats.rect.bottom; ++y) {
        for (int x = floats.rect.left; x < floats.rect.right; ++x) {
            for (int channel = 0; channel < 3; ++channel) {
                // With one or two channels, the first fills all three, which makes grey.
                const float value = floats.At<float>(x, y)[floats.pixelStep < 3 ? 0 : channel];
                // Clamped first, because converting a float outside the byte's range is undefined;
                // the cast then drops the fraction.
                bytes.At<std::uint8_t>(x, y)[channel] = static_cast<std::uint8_t>(ClampToUnit(value) * kMaxValue8);
            }
        }
    }
    return bytes;
}

} // namespace

WriteImageResult DumpImage(const OVImageBuffer& buffer, const QString& path, FileType type)
{
    const auto writer = CreateImageIO2ForType(type);
    if (!writer || buffer.bytesPerChannel > 4)
        return {};
    return writer->WriteImage(buffer.bytesPerChannel == 4 ? FloatsAsRgbBytes(buffer) : buffer, path, {}, nullptr);
}
