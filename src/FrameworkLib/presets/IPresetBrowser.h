#pragma once

#include "FrameworkLib/presets/SettingEntry.h"

#include <QStringList>

#include <vector>

/// The preset browser, as the library sees it. Called on the GUI thread; a key without an item does nothing.
class IPresetBrowser {
public:
    virtual void Clear() = 0;

    /// Adds one item for each entry, replacing an item of the same key, and lays out once.
    virtual void AddSettings(const std::vector<SettingEntry>& entries) = 0;
    virtual void RemoveSetting(const QString& key) = 0;
    virtual void SetFavorite(const QString& key, bool favorite) = 0;

    /// Applies the browser's filter and search to every item.
    virtual void RefreshFilter(bool showSelection) = 0;

    /// Every key, in the order in which the browser shows them.
    virtual QStringList OrderedKeys() const = 0;

    /// Selects a preset that is not yet selected, which applies it and closes an undo step.
    virtual void SelectSetting(const QString& key) = 0;
    /// Shows a preset as selected without applying it.
    virtual void HighlightSetting(const QString& key) = 0;
    virtual void ClearSelection() = 0;
    virtual QString SelectedKey() const = 0;

protected:
    ~IPresetBrowser() = default;
};
