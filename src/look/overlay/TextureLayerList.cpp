#include "look/overlay/TextureLayerList.h"

#include "look/filter/LookKeys.h"
#include "look/overlay/CompositeLayer.h"
#include "look/overlay/TextureSource.h"

#include <cmath>
#include <future>

namespace {

/// Twice what the panel offers. Beyond it the placement enlarges, so that a stored zoom cannot claim all memory.
constexpr float kLargestLoadedZoom = 4;

/// Whether a layer can be placed at all: a zoom that gives no picture, or one too large to count in pixels, cannot,
/// nor can an opacity that is not a number.
bool CanPlace(const SingleLayer& layer, const IntRect& imageRect)
{
    const double longestSide = std::max(imageRect.Width(), imageRect.Height()) * double(layer.zoom);
    return std::isfinite(layer.opacity) && std::isfinite(layer.zoom) && layer.zoom > 0 &&
           longestSide < std::numeric_limits<int>::max() && !imageRect.ScaledWithRounding(layer.zoom).IsEmpty();
}

void Load(SingleLayer& layer, const IntRect& imageRect, const MediaParams& params, int threads)
{
    const IntRect zoomed = imageRect.ScaledWithRounding(std::min(layer.zoom, kLargestLoadedZoom));
    const std::shared_ptr<OVImageBuffer> texture =
        LoadTexture(layer.fileName, {zoomed.Width(), zoomed.Height()}, params, threads);
    layer.textureLoaded = layer.enabled = texture != nullptr;
    if (texture)
        layer.texture = texture;
}

} // namespace

void TextureLayerList::Clear()
{
    m_currentIndex = -1;
    while (!m_layers.empty())
        m_layers.pop_back();
}

void TextureLayerList::AddDefaultLayer()
{
    auto layer = std::make_shared<SingleLayer>();
    TextureLayer::Reset(*layer);
    m_layers.push_back(std::move(layer));
    m_currentIndex = Count() - 1;
}

void TextureLayerList::LoadTextures(const IntRect& imageRect, const MediaParams& params, int threads)
{
    LoadTextures({this}, imageRect, params, threads);
}

void TextureLayerList::LoadTextures(std::initializer_list<TextureLayerList*> lists, const IntRect& imageRect,
                                    const MediaParams& params, int threads)
{
    // Side by side, because decoding a file keeps only one core busy.
    std::vector<std::future<void>> loads;
    for (TextureLayerList* list : lists) {
        for (const LayerPtr& layer : std::vector(list->m_layers)) {
            if (!layer->enabled || layer->textureLoaded)
                continue;
            if (!CanPlace(*layer, imageRect)) {
                layer->enabled = false;
                continue;
            }
            loads.push_back(std::async(threads > 1 ? std::launch::async : std::launch::deferred, Load, std::ref(*layer),
                                       std::cref(imageRect), std::cref(params), threads));
        }
    }
    for (std::future<void>& pending : loads)
        pending.get();
}

void TextureLayerList::ApplyAll(const IntRect& imageRect, ProgressUpdateSink& progress, OVImageBuffer& tile,
                                float opacity, float protect, float centreX, float centreY) const
{
    const std::vector<LayerPtr> layers = m_layers;
    const auto count = double(layers.size());
    for (std::size_t k = 0; k < layers.size(); ++k) {
        if (!layers[k]->enabled)
            continue;
        ProgressRange share(&progress, double(k) / count, double(k + 1) / count);
        TextureLayer::Composite(*layers[k], imageRect, tile, share, opacity, protect, centreX, centreY);
    }
}

void SetUpOverlayLayers(TextureLayerList& textures, TextureLayerList& border, const MediaParams& params)
{
    if (textures.Count() == 0) {
        textures.AddDefaultLayer();
        textures.AddDefaultLayer();
    }
    if (border.Count() == 0)
        border.AddDefaultLayer();
    const auto read = [&](SingleLayer& layer, FourCC key) {
        TextureLayer::FromString(layer, GetParamText(params, key));
        // The text keeps its zoom as written; a render takes one that gives no size as none at all.
        if (!std::isfinite(layer.zoom) || layer.zoom <= 0)
            layer.zoom = 1;
    };
    read(*textures.At(0), Key::LightLeakLayer);
    read(*textures.At(1), Key::TexturesLayer);
    read(*border.At(0), Key::BorderLayer);
}
