#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "look/overlay/SingleLayer.h"
#include "ovlib/system/Progress.h"

/// The overlays that one render composites at one point of the look, from the bottom up, each held by a shared
/// pointer. Once the textures are loaded it is only read, so that all tiles can use it at once.
class TextureLayerList {
public:
    using LayerPtr = std::shared_ptr<SingleLayer>;

    /// No layers, and none current.
    void Clear();

    /// The entry at `index`, which must be one of the list's.
    LayerPtr& At(int index) { return m_layers[index]; }
    const LayerPtr& At(int index) const { return m_layers[index]; }

    int Count() const { return static_cast<int>(m_layers.size()); }
    int CurrentIndex() const { return m_currentIndex; }

    /// Appends a layer of the default settings, without a file, and makes it current.
    void AddDefaultLayer();

    /// Fetches the texture of every enabled layer that has none for its file, at the size of `imageRect` zoomed by the
    /// layer. A layer whose texture cannot be loaded is switched off for the render. `threads` may decode at once.
    void LoadTextures(const IntRect& imageRect, const MediaParams& params, int threads);

    /// Does the same for several lists, with all their loads side by side.
    static void LoadTextures(std::initializer_list<TextureLayerList*> lists, const IntRect& imageRect,
                             const MediaParams& params, int threads);

    /// Composites the enabled layers onto `tile`, a float part of the picture `imageRect`: each at `opacity` times its
    /// own, kept off the point (`centreX`, `centreY`), in shares of the picture's sides, by `protect`, and reporting
    /// within its share of `progress`, the k-th of n layers from k / n to (k + 1) / n.
    void ApplyAll(const IntRect& imageRect, ProgressUpdateSink& progress, OVImageBuffer& tile, float opacity,
                  float protect, float centreX, float centreY) const;

private:
    int m_currentIndex = -1;
    std::vector<LayerPtr> m_layers;
};

/// Fills the lists of a render from its parameters: the light effect, then the dust and scratches, which go under the
/// grain; and the border, which goes over it. Missing entries are added first. A zoom that is not a finite number
/// above 0 is rendered as 1.
void SetUpOverlayLayers(TextureLayerList& textures, TextureLayerList& border, const MediaParams& params);
