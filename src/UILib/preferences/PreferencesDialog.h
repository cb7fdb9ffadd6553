#pragma once

#include "FrameworkLib/product/Preferences.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QSlider;

/// The application's preferences. Nothing is stored before OK.
class PreferencesDialog : public QDialog {
    Q_OBJECT

public:
    explicit PreferencesDialog(QWidget* parent);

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

    QSlider* m_speed;
    QLineEdit* m_location;
    QCheckBox* m_highDpi;
    QCheckBox* m_newLayer;
    QCheckBox* m_analytics;
    std::vector<std::pair<Preference<bool>, QCheckBox*>> m_plainSwitches;
};
