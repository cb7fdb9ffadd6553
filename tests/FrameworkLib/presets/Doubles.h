/*
 * Two in-memory doubles replace the interface around the preset code: one keeps what it is handed
 * as a browser, the other answers dialogs from its fields. Tests set the answers before a call and
 * read the recorded keys, questions and messages after it.
 */
#pragma once

#include "FrameworkLib/presets/IPresetBrowser.h"
#include "FrameworkLib/presets/IPresetDialogs.h"

#include <QMap>

/// A browser that is only a list.
struct ListBrowser final : IPresetBrowser {
    void Clear() override
    {
        items.clear();
        added.clear();
    }
    void AddSettings(const std::vector<SettingEntry>& entries) override
    {
        for (const SettingEntry& entry : entries) {
            // A repeated key replaces its entry here, while `added` keeps both arrivals.
            items[entry.Key()] = entry;
            added << entry.Key();
        }
    }
    void RemoveSetting(const QString& key) override { items.remove(key); }
    void SetFavorite(const QString& key, bool favorite) override { items[key].favorite = favorite; }
    void RefreshFilter(bool) override {}
    // QMap sorts by key, so "<" keys come before ">" keys.
    QStringList OrderedKeys() const override { return items.keys(); }
    void SelectSetting(const QString& key) override { selected = applied = key; }
    // An unknown key keeps the old selection, and `applied` stays as it was, which tells
    // highlighting from selecting.
    void HighlightSetting(const QString& key) override { selected = items.contains(key) ? key : selected; }
    void ClearSelection() override { selected.clear(); }
    QString SelectedKey() const override { return selected; }

    QMap<QString, SettingEntry> items;
    QStringList added; ///< Keys in the order in which they came.
    QString selected;
    QString applied;
};

/// A user who always gives the same answers.
struct ScriptedUser final : IPresetDialogs {
    std::optional<SettingHeader> EditSettingDetails(const SettingHeader& proposal, const QStringList&,
                                                    const QString&) override
    {
        proposed = proposal;
        return types;
    }
    bool Confirm(const QString& question, bool) override
    {
        questions << question;
        return agrees;
    }
    QString ChooseFolder(const QString&) override { return folder; }
    void Tell(Severity, const QString& message) override { told << message; }

    // While empty, it answers EditSettingDetails like a user who cancels.
    std::optional<SettingHeader> types;
    bool agrees = true;
    QString folder;

    SettingHeader proposed;
    QStringList questions;
    QStringList told;
};
