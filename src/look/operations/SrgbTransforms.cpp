#include "look/operations/SrgbTransforms.h"

namespace {

void TransformInPlace(const ColorManager::Transform& transform, OVImageBuffer& image)
{
    if (transform)
        ColorManager::ApplyTransform(transform, image, image);
}

} // namespace

SrgbTransforms::SrgbTransforms(const PixelOrganization& working)
{
    if (working.colorSpace != ColorSpaceId::ProPhotoRGB)
        return;

    const auto proPhoto = ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::ProPhotoRGB);
    const auto srgb = ColorManager::Instance().GetBuiltInProfile(ColorSpaceId::SRGB);
    const auto between = [&](const ColorManager::Profile& from, const ColorManager::Profile& to, ColorModel model) {
        return ColorManager::CreateTransform(from, to, sizeof(float), 0, working.hasAlpha, model);
    };
    m_proPhotoToSrgbRgb = between(proPhoto, srgb, ColorModel::RGB);
    m_srgbToProPhotoRgb = between(srgb, proPhoto, ColorModel::RGB);
    m_proPhotoToSrgbGray = between(proPhoto, srgb, ColorModel::Gray);
    m_srgbToProPhotoGray = between(srgb, proPhoto, ColorModel::Gray);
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
    if (!m_proPhotoToSrgbRgb)
        return image;
    OVImageBuffer converted(image.organization, image.rect, sizeof(float));
    ColorManager::ApplyTransform(m_proPhotoToSrgbRgb, image, converted);
    return converted;
}

std::array<float, 3> SrgbTransforms::ColorFromSrgb(const std::array<float, 3>& color) const
{
    std::array pixel{color[0], color[1], color[2], 1.F};
    if (m_srgbToProPhotoRgb)
        m_srgbToProPhotoRgb->TransformRow(pixel.data(), pixel.data(), 1);
    return {pixel[0], pixel[1], pixel[2]};
}

float SrgbTransforms::GrayFromSrgb(float gray) const
{
    std::array pixel{gray, 1.F};
    if (m_srgbToProPhotoGray)
        m_srgbToProPhotoGray->TransformRow(pixel.data(), pixel.data(), 1);
    return pixel[0];
}
