#include "look/overlay/TextureLayerList.h"

#include "look/filter/LookKeys.h"
#include "look/overlay/CompositeLayer.h"
#include "look/overlay/TextureSource.h"

#include <cmath>
#include <future>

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

void TextureLayerList::LoadTextures(std::initializer_list<TextureLayerList*> lists, const IntRect& imageRect,
                                    const MediaParams& params, int threads)
{
    const auto load = [&](SingleLayer& layer) {
        const IntRect zoomed = imageRect.ScaledWithRounding(std::min(layer.zoom, kLargestLoadedZoom));
        layer.texture = LoadTexture(layer.fileName, {zoomed.Width(), zoomed.Height()}, params, threads);
    };

    // Side by side, because decoding a file keeps only one core busy.
    std::vector<std::future<void>> loads;
    for (TextureLayerList* list : lists) {
        for (SingleLayer& layer : list->m_layers) {
            if (CanZoom(imageRect, layer.zoom))
                loads.push_back(
                    std::async(threads > 1 ? std::launch::async : std::launch::deferred, load, std::ref(layer)));
        }
    }
    for (std::future<void>& pending : loads)
        pending.get();

    for (TextureLayerList* list : lists)
        std::erase_if(list->m_layers, [](const SingleLayer& layer) { return !layer.texture; });
}

void TextureLayerList::ApplyAll(const IntRect& imageRect, OVImageBuffer& tile) const
{
    for (const SingleLayer& layer : m_layers)
        TextureLayer::Composite(layer, imageRect, tile, m_opacity, m_protection);
}
