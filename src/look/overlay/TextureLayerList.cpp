#include "look/overlay/TextureLayerList.h"

#include "look/filter/LookKeys.h"
#include "look/overlay/CompositeLayer.h"
#include "look/overlay/TextureSource.h"

#include <cmath>

namespace {

/// Twice what the panel offers. Beyond it the placement enlarges, so that a stored zoom cannot claim all memory.
constexpr float kLargestLoadedZoom = 4;

bool CanZoom(const IntRect& imageRect, double zoom)
{
    const double longestSide = std::max(imageRect.Width(), imageRect.Height()) * zoom;
    return longestSide < std::numeric_limits<int>::max() && !imageRect.ScaledWithRounding(zoom).IsEmpty();
}

} // namespace

TextureLayerList TextureLayerList::Effects(const MediaParams& params)
{
    TextureLayerList list;
    list.AddIfEnabled(params, Key::LightLeakLayer);
    list.AddIfEnabled(params, Key::TexturesLayer);
    list.m_opacity = float(GetParamInt(params, Key::TextureOpacity)) / 100;
    list.m_protection = {float(GetParamInt(params, Key::ProtectCenter)) / 100,
                         ParsePointText(GetParamText(params, Key::TextureCenter))};
    return list;
}

TextureLayerList TextureLayerList::Border(const MediaParams& params)
{
    TextureLayerList list;
    list.AddIfEnabled(params, Key::BorderLayer);
    return list;
}

void TextureLayerList::AddIfEnabled(const MediaParams& params, FourCC key)
{
    SingleLayer layer;
    TextureLayer::FromString(layer, GetParamText(params, key));
    if (!std::isfinite(layer.zoom) || layer.zoom <= 0)
        layer.zoom = 1;
    if (GetParamBool(params, Key::EnableTexture) && layer.enabled && !layer.fileName.isEmpty() &&
        std::isfinite(layer.opacity))
        m_layers.push_back(std::move(layer));
}

void TextureLayerList::LoadTextures(const IntRect& imageRect, const MediaParams& params, int threads)
{
    for (SingleLayer& layer : m_layers) {
        if (!layer.texture && CanZoom(imageRect, layer.zoom)) {
            const IntRect zoomed = imageRect.ScaledWithRounding(std::min(layer.zoom, kLargestLoadedZoom));
            layer.texture = LoadTexture(layer.fileName, {zoomed.Width(), zoomed.Height()}, params, threads);
        }
    }
    std::erase_if(m_layers, [](const SingleLayer& layer) { return !layer.texture; });
}

void TextureLayerList::ApplyAll(const IntRect& imageRect, OVImageBuffer& tile) const
{
    for (const SingleLayer& layer : m_layers)
        TextureLayer::Composite(layer, imageRect, tile, m_opacity, m_protection);
}
