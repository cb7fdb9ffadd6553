/*
 * Reads and writes picture files through Qt's own image formats. Reading loads the whole picture
 * into a QImage, refuses the colour models it does not take, brings the rest to 8-bit RGB or RGBA
 * and hands out a clone with its colour space. Writing goes the other way, encoding in memory
 * before the bytes are passed on to be committed to the target path.
 */
#include "FrameworkLib/imageio/QImageIO2.h"

#include "FrameworkLib/imageio/CodecSupport.h"
#include "FrameworkLib/imageio/ImageBufferToQImage.h"
#include "ovlib/color/ColorManager.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFileInfo>

namespace {

constexpr auto kLoadFailed = ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::LoadFailed);

// Indexed8 counts as colour here although its palette may be all grey, so callers test for that
// separately.
bool IsColour(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_RGB888 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_Indexed8 || format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64;
}

/// sRGB unless the file names another space, such as an embedded ICC profile.
PixelOrganization OrganizationOf(const QImage& image, bool alpha)
{
    PixelOrganization organization = PixelOrganization::RGB(alpha, ColorSpaceId::SRGB);
    if (const QColorSpace space = image.colorSpace(); space.isValid() && space != QColorSpace::SRgb) {
        const QByteArray profile = space.iccProfile();
        AdoptProfile(organization, {profile.begin(), profile.end()});
    }
    return organization;
}

} // namespace

// Uses no argument but `out`, so the picture comes at full size. `out` is assigned only on
// success.
ReadImageResult QImageIO2::ReadImageScaled(std::shared_ptr<OVImageBuffer>& out, int, int, int, const AbortTester*, bool)
{
    constexpr auto kOutOfMemory = ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::OutOfMemory);
    QImage image;
    if (!image.load(m_path))
        return kLoadFailed;
    if (image.sizeInBytes() == 0)
        return ReadImageResult::Failure(ReadFailReason::ReadError, ReadFailInfo::EmptyImage);
    // Goes by format as well as content: an RGB32 picture whose pixels all happen to be grey is
    // still read as colour.
    const bool grey = image.isGrayscale() && (image.format() == QImage::Format_Indexed8 || !IsColour(image.format()));
    if (!GreyAsColour() || !grey) {
        if (image.format() == QImage::Format_Indexed8 && image.isGrayscale())
            return ReadImageResult::Refused(RefusedKind::Greyscale);
        if (!IsColour(image.format()))
            return ReadImageResult::Refused(grey ? RefusedKind::Greyscale : RefusedKind::OtherColorModel,
                                            ReadFailInfo::UnsupportedColorModel);
    }

    const bool alpha = image.hasAlphaChannel();
    // Samples of 16 bits are reduced to 8 here.
    image.convertTo(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    if (image.isNull())
        return kOutOfMemory;
    try {
        // The view lies over the pixels of `image`, which go when this returns, so a clone is
        // handed out. Rows are padded to 4 bytes, hence the explicit stride: 5 RGB pixels take 15
        // bytes in a row of 16.
        const OVImageBuffer view(OrganizationOf(image, alpha), {0, 0, image.width(), image.height()}, 1, image.bits(),
                                 image.bytesPerLine());
        out = std::make_shared<OVImageBuffer>(view.Clone());
        return ReadImageResult::Decoded();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
}

ReadImageResult QImageIO2::ReadImageSize(Vector2<int>& out, bool)
{
    // The whole picture, so that a file whose header is sound but whose pixels are not has no size.
    QImage image;
    if (!image.load(m_path) || image.isNull())
        return kLoadFailed;
    // Colour models are not checked, so a picture that `ReadImageScaled` refuses still has a size
    // here.
    out = {image.width(), image.height()};
    return ReadImageResult::Success();
}

WriteImageResult QImageIO2::WriteImage(const OVImageBuffer& image, const QString& targetPath, const QString&,
                                       const AbortTester* abort)
{
    QImage converted = ImageBufferToQImage(image);
    if (const IccProfileBytes profile = ColorManager::GetProfileBytes(image.organization)) {
        const QByteArray bytes(reinterpret_cast<const char*>(profile->data()), static_cast<int>(profile->size()));
        converted.setColorSpace(QColorSpace::fromIccProfile(bytes));
    }

    // Encoding to memory means that a failure here returns before the target is touched. The
    // suffix picks the format, so "a.png" is encoded as PNG.
    QBuffer encoded;
    if (!converted.save(&encoded, QFileInfo(targetPath).suffix().toLatin1().constData()))
        return WriteImageResult::Failure();
    // The string view borrows the bytes of `encoded`, which must stay unchanged until the call
    // returns.
    return CommitImageFile(targetPath, {std::string_view(encoded.data().constData(), encoded.size())}, WriteOptions(),
                           abort);
}
