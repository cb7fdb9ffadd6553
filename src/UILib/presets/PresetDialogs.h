/*
 * Implements IPresetDialogs with real windows, holding nothing but the widget whose window they
 * appear over.
 */
#pragma once

#include "FrameworkLib/presets/IPresetDialogs.h"

#include <QPointer>
#include <QWidget>

/// The preset operations' dialogs and message boxes, shown over the window of `owner`.
class PresetDialogs final : public IPresetDialogs {
public:
    explicit PresetDialogs(QWidget* owner) : m_owner(owner) {}

    std::optional<SettingHeader> EditSettingDetails(const SettingHeader& proposal, const QStringList& categories,
                                                    const QString& title) override;
    bool Confirm(const QString& question, bool plain = false) override;
    QString ChooseFolder(const QString& startFolder) override;
    void Tell(Severity severity, const QString& message) override;

private:
    QWidget* Window() const;

    // Guarded, because SettingsWidget hands this object to the manager, which outlives the panel;
    // the pointer turns null when the widget is deleted.
    QPointer<QWidget> m_owner;
};
