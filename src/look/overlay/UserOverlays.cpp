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

/// One draw of the generator that names new overlays: 0 to 2^31 - 1.
quint32 DrawForName()
{
    return QRandomGenerator::global()->bounded(0x80000000u);
}

/// An entry with three paths at which there is nothing yet. A name that is taken is drawn again: copying onto it would
/// fail, and its setting file would turn the overlay that is there into the new one.
TextureDef UnusedPaths(const QString& sourcePath, const ImageSuffix& suffix)
{
    const QString stem =
        QFileInfo(sourcePath).fileName().chopped(int(qstrlen(suffix.given))).replace(TextureLayer::kSeparator, "_");
    TextureDef entry;
    do {
        const quint32 first = DrawForName();
        const QString base = GetUserTextureFolder() + stem + '_' + OverlayNameNumber(first, DrawForName());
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

QString OverlayNameNumber(quint32 first, quint32 second)
{
    // Unsigned arithmetic wraps as the 32-bit sum of the name's form does.
    const auto sum = static_cast<qint32>(first * 0x7FFFFFFFu + second);
    return QString::number(static_cast<quint64>(static_cast<qint64>(sum)), 16);
}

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
    // A setting file beside a missing or shortened copy would list an overlay that cannot be drawn.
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
