#include "UILib/presets/panelbox/PresetComboBox.h"

#include <QKeyEvent>
#include <QMenu>

namespace {

/// The click on the box that closes the menu arrives here too, and must not open it again.
constexpr int kReopenDelayMs = 50;

} // namespace

PresetComboBox::PresetComboBox(QMenu* menu) : m_menu(menu)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
    addItem({});
    connect(menu, &QMenu::aboutToHide, this, &PresetComboBox::OnMenuHidden);
}

void PresetComboBox::showPopup()
{
    // Releases the pressed look, which a combo box otherwise keeps until its own list closes.
    QComboBox::hidePopup();
    if (m_menu->isEmpty())
        return;
    if (m_expanded || !m_reopenAfter.hasExpired()) {
        // The click that closed the menu, or one on the open menu's box: it closes, and does not open again.
        m_expanded = false;
        emit menuCollapsed();
        return;
    }

    m_expanded = true;
    emit menuExpanded();
    m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void PresetComboBox::keyPressEvent(QKeyEvent* event)
{
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step == 0 || !m_currentEntry)
        return;

    const QList<QAction*> entries = FlatMenuEntries(*m_menu);
    if (QAction* next = entries.value(entries.indexOf(m_currentEntry) + step))
        emit movetoItem(next);
}

void PresetComboBox::OnMenuHidden()
{
    if (!std::exchange(m_expanded, false))
        return;
    emit menuCollapsed();
    m_reopenAfter.setRemainingTime(kReopenDelayMs, Qt::PreciseTimer);
}

QList<QAction*> FlatMenuEntries(const QMenu& menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu.actions()) {
        if (action->menu())
            entries << FlatMenuEntries(*action->menu());
        else if (!action->isSeparator())
            entries << action;
    }
    return entries;
}
