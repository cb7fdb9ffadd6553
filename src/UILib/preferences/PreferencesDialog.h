#pragma once

#include "FrameworkLib/product/Preferences.h"

#include <QDialog>

#include <vector>

class Analytics;
class QCheckBox;
class QLineEdit;
class QSlider;

/// The application's preferences. Nothing is stored before OK.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    /// Switching the reports off clears what `usage`, which outlives the dialog, has recorded.
    PreferencesDialog(QWidget* parent, Analytics& usage);

signals:
    /// Presets of the previous major version were imported.
    void newUserSettingsAdded();
    void UserFolderPathChanged();

private:
    QWidget* BuildPerformanceGroup();
    QWidget* BuildUserFolderGroup();
    QWidget* BuildMiscellaneousGroup();
    QWidget* BuildButtons();
    QPushButton* MakeButton(const QString& text, const QString& toolTip, const std::function<void()>& action);

    void OnChangeUserFolder();
    void OnOk();
    void WritePreferences();

    Analytics& m_usage;
    QSlider* m_speed;
    QLineEdit* m_location;
    QCheckBox* m_highDpi;
    QCheckBox* m_newLayer;
    QCheckBox* m_analytics;
    std::vector<std::pair<Preference<bool>, QCheckBox*>> m_plainSwitches;
};
