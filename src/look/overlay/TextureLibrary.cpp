/*
 * Builds the list of overlays of one kind from the setting files of two folders and answers
 * look-ups in it. A load empties the list, scans the built-in folder, then the user's, and sorts
 * the result by name. The look-ups are linear searches over that sorted list, so where several
 * entries match, the first by name is found.
 */
#include "look/overlay/TextureLibrary.h"

#include "FrameworkLib/params/SettingFile.h"
#include "look/overlay/OverlayKind.h"
#include "look/overlay/TextureFolders.h"

#include <QDir>

namespace {

// The order decides when several images share a base: with both leaf_rgb.jpg and leaf.png present,
// a built-in overlay takes leaf_rgb.jpg and a user's takes leaf.png.
constexpr const char* kBuiltInImageSuffixes[] = {"_rgb.jpg", "_rgba.jpg", ".tiff", ".jpg", ".png"};
constexpr const char* kUserImageSuffixes[] = {".png", ".tiff", ".jpg", "_rgb.jpg", "_rgba.jpg"};

QString FindImage(const QString& base, bool isUser)
{
    for (const char* suffix : isUser ? kUserImageSuffixes : kBuiltInImageSuffixes) {
        if (QFileInfo::exists(base + suffix))
            return base + suffix;
    }
    return {};
}

QString LastComponent(const QString& path)
{
    return path.section('/', -1);
}

// The result points into `entries` itself, so the vector must outlive it and must not be changed
// while it is in use.
template <typename Predicate>
const TextureDef* FindEntry(const std::vector<TextureDef>& entries, Predicate matches)
{
    const auto found = std::ranges::find_if(entries, matches);
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

void TextureLibrary::Load()
{
    m_entries.clear();
    ScanFolder(GetApplicationTextureFolder(), false);
    ScanFolder(GetUserTextureFolder(), true);
    // The sort is stable, so of two overlays with the same name the built-in one, scanned first,
    // stays ahead.
    std::ranges::stable_sort(m_entries, {}, &TextureDef::Name);
}

void TextureLibrary::ScanFolder(const QString& folder, bool isUser)
{
    const QDir directory(folder);
    const QLatin1String settingSuffix(OverlaySuffix::Setting);
    for (const QString& fileName : directory.entryList({'*' + settingSuffix}, QDir::Files)) {
        QString base = QDir::cleanPath(directory.absoluteFilePath(fileName));
        if (base.endsWith(settingSuffix))
            base.chop(settingSuffix.size());

        TextureDef entry;
        entry.kind = m_kind;
        entry.isUserEntry = isUser;
        entry.imagePath = FindImage(base, isUser);
        entry.settingPath = base + settingSuffix;
        entry.thumbnailPath = base + OverlaySuffix::Thumbnail;
        // The second path is not checked: an overlay without a thumbnail is still listed, with a
        // path at which there is no file.
        if (!QFileInfo::exists(entry.thumbnailPath))
            entry.thumbnailPath = base + OverlaySuffix::JpegThumbnail;

        // Two setting files can lead to one image: the bases leaf and leaf_rgb both find
        // leaf_rgb.jpg. The first one listed keeps it, so that an image path identifies one entry.
        // The setting file is read only after these cheaper tests.
        if (!entry.imagePath.isEmpty() && !FindByImagePath(entry.imagePath) &&
            LoadSettingFile(entry.settingPath, entry.parameters) &&
            entry.parameters.filterName == OverlayKindName(m_kind))
            m_entries.push_back(std::move(entry));
    }
}

QStringList TextureLibrary::Categories() const
{
    QStringList categories;
    for (const TextureDef& entry : m_entries)
        categories << entry.Category();
    categories.removeAll({});
    categories.removeDuplicates();
    categories.sort();
    return categories;
}

const TextureDef* TextureLibrary::FirstBuiltIn() const
{
    return FindEntry(m_entries, [](const TextureDef& entry) { return !entry.isUserEntry; });
}

const TextureDef* TextureLibrary::FindByImagePath(const QString& path) const
{
    return FindEntry(m_entries, [&](const TextureDef& entry) { return entry.imagePath == path; });
}

const TextureDef* TextureLibrary::FindByFileName(const QString& path) const
{
    // A path that ends in a slash has an empty last component and matches nothing, as every entry
    // has an image.
    const QString name = LastComponent(path);
    return FindEntry(m_entries, [&](const TextureDef& entry) { return LastComponent(entry.imagePath) == name; });
}

const TextureDef* TextureLibrary::PickSimilar(const TextureDef& entry, ParkMillerRandom& random) const
{
    std::vector<const TextureDef*> candidates;
    for (const TextureDef& other : m_entries) {
        // Compared by path rather than by address, so `entry` may be a copy that is not in the
        // list.
        if (other.imagePath != entry.imagePath && other.Category() == entry.Category())
            candidates.push_back(&other);
    }
    return candidates.empty() ? nullptr : candidates[random.NextInt(int(candidates.size()))];
}
