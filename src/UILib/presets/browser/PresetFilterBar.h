#pragma once

#include <QPropertyAnimation>
#include <QWidget>

class LineEditWithButton;
class QToolButton;
class SettingsScene;

/// The row of the browser's filter tabs, with the button that slides the search field out below it.
class PresetFilterBar : public QWidget {
    Q_OBJECT

public:
    /// `view` gets the focus when the search closes.
    PresetFilterBar(SettingsScene& scene, QWidget* view);

private:
    QLayout* BuildTabRow(SettingsScene& scene);
    void SetSearchOpen(bool open);

    QToolButton* m_searchButton;
    LineEditWithButton* m_searchField;
    QPropertyAnimation m_slide;
};
