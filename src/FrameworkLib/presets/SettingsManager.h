#pragma once

#include "FrameworkLib/presets/IPresetDialogs.h"
#include "FrameworkLib/presets/PresetLibrary.h"

#include <QObject>

#include <memory>

class EditingSessionLink;

/// What the user does with whole presets: apply, save, edit, delete, export and star them. Presets are named by their
/// entry key. For the GUI thread, except `LoadSettingParameters`. The filter facade must exist first.
class SettingsManager : public QObject {
    Q_OBJECT

public:
    /// The application's manager, created on first use.
    static SettingsManager& Instance();

    explicit SettingsManager(PresetRootsSource roots);

    PresetLibrary& Library() { return m_library; }

    /// The browser panel brings the dialogs. Without them every question counts as declined.
    void SetDialogs(std::shared_ptr<IPresetDialogs> dialogs);

    /// Where the look to save comes from, while there is a main window; the link outlives the manager. Without it
    /// nothing is saved.
    void SetSession(const EditingSessionLink* session) { m_session = session; }

    /// The first preset of that category and name among the user's own, or among the others; empty when there is none.
    QString FindEntryKey(const QString& category, const QString& name, bool user) const;

    /// The categories of the user's own presets.
    QStringList UserCategories() const;

    /// Reads a preset for a thumbnail or a hover preview, on any thread. False, leaving `params` untouched, for a key
    /// that is no longer indexed or a file that cannot be read.
    bool LoadSettingParameters(const QString& key, MediaParams& params) const;

    /// Sends the preset's parameters to the windows. False, sending nothing, when its file cannot be read.
    bool ApplySetting(const QString& key);
    void EmitNewParameters(const MediaParams& params);

    /// Asks for a name and saves the editing session's look as a user preset.
    void SaveCurrent();

    /// Files the editing session's look under "Recently Used", without a question; a failed write is passed over.
    void SaveRecentlyUsed();

    /// Asks for a name and copies a preset into the user's own.
    void SaveToUserPreset(const QString& key);

    /// Asks for a user preset's new name, category and description.
    void EditSetting(const QString& key);

    /// Deletes one of the user's presets, after asking.
    void DeleteSetting(const QString& key);
    void deleteSelectedSetting();

    /// Asks for a folder and copies the preset there.
    void ExportSetting(const QString& key);

    void ToggleFavorite(const QString& key);

    /// Highlights the preset that an unmodified set came from. Applies nothing.
    void onNewParameters(const MediaParamsPtr& params);

    /// After preset files were put into the user folder.
    void scanForImportedSettings() { m_library.ScanUserFolder(); }
    void OnUserFolderChanged() { m_library.SwitchUserFolder(); }

signals:
    /// A preset was chosen or is being previewed. The set is a copy of its own.
    void newParametersFromSettingsManager(MediaParamsPtr params);

    /// A copy was saved and is about to be applied, so the window's look no longer counts as modified.
    void userCopySaved();

private:
    std::optional<SettingHeader> AskForDetails(const SettingHeader& proposal, const QString& title = {});
    std::optional<SettingEntry> SaveAsNewPreset(const MediaParams& params, SettingHeader proposal);
    void ShowSavedPreset(const SettingEntry& entry);

    /// The editing session's look; none without a main window.
    std::optional<MediaParams> CurrentLook() const;
    QString FilePath(const SettingEntry& entry) const { return m_roots().FilePath(entry); }

    const PresetRootsSource m_roots;
    PresetLibrary m_library;
    std::shared_ptr<IPresetDialogs> m_dialogs;
    const EditingSessionLink* m_session = nullptr;
};
