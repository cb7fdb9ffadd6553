#pragma once

#include "look/filter/PointText.h"
#include "look/overlay/SingleLayer.h"

/// Keeps a texture away from one place on the picture, such as a face.
struct TextureProtection {
    float amount = 0; ///< 0..1. From a half upwards, nothing of the texture is left at the centre.
    RelativePoint centre;
};

/// Where a layer's texture lies on the picture: stretched over all of it, then turned, flipped and zoomed. What it
/// gives for a pixel depends on that pixel's position alone, so tiles join without a seam.
class TexturePlacement {
public:
    /// The layer has its texture. `imageRect` is the whole picture and starts at the origin.
    TexturePlacement(const SingleLayer& layer, const IntRect& imageRect, const TextureProtection& protection);

    /// The two add up to the number of samples from the texture's first to the pixel that shows at (x, y).
    std::ptrdiff_t ColumnOffset(int x) const { return m_across.SampleOffset(x); }
    std::ptrdiff_t RowOffset(int y) const { return m_down.SampleOffset(y); }

    /// How much of the texture the protection leaves, 0..1, along row `y` from column `left`.
    void ProtectionFactors(int left, int y, std::span<float> factors) const;

private:
    /// One axis of the picture, and the axis of the texture that runs along it.
    struct Axis {
        int origin = 0;    ///< Of the picture, on the zoomed texture.
        int direction = 1; ///< Of the picture, likewise.
        float zoomedCentre = 0;
        float scale = 1; ///< Texture pixels for each zoomed one; negative when mirrored.
        int textureLength = 1;
        std::ptrdiff_t textureStep = 0;
        int protectedAt = 0; ///< On the picture.

        std::ptrdiff_t SampleOffset(int position) const;
    };

    Axis m_across;
    Axis m_down;
    float m_protectAmount;
    float m_protectScale; ///< Turns pixels into the unit in which the protection has half faded at 1.
};
