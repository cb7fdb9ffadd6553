#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "ovlib/image/OVImageBuffer.h"

#include <QSize>

#include <functional>

/// Decodes the file at an absolute path to a working image of `size`, or of that size turned if the file lies the other
/// way round. Null when there is no such file, a transparent stand-in when it cannot be read. Called from several
/// threads at once.
using TextureSource = std::function<std::shared_ptr<OVImageBuffer>(const QString& path, QSize size,
                                                                   const MediaParams& params, int threads)>;

/// Called at start-up, before any render. Without a source, renders have no overlays.
void SetTextureSource(TextureSource source);

/// Asks the source for the file that a layer names.
std::shared_ptr<OVImageBuffer> LoadTexture(const QString& fileName, QSize size, const MediaParams& params, int threads);
