#include "look/overlay/UserOverlays.h"

#include "look/overlay/OverlayKind.h"
#include "look/overlay/TextureFolders.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

struct ImageSuffix {
    const char* given;
    const char* stored;
};

constexpr ImageSuffix kImageSuffixes[] = {
    {".jpeg", ".jpg"}, {".jpg", ".jpg"}, {".tiff", ".tiff"}, {".tif", ".tiff"}, {".png", ".png"},
};

const ImageSuffix* SuffixOf(const QString& path)
{
    const auto found = std::ranges::find_if(
        kImageSuffixes, [&](const ImageSuffix& suffix) { return path.endsWith(suffix.given, Qt::CaseInsensitive); });
    return found == std::end(kImageSuffixes) ? nullptr : found;
}

/// An entry with three paths at which there is nothing yet.
TextureDef UnusedPaths(const QString& sourcePath, const ImageSuffix& suffix)
{
    const QString stem =
        QFileInfo(sourcePath).fileName().chopped(int(qstrlen(suffix.given))).replace(TextureLayer::kSeparator, "_");
    TextureDef entry;
    do {
        const QString base =
            GetUserTextureFolder() + stem + '_' + QString::number(QRandomGenerator::global()->generate(), 16);
        entry.imagePath = base + suffix.stored;
        entry.thumbnailPath = base + OverlaySuffix::Thumbnail;
        entry.settingPath = base + OverlaySuffix::Setting;
    } while (QFile::exists(entry.imagePath) || QFile::exists(entry.thumbnailPath) || QFile::exists(entry.settingPath));
    return entry;
}

SingleLayer WithDetails(SingleLayer layer, const OverlayDetails& details)
{
    layer.blendMode = details.blendMode;
    layer.autoRotateMode = details.autoRotateMode;
    return layer;
}

bool Save(TextureDef& entry, const SingleLayer& layer, const OverlayDetails& details)
{
    entry.isUserEntry = true;
    entry.SetNameAndCategory(details.name, details.category);
    entry.parameters.SetValue(entry.kind, TextureLayer::ToString(layer));
    return entry.SaveSetting();
}

} // namespace

bool IsImportableOverlay(const QString& sourcePath)
{
    return SuffixOf(sourcePath) != nullptr;
}

SingleLayer NewOverlayLayer(FourCC kind, const QString& fileName, const OverlayDetails& details)
{
    SingleLayer layer = WithDetails(DefaultOverlayLayer(kind), details);
    layer.enabled = true;
    layer.fileName = fileName;
    return layer;
}

SingleLayer EditedOverlayLayer(const TextureDef& entry, const OverlayDetails& details)
{
    return WithDetails(entry.StoredLayer(), details);
}

std::optional<TextureDef> ImportOverlay(FourCC kind, const QString& sourcePath, const QImage& thumbnail,
                                        const OverlayDetails& details)
{
    const ImageSuffix* suffix = SuffixOf(sourcePath);
    if (!suffix)
        return std::nullopt;

    TextureDef entry = UnusedPaths(sourcePath, *suffix);
    entry.kind = kind;
    const SingleLayer layer = NewOverlayLayer(kind, QFileInfo(entry.imagePath).fileName(), details);
    if (!QFile::copy(sourcePath, entry.imagePath) ||
        QFileInfo(entry.imagePath).size() != QFileInfo(sourcePath).size() || !Save(entry, layer, details)) {
        QFile::remove(entry.imagePath);
        return std::nullopt;
    }
    if (!thumbnail.save(entry.thumbnailPath))
        QFile::remove(entry.thumbnailPath);
    return entry;
}

bool RewriteOverlay(TextureDef& entry, const OverlayDetails& details)
{
    TextureDef edited = entry;
    if (!Save(edited, EditedOverlayLayer(entry, details), details))
        return false;
    entry = std::move(edited);
    return true;
}

bool DeleteOverlay(const TextureDef& entry)
{
    // The image is only moved aside until the setting file is gone, so that it can be brought back.
    const QString aside = entry.imagePath + ".deleted";
    QFile::remove(aside);
    if (QFile::exists(entry.imagePath) && !QFile::rename(entry.imagePath, aside))
        return false;
    if (QFile::exists(entry.settingPath) && !QFile::remove(entry.settingPath)) {
        QFile::rename(aside, entry.imagePath);
        return false;
    }
    QFile::remove(aside);
    QFile::remove(entry.thumbnailPath);
    return true;
}
