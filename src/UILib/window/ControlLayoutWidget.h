#pragma once

#include <QWidget>

class ButtonTabWidget;
class OVRollUpControl;
class TabWidget;
class QVBoxLayout;

/// How the control pane lays out its panels.
enum class PaneKind {
    Column = 1,              ///< One scrolling column of panels.
    ColumnWithNavigator = 2, ///< The same, with the navigator at the top.
    Tabbed = 3,              ///< Tabs, for a window that fills them itself; any other number means this too.
};

/// The control pane: a scrolling column of panels, or tabs.
class ControlLayoutWidget : public QWidget {
    Q_OBJECT

public:
    /// `kind` as `PaneKind` numbers it; any number that is not a column kind gives tabs.
    explicit ControlLayoutWidget(int kind = static_cast<int>(PaneKind::ColumnWithNavigator), QWidget* parent = nullptr);

    /// Appends a finished panel to the column; a tabbed pane takes none.
    void AddRollUp(OVRollUpControl* panel);
    /// Puts the widget above all panels, and below those inserted before; a tabbed pane takes none.
    void InsertWidget(QWidget* widget);
    /// Null in a tabbed pane.
    QVBoxLayout* GetLayout() const { return m_column; }
    /// Null in a column pane.
    ButtonTabWidget* Tabs() const { return m_tabs; }
    bool IsTabbed() const { return m_tabs != nullptr; }

    /// Scrolls the panel's content into view with room around it, and its title in any case.
    void Reveal(OVRollUpControl* panel);

    /// As wide as the column and its scroll bar.
    QSize sizeHint() const override;

signals:
    /// The tab shown, in a tabbed pane.
    void currentChanged(int index);

public slots:
    void currentTabChanged(int index) { emit currentChanged(index); }

private:
    void BuildColumn(QVBoxLayout& layout);
    void BuildTabs(QVBoxLayout& layout);

    TabWidget* m_scrollArea = nullptr;
    QVBoxLayout* m_column = nullptr;
    ButtonTabWidget* m_tabs = nullptr;
    int m_insertionIndex = 0;
};
