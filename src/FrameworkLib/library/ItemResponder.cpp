#include "FrameworkLib/library/ItemResponder.h"

#include "FrameworkLib/library/ItemDispatcher.h"

#include <utility>

ItemResponder::ItemResponder(std::initializer_list<ChangeKind> kinds) : m_kinds(kinds)
{
    ItemDispatcher::Instance()->AddResponder(this);
}

ItemResponder::~ItemResponder()
{
    ItemDispatcher::Instance()->RemoveResponder(this);
}

bool ItemResponder::HasNewItems() const
{
    const std::lock_guard lock(m_mutex);
    return !m_mailbox.isEmpty();
}

QList<ItemChange> ItemResponder::TakeItems()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_mailbox, {});
}

void ItemResponder::AddItems(const QList<ItemChange>& batch)
{
    std::unique_lock lock(m_mutex);
    const int countBefore = m_mailbox.size();
    std::ranges::copy_if(batch, std::back_inserter(m_mailbox),
                         [this](auto& change) { return m_kinds.contains(change.kind); });
    const bool grew = m_mailbox.size() > countBefore;
    lock.unlock();
    if (grew)
        emit NewItems();
}
