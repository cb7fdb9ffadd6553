#include "look/overlay/TexturePlacement.h"

#include "ovlib/geometry/OVMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

bool LiesCrosswise(const IntRect& a, const IntRect& b)
{
    return (a.Width() > a.Height() && b.Width() < b.Height()) || (a.Width() < a.Height() && b.Width() > b.Height());
}

/// A stored centre may be anything.
float Held(float fraction)
{
    constexpr float kFarOutside = 16;
    return std::isnan(fraction) ? 0.5F : std::clamp(fraction, -kFarOutside, kFarOutside);
}

/// Where the protected point lies along one axis of the texture, counted from the picture's first pixel along that
/// axis as the texture runs. The point is found on the zoomed texture, whose edges `reversed` swaps, and brought back
/// by the offset that centres the zoom: a pixel from where the picture's own fraction would put it, now and then.
int ProtectedAlong(int length, float zoom, bool reversed, float fraction)
{
    const int zoomed = RoundToInt(double(length) * double(zoom));
    const int centring = (zoomed - length) / 2;
    const float along = (fraction - 0.5F) / zoom + 0.5F;
    const int from = reversed ? zoomed : 0;
    const int span = reversed ? -zoomed : zoomed;
    return from + RoundToInt(float(span) * along) - centring;
}

} // namespace

TexturePlacement::TexturePlacement(const SingleLayer& layer, const IntRect& imageRect,
                                   const TextureProtection& protection)
    : m_protectAmount(protection.amount)
{
    Q_ASSERT(imageRect.AtOrigin());
    const OVImageBuffer& texture = *layer.texture;
    const IntRect zoomed = imageRect.ScaledWithRounding(layer.zoom);

    const auto makeAxis = [&](int length, int zoomedLength, bool alongTextureRows, bool flipped) {
        Axis axis;
        axis.origin = (zoomedLength - length) / 2;
        axis.zoomedCentre = float(zoomedLength - 1) / 2;
        axis.textureLength = alongTextureRows ? texture.Width() : texture.Height();
        axis.textureStep = alongTextureRows ? texture.pixelStep : texture.rowStep;
        axis.scale = float(axis.textureLength) / float(flipped ? -zoomedLength : zoomedLength);
        return axis;
    };
    const bool turned = layer.autoRotateMode != AutoRotateMode::Never && LiesCrosswise(imageRect, texture.rect);
    m_across = makeAxis(imageRect.Width(), zoomed.Width(), !turned, layer.flipHorizontal);
    m_down = makeAxis(imageRect.Height(), zoomed.Height(), turned, layer.flipVertical);

    // The protected point is placed as the texture sees the picture: a flip swaps the edges and mirrors the point.
    const float x = Held(protection.centre.x);
    const float y = Held(protection.centre.y);
    const bool flipH = layer.flipHorizontal;
    const bool flipV = layer.flipVertical;
    const int width = imageRect.Width();
    m_down.protectedAt = ProtectedAlong(imageRect.Height(), layer.zoom, flipV, flipV ? 1 - y : y);
    if (turned) {
        // Clockwise: the texture's top edge lies along the picture's right.
        m_across.origin += width - 1;
        m_across.direction = -1;
        m_across.protectedAt = width - 1 - ProtectedAlong(width, layer.zoom, flipH, flipH ? x : 1 - x);
    } else {
        m_across.protectedAt = ProtectedAlong(width, layer.zoom, flipH, flipH ? 1 - x : x);
    }

    const float halfShortSide = 0.5F * float(std::min(zoomed.Width(), zoomed.Height()));
    m_protectScale = (1.5F - 0.5F * m_protectAmount) * layer.zoom / halfShortSide;
}

std::ptrdiff_t TexturePlacement::Axis::SampleOffset(int position) const
{
    const auto last = float(textureLength - 1);
    const float onTexture = (float(origin + direction * position) - zoomedCentre) * scale + last / 2;
    return static_cast<int>(std::clamp(onTexture + 0.5F, 0.F, last)) * textureStep;
}

void TexturePlacement::ProtectionFactors(int left, int y, std::span<float> factors) const
{
    const float scale = m_protectScale;
    const float fade = 1.25F * m_protectAmount + 0.25F; // To either side of the distance 1.
    const float depth = 2 * m_protectAmount;
    const float dy = float(y - m_down.protectedAt) * scale;
    if (depth == 0 || std::abs(dy) > 1 + fade) {
        std::ranges::fill(factors, 1.F);
        return;
    }

    // A little beyond the outer edge of the fade the factor is exactly 1: those pixels are not worked out.
    const int first = left - m_across.protectedAt;
    const int count = int(factors.size());
    int from = 0;
    int to = count;
    if (scale > 0 && std::isfinite(scale) && fade > 0 && std::isfinite(fade) && std::isfinite(depth)) {
        constexpr double kMargin = 1.01;
        const double outer = kMargin * (1 + double(fade));
        const double reach = std::sqrt(std::max(0.0, outer * outer - double(dy) * double(dy))) / double(scale) + 1;
        if (reach < double(std::numeric_limits<int>::max() / 4) &&
            std::abs(first) < std::numeric_limits<int>::max() / 4) {
            from = std::clamp(static_cast<int>(std::floor(-reach)) - first, 0, count);
            to = std::clamp(static_cast<int>(std::ceil(reach)) - first + 1, from, count);
        }
    }
    std::fill(factors.begin(), factors.begin() + from, 1.F);
    std::fill(factors.begin() + to, factors.end(), 1.F);
    for (int i = from; i < to; ++i) {
        const float dx = float(first + i) * scale;
        const float u = std::min(1.F, std::max(0.F, (std::sqrt(dx * dx + dy * dy) - (1 - fade)) / (2 * fade)));
        // The product is formed in double, and only the factor rounded to a float.
        factors[i] = static_cast<float>(std::max(0.0, 1 - double(1 - u * u * (3 - 2 * u)) * double(depth)));
    }
}
