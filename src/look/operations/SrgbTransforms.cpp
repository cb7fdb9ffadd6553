/*
 * Carries float images and single colours between the working space and sRGB through four colour
 * transforms, a pair for RGB and a pair for grey. The transforms are made once from the working
 * layout; each conversion then picks one by its direction and number of colour channels. A missing
 * transform, or one that changes no colours, makes the conversion leave its values as they are.
 */
#include "look/operations/SrgbTransforms.h"

namespace {

/// A transform between no profiles would only copy the values, and hold them to 0..1 on the way; it is skipped.
bool Converts(const ColorManager::Transform& transform)
{
    return transform && transform->ChangesColors();
}

void TransformInPlace(const ColorManager::Transform& transform, OVImageBuffer& image)
{
    if (Converts(transform))
        ColorManager::ApplyTransform(transform, image, image);
}

} // namespace

// All four have the same type, so swapped arguments would still compile. The order is RGB to sRGB,
// RGB back, grey to sRGB, grey back.
SrgbTransforms::SrgbTransforms(Transform proPhotoToSrgbRgb, Transform srgbToProPhotoRgb, Transform proPhotoToSrgbGray,
                               Transform srgbToProPhotoGray)
    : m_proPhotoToSrgbRgb(std::move(proPhotoToSrgbRgb)), m_srgbToProPhotoRgb(std::move(srgbToProPhotoRgb)),
      m_proPhotoToSrgbGray(std::move(proPhotoToSrgbGray)), m_srgbToProPhotoGray(std::move(srgbToProPhotoGray))
{}

SrgbTransforms SrgbTransforms::For(const PixelOrganization& working)
{
    // The maximum matters only for 2-byte samples.
    constexpr int kNoMaximum = -1;
    // The alpha flag is built into the transform, so images converted later need the same alpha as
    // `working`.
    const auto between = [&](const ColorManager::Profile& from, const ColorManager::Profile& to, ColorModel model) {
        return ColorManager::CreateTransform(from, to, sizeof(float), kNoMaximum, working.hasAlpha, model);
    };

    if (working.colorSpace != ColorSpaceId::ProPhotoRGB) {
        Transform rgb = between(nullptr, nullptr, ColorModel::RGB);
        Transform gray = between(nullptr, nullptr, ColorModel::Gray);
        return {rgb, rgb, gray, gray};
    }
    const auto proPhoto = ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::ProPhotoRGB);
    const auto srgb = ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::SRGB);
    return {between(proPhoto, srgb, ColorModel::RGB), between(srgb, proPhoto, ColorModel::RGB),
            between(proPhoto, srgb, ColorModel::Gray), between(srgb, proPhoto, ColorModel::Gray)};
}

void SrgbTransforms::ToSrgb(OVImageBuffer& image) const
{
    TransformInPlace(image.organization.colorChannels == 1 ? m_proPhotoToSrgbGray : m_proPhotoToSrgbRgb, image);
}

void SrgbTransforms::FromSrgb(OVImageBuffer& image) const
{
    TransformInPlace(image.organization.colorChannels == 1 ? m_srgbToProPhotoGray : m_srgbToProPhotoRgb, image);
}

OVImageBuffer SrgbTransforms::InSrgb(const OVImageBuffer& image) const
{
    if (!Converts(m_proPhotoToSrgbRgb))
        return image;
    // A buffer of its own takes the result, so the source keeps its working values.
    OVImageBuffer converted(image.organization, image.rect, sizeof(float));
    ColorManager::ApplyTransform(m_proPhotoToSrgbRgb, image, converted);
    return converted;
}

std::array<float, 3> SrgbTransforms::ColorFromSrgb(const std::array<float, 3>& color) const
{
    // A transform made with alpha reads and writes a fourth float; the 1 gives it room and is
    // dropped afterwards.
    std::array pixel{color[0], color[1], color[2], 1.F};
    if (Converts(m_srgbToProPhotoRgb))
        m_srgbToProPhotoRgb->TransformRow(pixel.data(), pixel.data(), 1);
    return {pixel[0], pixel[1], pixel[2]};
}

float SrgbTransforms::GrayFromSrgb(float gray) const
{
    // The second float is room for alpha, as above.
    std::array pixel{gray, 1.F};
    if (Converts(m_srgbToProPhotoGray))
        m_srgbToProPhotoGray->TransformRow(pixel.data(), pixel.data(), 1);
    return pixel[0];
}
