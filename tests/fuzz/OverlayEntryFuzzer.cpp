// An overlay entry: the text under a layer's key. It is read, written back, and laid out for a small picture as a
// render would, which loads the texture that it names.

#include "fuzz/FuzzSupport.h"
#include "look/filter/LookKeys.h"
#include "look/overlay/SingleLayer.h"
#include "look/overlay/TextureLayerList.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(InputBytes(data, size));
    const SingleLayer layer = TextureLayer::Parse(text);
    TextureLayer::EffectiveBlendMode(layer);
    const QString written = TextureLayer::ToString(layer);
    if (TextureLayer::ToString(TextureLayer::Parse(written)) != written)
        std::abort();

    MediaParams set;
    set.SetValue(Key::EnableTexture, true);
    for (const FourCC key : {Key::BorderLayer, Key::TexturesLayer, Key::LightLeakLayer})
        set.SetValue(key, text);
    TextureLayerList effects;
    TextureLayerList border;
    SetUpOverlayLayers(effects, border, set);
    TextureLayerList::LoadTextures({&effects, &border}, {0, 0, 24, 16}, set, 1);
    return 0;
}
