#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "look/overlay/TexturePlacement.h"

/// The overlays that one render composites at one point of the look, from the bottom up. Once the textures are loaded
/// it is only read, so that all tiles can use it at once.
class TextureLayerList {
public:
    /// The light effect and the dust, which go under the grain. Empty when the overlays are switched off.
    static TextureLayerList Effects(const MediaParams& params);

    /// The border, which goes over the grain and ignores the effects' opacity and protection.
    static TextureLayerList Border(const MediaParams& params);

    /// Fetches the lists' textures for a picture of this size. A layer that cannot be loaded or placed is dropped.
    static void LoadTextures(std::initializer_list<TextureLayerList*> lists, const IntRect& imageRect,
                             const MediaParams& params, int threads);

    bool IsEmpty() const { return m_layers.empty(); }

    /// Composites the loaded layers onto `tile`, a float part of the picture `imageRect`.
    void ApplyAll(const IntRect& imageRect, OVImageBuffer& tile) const;

private:
    void AddIfEnabled(const MediaParams& params, FourCC key);

    std::vector<SingleLayer> m_layers;
    float m_opacity = 1;
    TextureProtection m_protection;
};
