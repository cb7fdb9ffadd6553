#pragma once

#include "ovlib/color/ColorManager.h"
#include "ovlib/image/OVImageBuffer.h"

#include <array>

/// Moves float images between the working space and sRGB, in which hues and inks are judged, by the four transforms
/// of one render. Only ProPhoto RGB is converted; any other working space stands in for sRGB as it is. Grey images
/// change their tone curve alone.
class SrgbTransforms {
public:
    using Transform = ColorManager::Transform;

    /// Converts nothing.
    SrgbTransforms() = default;

    SrgbTransforms(Transform proPhotoToSrgbRgb, Transform srgbToProPhotoRgb, Transform proPhotoToSrgbGray,
                   Transform srgbToProPhotoGray);

    /// For grey and RGB images with the colour space and the alpha of `working`, all of floats. A ProPhoto RGB
    /// working space gets the four transforms between it and sRGB. Any other gets a transform between no profiles,
    /// which only copies, for RGB and another for grey, each serving both ways.
    static SrgbTransforms For(const PixelOrganization& working);

    const Transform& ProPhotoToSrgbRgb() const { return m_proPhotoToSrgbRgb; }
    const Transform& SrgbToProPhotoRgb() const { return m_srgbToProPhotoRgb; }
    const Transform& ProPhotoToSrgbGray() const { return m_proPhotoToSrgbGray; }
    const Transform& SrgbToProPhotoGray() const { return m_srgbToProPhotoGray; }

    void ToSrgb(OVImageBuffer& image) const;
    void FromSrgb(OVImageBuffer& image) const;

    /// The colours of an RGB image in sRGB, for reading only: the result may be a view of it.
    OVImageBuffer InSrgb(const OVImageBuffer& image) const;

    std::array<float, 3> ColorFromSrgb(const std::array<float, 3>& color) const;
    float GrayFromSrgb(float gray) const;

private:
    Transform m_proPhotoToSrgbRgb;
    Transform m_srgbToProPhotoRgb;
    Transform m_proPhotoToSrgbGray;
    Transform m_srgbToProPhotoGray;
};
