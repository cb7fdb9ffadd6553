#pragma once

// Panel presets hold the values of one panel. They lie in a folder named after the panel, beside the folder of the
// whole presets, and record that name as their filter name. For the GUI thread.

#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/presets/PartialPresetRef.h"

#include <QVector>

#include <optional>
#include <vector>

class IPresetDialogs;

struct PanelPreset {
    PartialPresetRef ref;
    SettingHeader header;
};

/// The factory's or the user's folder of a panel. Empty for the factory's when no factory data is installed.
QString PanelPresetDirectory(PartialPresetRef::Kind kind, const QString& folder);

/// Nothing unless the file is a preset of that panel. A file is parsed again only when it has changed.
std::optional<SettingHeader> ReadPanelPresetHeader(const QString& path, const QString& folder);

/// The panel's `Factory` or `User` presets, in the order of their files' base names.
std::vector<PanelPreset> ListPanelPresets(PartialPresetRef::Kind kind, const QString& folder);

/// The value that a panel preset's entry gives its control. A map may be spelt as text, in threes of key, type name and
/// value, all joined by " -=- ".
QVariant PanelPresetValue(FourCC key, const QVariant& stored);

/// The user's saving, renaming and deleting of one panel's presets. Each gives the reference that the panel has
/// afterwards, or nothing when the user declined or was told of a failure.
class PanelPresetEditor {
public:
    PanelPresetEditor(QString folder, IPresetDialogs& dialogs) : m_folder(std::move(folder)), m_dialogs(dialogs) {}

    /// Saves the values that `current` has for `keys`.
    std::optional<PartialPresetRef> Save(const PartialPresetRef& inForce, const MediaParams& current,
                                         const QVector<FourCC>& keys);
    std::optional<PartialPresetRef> Rename(const PartialPresetRef& preset);
    std::optional<PartialPresetRef> Delete(const PartialPresetRef& preset);

private:
    std::optional<PartialPresetRef> AskAndWrite(const SettingHeader& proposal, MediaParams values);

    QString m_folder;
    IPresetDialogs& m_dialogs;
};
