#pragma once

#include <QComboBox>
#include <QDeadlineTimer>

class QMenu;

/// Looks like a combo box with one entry, but opens a menu in place of a list. Up and Down step through the menu's
/// entries without opening it.
class PresetComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit PresetComboBox(QMenu* menu);

    /// Where the next step by key starts; null for nowhere.
    void SetCurrentEntry(QAction* entry) { m_currentEntry = entry; }

    void showPopup() override;

signals:
    void menuExpanded();
    /// Comes before a chosen entry is triggered.
    void menuCollapsed();
    void movetoItem(QAction* entry);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnMenuHidden();

    QMenu* m_menu;
    QAction* m_currentEntry = nullptr;
    bool m_expanded = false;
    QDeadlineTimer m_reopenAfter{0};
};

/// The entries of a menu and of its submenus, in their order, without separators.
QList<QAction*> FlatMenuEntries(const QMenu& menu);
