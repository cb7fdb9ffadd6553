#pragma once

#include "FrameworkLib/cache/ImageStore.h"
#include "FrameworkLib/params/MediaParams.h"

#include <QHash>

/// Loads the overlays' textures through the store; see MediaCache::GetImageNow. Thread-safe.
class TextureLoader {
public:
    explicit TextureLoader(ImageStore& store) : m_store(store) {}

    std::shared_ptr<OVImageBuffer> Load(const QString& path, QSize size, const MediaParams& parameters, int threads);

private:
    /// Counted down from the top, away from the row ids. A file that changes gets a new one.
    uint IdOf(const QString& path, int processVersion);

    ImageStore& m_store;
    std::mutex m_mutex;
    QHash<QString, uint> m_ids;
};
