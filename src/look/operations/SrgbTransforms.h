#pragma once

#include "ovlib/color/ColorManager.h"
#include "ovlib/image/OVImageBuffer.h"

#include <array>

/// Moves float images between the working space and sRGB, in which hues and inks are judged. Only ProPhoto RGB is
/// converted; any other working space stands in for sRGB as it is. Grey images change their tone curve alone.
class SrgbTransforms {
public:
    /// Converts nothing.
    SrgbTransforms() = default;

    /// For grey and RGB images with the colour space and the alpha of `working`.
    explicit SrgbTransforms(const PixelOrganization& working);

    void ToSrgb(OVImageBuffer& image) const;
    void FromSrgb(OVImageBuffer& image) const;

    /// The colours of an RGB image in sRGB, for reading only: the result may be a view of it.
    OVImageBuffer InSrgb(const OVImageBuffer& image) const;

    std::array<float, 3> ColorFromSrgb(const std::array<float, 3>& color) const;
    float GrayFromSrgb(float gray) const;

private:
    ColorManager::Transform m_proPhotoToSrgbRgb;
    ColorManager::Transform m_srgbToProPhotoRgb;
    ColorManager::Transform m_proPhotoToSrgbGray;
    ColorManager::Transform m_srgbToProPhotoGray;
};
