#pragma once

#include <QPropertyAnimation>
#include <QWidget>

class LineEditWithButton;
class QHBoxLayout;
class QToolButton;
class SettingsScene;

/// The row of the browser's filter tabs, with the button that slides the search field out below it.
class PresetFilterBar : public QWidget {
    Q_OBJECT

public:
    /// `view` gets the focus when the search closes.
    PresetFilterBar(SettingsScene& scene, QWidget* view);

    /// The search field's width, fixed.
    void SetSearchFieldWidth(int width);

private:
    QLayout* BuildTabRow(SettingsScene& scene);
    void SetSearchOpen(bool open);

    QToolButton* m_searchButton;
    LineEditWithButton* m_searchField;
    QHBoxLayout* m_searchRow;
    QPropertyAnimation m_slide;
};
