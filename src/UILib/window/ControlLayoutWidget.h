#pragma once

#include <QWidget>

class OVRollUpControl;
class TabWidget;
class QVBoxLayout;

/// The control pane: a scrolling column of panels.
class ControlLayoutWidget : public QWidget {
    Q_OBJECT

public:
    explicit ControlLayoutWidget(QWidget* parent = nullptr);

    /// Appends a finished panel.
    void AddRollUp(OVRollUpControl* panel);
    /// Puts the widget above all panels, and below those inserted before.
    void InsertWidget(QWidget* widget);
    QVBoxLayout* GetLayout() const { return m_column; }

    /// Scrolls so that the panel's title and as much as possible of its content show.
    void Reveal(OVRollUpControl* panel);

    /// As wide as the column and its scroll bar.
    QSize sizeHint() const override;

private:
    TabWidget* m_scrollArea;
    QVBoxLayout* m_column;
    int m_insertionIndex = 0;
};
