/*
 * Keeps one texture source for the whole process and sends each layer's request to it once the
 * file name is resolved to a path.
 */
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
    const QString path = ResolveTexturePath(fileName);
    // Calling an empty std::function would throw, so a missing source gives null, as does a name
    // that resolves to nothing.
    return source && !path.isEmpty() ? source(path, size, params, threads) : nullptr;
}
