#pragma once

#include "ovlib/image/OVImageBuffer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

/// Raw development uses the whole 16-bit range.
inline constexpr int kRawMax = 65535;
inline constexpr int kRawLevels = kRawMax + 1;
inline constexpr int kRgbChannels = 3;

constexpr std::uint16_t ClampToRaw(int value)
{
    return static_cast<std::uint16_t>(std::clamp(value, 0, kRawMax));
}

/// Drops the fraction and clamps; not-a-number gives 0.
constexpr std::uint16_t TruncateToRaw(float value)
{
    return static_cast<std::uint16_t>(std::min(std::max(0.0F, value), float{kRawMax}));
}

/// Calls `visit` with the first sample of every pixel of a 16-bit image.
template <typename Visit>
void ForEachRawPixel(OVImageBuffer& image, Visit visit)
{
    const IntRect rect = image.rect;
    const int step = image.pixelStep;
    for (int y = rect.top; y < rect.bottom; ++y) {
        std::uint16_t* pixel = image.At<std::uint16_t>(rect.left, y);
        for (int x = rect.left; x < rect.right; ++x, pixel += step)
            visit(pixel);
    }
}

/// Interpolates a 16-bit RGB image, whose coordinates are not negative; positions beyond it take its edge.
inline void SampleRawBilinearly(const OVImageBuffer& source, Vector2<float> position, std::uint16_t* out)
{
    const Vector2<float> p = source.rect.NearestInside(position);
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    const float fx = p.x - static_cast<float>(x);
    const float fy = p.y - static_cast<float>(y);
    const std::uint16_t* upper = source.At<std::uint16_t>(x, y);
    const std::uint16_t* lower = fy > 0 ? upper + source.rowStep : upper;
    const int next = fx > 0 ? source.pixelStep : 0;
    for (int c = 0; c < kRgbChannels; ++c) {
        const float above = upper[c] + fx * static_cast<float>(upper[c + next] - upper[c]);
        const float below = lower[c] + fx * static_cast<float>(lower[c + next] - lower[c]);
        out[c] = static_cast<std::uint16_t>(above + fy * (below - above));
    }
}

/// True for 16-bit pixels of exactly three samples, the only layout that the demosaic methods step through.
inline bool IsRgb16(const OVImageBuffer& image)
{
    return image.bytesPerChannel == 2 && image.pixelStep == kRgbChannels;
}

/// A 16-bit buffer for the whole range, its pixels not yet written.
OVImageBuffer NewRawImage(const PixelOrganization& organization, const IntRect& rect);

/// A new buffer holding the part of `area` that lies inside `image`.
inline OVImageBuffer CopyOfArea(const OVImageBuffer& image, const IntRect& area)
{
    return OVImageBuffer(image, area).Clone();
}

/// Copies where two 16-bit buffers of one layout overlap; a `limit` of more than one pixel narrows the copy further.
void CopyOverlap16(const OVImageBuffer& source, OVImageBuffer& destination, const IntRect& limit = {});
