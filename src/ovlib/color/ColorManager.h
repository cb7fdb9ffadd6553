#pragma once

#include "ovlib/color/ColorTransformWrapper.h"
#include "ovlib/color/OVColor.h"
#include "ovlib/image/OVImageBuffer.h"

/// Profiles and the transforms between them. Recently used ones are kept, so asking again is cheap. Thread-safe.
class ColorManager {
public:
    using ColorProfileWrapper = ::ColorProfileWrapper;
    using ColorTransformWrapper = ::ColorTransformWrapper;
    using Profile = std::shared_ptr<ColorProfileWrapper>;
    using Transform = std::shared_ptr<ColorTransformWrapper>;

    static ColorManager& Instance();

    /// sRGB, Adobe RGB or ProPhoto RGB; null for any other id.
    Profile GetBuiltInProfile(ColorSpaceId space) const;

    /// The embedded profile (null without bytes), or the built-in one; sRGB where there is none.
    static Profile GetProfile(const PixelOrganization& organization);

    /// What to embed in a file; null for a colour space without a profile.
    static IccProfileBytes GetProfileBytes(const PixelOrganization& organization);

    static bool IsProfileUsable(const IccProfileBytes& bytes);

    /// The usual name of a well-known space, else the profile's description, else "Unknown".
    static QString ColorSpaceName(ColorSpaceId space, const IccProfileBytes& bytes = {});

    static float GetGamma(const PixelOrganization& organization);
    static float GetGamma(ColorSpaceId space, const IccProfileBytes& bytes);

    /// The maxima matter for 2-byte samples: 32768 or 65535. Null for other layouts, and models but RGB and gray.
    static Transform BuildTransform(const Profile& source, int sourceBytesPerChannel, int sourceMaximum,
                                    bool sourceHasAlpha, const Profile& destination, int destinationBytesPerChannel,
                                    int destinationMaximum, bool destinationHasAlpha, ColorModel model);

    /// With the same layout on both sides.
    static Transform CreateTransform(const Profile& source, const Profile& destination, int bytesPerChannel,
                                     int maximum, bool hasAlpha, ColorModel model);

    /// Converts the pixels that lie in both buffers, which may be the same.
    static void ApplyTransform(const Transform& transform, const OVImageBuffer& source, OVImageBuffer& destination);

    /// Between RGB and gray or CMYK, in which 255 is no ink. Other pairs of different models leave `out` alone.
    static void ConvertColorValue(ColorModel from, const ColorComponents& in, ColorModel to, ColorComponents& out);

    /// The profile of the screen with this place in QGuiApplication::screens(); sRGB when the desktop names none, or
    /// the user prefers it.
    static Profile CreateMonitorProfile(int screenIndex = 0);

private:
    ColorManager();

    Profile m_srgb, m_adobeRgb, m_proPhotoRgb;
};
