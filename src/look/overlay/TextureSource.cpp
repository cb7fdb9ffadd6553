#include "look/overlay/TextureSource.h"

#include "look/overlay/TextureFolders.h"

namespace {

TextureSource& CurrentSource()
{
    static TextureSource source;
    return source;
}

} // namespace

void SetTextureSource(TextureSource source)
{
    CurrentSource() = std::move(source);
}

std::shared_ptr<OVImageBuffer> LoadTexture(const QString& fileName, QSize size, const MediaParams& params, int threads)
{
    const TextureSource& source = CurrentSource();
    return source ? source(ResolveTexturePath(fileName), size, params, threads) : nullptr;
}
