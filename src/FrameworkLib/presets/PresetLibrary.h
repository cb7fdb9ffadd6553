#pragma once

#include "FrameworkLib/presets/Manifest.h"

#include <QObject>

#include <map>
#include <mutex>
#include <thread>

class IPresetBrowser;

/// The index of the preset files. It keeps the manifest, the favourites file ("Fav.dat") and the browser in step with
/// itself, and never writes a preset. `Find` and `Entries` serve any thread; the rest is for the GUI thread.
class PresetLibrary : public QObject {
    Q_OBJECT

public:
    /// Takes the index from the manifest, which a thread then checks against the disk; else from the files below the
    /// roots.
    explicit PresetLibrary(PresetRootsSource roots);

    std::optional<SettingEntry> Find(const QString& key) const;

    /// In the order of their keys: user and recent presets first.
    std::vector<SettingEntry> Entries() const;

    /// Fills the browser and keeps it up to date. Null detaches it.
    void SetBrowser(IPresetBrowser* browser);
    IPresetBrowser* Browser() const { return m_browser; }

    /// Adding replaces an entry of the same key. `Store` follows a batch of changes.
    void Add(const std::vector<SettingEntry>& entries);
    void Remove(const QString& key);

    /// Writes the manifest and the favourites; false when the favourites could not be written. The manifest is in
    /// browser order, so without a browser both wait for one. Neither is written between the check's finding the
    /// manifest stale and the end of the rebuild that follows.
    bool Store();

    /// False, with the mark as it was, when it could not be written.
    [[nodiscard]] bool SetFavorite(const QString& key, bool favorite);

    /// Takes in the user's preset files that are not indexed yet.
    void ScanUserFolder();

    /// Forgets the presets and favourites of the old user folder and takes in those of the new one.
    void SwitchUserFolder();

signals:
    /// The index has been compared with the disk, and mended if need be.
    void manifestChecked();

private:
    void Rebuild();
    void AddNewFiles(const std::vector<SettingEntry>& files);
    /// Notes the order in which the manifest listed the entries or a scan found them.
    void Remember(const std::vector<SettingEntry>& entries);
    void OnManifestChecked(ManifestCheck check);
    void Mark(const QString& key, bool favorite);
    /// True when every line of the file named an entry.
    bool ReadFavorites();
    bool WriteFavorites() const;

    const PresetRootsSource m_roots;
    mutable std::mutex m_mutex;
    std::map<QString, SettingEntry> m_entries;
    std::vector<QString> m_order; ///< Keys in manifest or scan order; the browser is filled in it.
    IPresetBrowser* m_browser = nullptr;
    bool m_storePending = false;
    std::mutex m_manifestMutex;   ///< Held from the test of `m_manifestStale` to the end of a write of the manifest.
    bool m_manifestStale = false; ///< The check has found the manifest stale and removed it; the rebuild is to come.
    std::jthread m_manifestCheck;
};
