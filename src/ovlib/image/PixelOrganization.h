#pragma once

#include <memory>
#include <vector>

/// What the colour channels of a pixel mean. The numbers are stored and sent as they stand.
enum class ColorModel {
    RGB = 0,
    HSB = 1,
    CMYK = 2,
    Lab = 3,
    Gray = 4,
    Duotone = 500,
    Data = 666, ///< No colour: a mask, a depth map, weights.
};

/// Which profile the colour samples are in. The numbers are stored and sent as they stand.
enum class ColorSpaceId {
    SRGB = 1000,
    AdobeRGB = 1002,
    ProPhotoRGB = 1003,
    WideGamutRGB = 1005, ///< Raw development only.
    Embedded = 5000,     ///< The profile whose bytes the organisation carries.
    Unspecified = 9999,
};

enum class AlphaKind {
    Premultiplied = 0, ///< Colour samples are multiplied by alpha; only ever for the length of a blur.
    Straight = 1,
};

/// The bytes of an ICC profile: shared, and never changed once they are.
using IccProfileBytes = std::shared_ptr<const std::vector<unsigned char>>;

/// The layout and meaning of the samples of one pixel.
struct PixelOrganization {
    ColorModel colorModel = ColorModel::RGB;
    int colorChannels = 3;
    bool hasAlpha = false;
    AlphaKind alphaKind = AlphaKind::Straight;
    bool alphaLast = true; ///< Alpha follows the colour samples rather than preceding them.
    int orientation = 0;   ///< Exif orientation of the stored pixels, 1..8; 0 when none was given.
    ColorSpaceId colorSpace = ColorSpaceId::Unspecified;
    IccProfileBytes iccProfile; ///< Set with `ColorSpaceId::Embedded`.

    PixelOrganization() = default;
    explicit PixelOrganization(ColorModel model, int colorChannelCount = 1, bool alpha = false)
        : colorModel(model), colorChannels(colorChannelCount), hasAlpha(alpha)
    {}

    static PixelOrganization RGB(bool alpha = false, ColorSpaceId space = ColorSpaceId::Unspecified)
    {
        PixelOrganization organization(ColorModel::RGB, 3, alpha);
        organization.colorSpace = space;
        return organization;
    }
    static PixelOrganization Gray(bool alpha = false) { return PixelOrganization(ColorModel::Gray, 1, alpha); }
    static PixelOrganization Data() { return PixelOrganization(ColorModel::Data); }

    /// Samples per pixel, alpha included.
    int Channels() const { return colorChannels + (hasAlpha ? 1 : 0); }

    /// Index of the first colour sample.
    int FirstColorIndex() const { return hasAlpha && !alphaLast ? 1 : 0; }

    /// Index of the alpha sample; meaningful only with `hasAlpha`.
    int AlphaIndex() const { return alphaLast ? colorChannels : 0; }
};
