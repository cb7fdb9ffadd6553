#include "FrameworkLib/presets/PresetLibrary.h"

#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/presets/IPresetBrowser.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/SafeFile.h"

#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr char kFavoritesFile[] = "/Fav.dat";

/// Completes an entry from its file; nothing when that is no preset of this product.
std::optional<SettingEntry> ReadEntry(const PresetRoots& roots, const SettingEntry& file)
{
    MediaParams set;
    const auto header = LoadSettingFile(roots.FilePath(file), set) ? GetSettingHeader(set, {}) : std::nullopt;
    if (!header)
        return std::nullopt;
    return SettingEntry{file.path,    file.origin,         header->category,
                        header->name, header->description, GetParamCode(set, Key::FilterMode)};
}

} // namespace

PresetLibrary::PresetLibrary(PresetRootsSource rootsNow) : m_roots(std::move(rootsNow))
{
    // What a run killed while it saved a preset, the manifest or the favourites left there.
    RemoveInterruptedWritesBelow(UserProductFolder());
    const PresetRoots roots = m_roots();
    const auto listed = ReadManifest(roots);
    if (!listed) {
        Rebuild();
        return;
    }

    // Favourites that the manifest does not know are dropped only after the check, which may yet find their files.
    Add(*listed);
    Remember(*listed);
    ReadFavorites();
    m_manifestCheck = std::jthread([this, roots] {
        // Against the index as it is, which the window may change while the check runs.
        const ManifestCheck check = CheckManifest(
            roots, {[this](const QString& key) { return Find(key).has_value(); }, [this] { return Entries(); }});
        if (check.stale) {
            // Under the lock of the manifest's writes, so that none can bring back what is removed here.
            const std::scoped_lock lock(m_manifestMutex);
            RemoveManifest(roots);
            m_manifestStale = true;
        }
        QMetaObject::invokeMethod(
            this, [this, check] { OnManifestChecked(check); }, Qt::QueuedConnection);
    });
}

std::optional<SettingEntry> PresetLibrary::Find(const QString& key) const
{
    const std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(key);
    return found != m_entries.end() ? std::optional(found->second) : std::nullopt;
}

std::vector<SettingEntry> PresetLibrary::Entries() const
{
    const std::scoped_lock lock(m_mutex);
    std::vector<SettingEntry> entries;
    for (const auto& [key, entry] : m_entries)
        entries.push_back(entry);
    return entries;
}

void PresetLibrary::SetBrowser(IPresetBrowser* browser)
{
    m_browser = browser;
    if (!browser)
        return;

    // Presets of one name, and categories whose names differ only in case, keep the order in which the manifest lists
    // them or the scan found them: a user's copy stands after the factory preset of the same name. Entries that came
    // in otherwise follow, in key order.
    std::vector<SettingEntry> entries;
    QSet<QString> taken;
    for (const QString& key : m_order) {
        const auto entry = taken.contains(key) ? std::nullopt : Find(key);
        if (entry) {
            taken.insert(key);
            entries.push_back(*entry);
        }
    }
    for (const SettingEntry& entry : Entries()) {
        if (!taken.contains(entry.Key()))
            entries.push_back(entry);
    }
    browser->Clear();
    browser->AddSettings(entries);
    browser->RefreshFilter(true);
    if (m_storePending)
        Store();
}

void PresetLibrary::Add(const std::vector<SettingEntry>& entries)
{
    {
        const std::scoped_lock lock(m_mutex);
        for (const SettingEntry& entry : entries)
            m_entries[entry.Key()] = entry;
    }
    if (m_browser)
        m_browser->AddSettings(entries);
}

void PresetLibrary::Remove(const QString& key)
{
    if (m_browser)
        m_browser->RemoveSetting(key);
    const std::scoped_lock lock(m_mutex);
    m_entries.erase(key);
}

bool PresetLibrary::Store()
{
    // A stale manifest stays removed until the index has been rebuilt; the next write after that writes it.
    const std::scoped_lock lock(m_manifestMutex);
    if (m_manifestStale)
        return true;
    m_storePending = !m_browser;
    if (m_storePending)
        return true;

    std::vector<SettingEntry> entries;
    for (const QString& key : m_browser->OrderedKeys()) {
        if (const auto entry = Find(key))
            entries.push_back(*entry);
    }
    WriteManifest(m_roots(), entries);
    return WriteFavorites();
}

bool PresetLibrary::SetFavorite(const QString& key, bool favorite)
{
    const auto before = Find(key);
    if (!before)
        return true;

    Mark(key, favorite);
    if (WriteFavorites())
        return true;
    Mark(key, before->favorite);
    return false;
}

void PresetLibrary::ScanUserFolder()
{
    AddNewFiles(m_roots().ListUserFiles());
    ReadFavorites();
    if (m_browser)
        m_browser->RefreshFilter(false);
    Store();
}

void PresetLibrary::SwitchUserFolder()
{
    for (const SettingEntry& entry : Entries()) {
        if (entry.origin != PresetOrigin::Factory)
            Remove(entry.Key());
        else if (entry.favorite)
            Mark(entry.Key(), false);
    }
    ScanUserFolder();
}

void PresetLibrary::Rebuild()
{
    if (m_browser)
        m_browser->Clear();
    {
        const std::scoped_lock lock(m_mutex);
        m_entries.clear();
    }
    m_order.clear();
    AddNewFiles(m_roots().ListFactoryFiles());
    ScanUserFolder();
}

void PresetLibrary::AddNewFiles(const std::vector<SettingEntry>& files)
{
    const PresetRoots roots = m_roots();
    std::vector<SettingEntry> added;
    for (const SettingEntry& file : files) {
        if (const auto entry = Find(file.Key()) ? std::nullopt : ReadEntry(roots, file))
            added.push_back(*entry);
    }
    Add(added);
    Remember(added);
}

void PresetLibrary::Remember(const std::vector<SettingEntry>& entries)
{
    for (const SettingEntry& entry : entries)
        m_order.push_back(entry.Key());
}

void PresetLibrary::OnManifestChecked(ManifestCheck check)
{
    if (check.stale) {
        Rebuild();
        const std::scoped_lock lock(m_manifestMutex);
        m_manifestStale = false;
    }
    if (check.lacksUserFiles)
        ScanUserFolder();
    else if (!check.stale && !ReadFavorites())
        WriteFavorites();
    emit manifestChecked();
}

void PresetLibrary::Mark(const QString& key, bool favorite)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_entries.at(key).favorite = favorite;
    }
    if (m_browser)
        m_browser->SetFavorite(key, favorite);
}

bool PresetLibrary::ReadFavorites()
{
    QTextStream lines(ReadWholeFile(m_roots().user + kFavoritesFile).value_or(QByteArray()));
    lines.setCodec("UTF-8");

    bool allKnown = true;
    for (QString key; lines.readLineInto(&key);) {
        if (Find(key))
            Mark(key, true);
        else
            allKnown = false;
    }
    return allKnown;
}

bool PresetLibrary::WriteFavorites() const
{
    QByteArray lines;
    for (const SettingEntry& entry : Entries()) {
        if (entry.favorite)
            lines += entry.Key().toUtf8() + '\n';
    }
    const QString root = m_roots().user;
    return ReadWholeFile(root + kFavoritesFile) == lines ||
           (MakePathSafely(root) && ReplaceFile(root + kFavoritesFile, lines));
}
