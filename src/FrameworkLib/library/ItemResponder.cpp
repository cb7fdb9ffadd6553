/*
 * Buffers change notices between the dispatcher's thread, which fills the mailbox, and the
 * responder's, which announces and empties it; a delivery alone does not raise the flag.
 */
#include "FrameworkLib/library/ItemResponder.h"

#include <QThread>

#include <mutex>
#include <utility>

QList<ItemChange> ItemResponder::TakeItems()
{
    const std::lock_guard lock(m_lock);
    m_hasNewItems = false;
    return std::exchange(m_mailbox, {});
}

void ItemResponder::ClearItems()
{
    const std::lock_guard lock(m_lock);
    m_hasNewItems = false;
    m_mailbox.clear();
}

void ItemResponder::AddItems(const QList<ItemChange>& batch)
{
    const int mask = m_changeMask;
    const std::lock_guard lock(m_lock);
    for (const ItemChange& change : batch) {
        if ((static_cast<int>(change.kind) & mask) != 0)
            m_mailbox << change;
    }
}

void ItemResponder::SetNewItemFlag()
{
    {
        const std::shared_lock lock(m_lock);
        m_hasNewItems = !m_mailbox.isEmpty();
    }
    // Outside the lock, as a slot run from here may call TakeItems, which locks it exclusively.
    NotifyNewItems();
    QThread::msleep(1); // Lets the threads that fill the library go on before the notices are taken.
}
