/*
 * Gathers change notices in a queue ordered by due time and hands them to the responders in
 * batches. `DispatchList` queues and starts the task when it is idle; `process` delivers what is
 * due, sleeps until the next notice and ends when the queue is empty. A map finds the queued place
 * of each notice, and must change together with the queue.
 */
#include "FrameworkLib/library/ItemDispatcher.h"

#include "FrameworkLib/tasks/OVThreadPool.h"

#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr auto kQuietPeriod = 50ms;

} // namespace

ItemDispatcher* ItemDispatcher::Instance()
{
    static ItemDispatcher dispatcher(OVThreadPool::Instance());
    return &dispatcher;
}

ItemDispatcher::ItemDispatcher(OVThreadPool& tasks) : m_tasks(tasks)
{
    // Starting binds the task to its thread, which only the thread that made it can do.
    m_tasks.RegisterTask("ITEM_DISPATCHER", this, {}, true);
}

ItemDispatcher::~ItemDispatcher()
{
    StopAndWait();
}

void ItemDispatcher::DispatchList(ChangeKind kind, const MediaList& items)
{
    std::unique_lock lock(m_queueMutex);
    for (const MediaItemPtr& item : items) {
        // A repeated notice moves to the end with a new time: sent at 0 and 30 ms, it is due at
        // 80. As the period is the same for all, appending keeps the queue sorted.
        const auto [place, isNew] = m_places.try_emplace({kind, item});
        if (!isNew)
            m_pending.erase(place->second);
        place->second = m_pending.insert(m_pending.end(), {place->first, Clock::now() + kQuietPeriod});
    }
    // Set under the lock, so that only one of several callers starts the task.
    const bool wasActive = std::exchange(m_active, true);
    lock.unlock();

    if (!wasActive)
        m_tasks.StartTaskObject(this);
}

void ItemDispatcher::Flush()
{
    DeliverDueBy(Clock::time_point::max());
}

void ItemDispatcher::process()
{
    while (!IsStopRequested()) {
        if (!IsPaused())
            DeliverDueBy(Clock::now());

        std::unique_lock lock(m_queueMutex);
        // Decided under the queue's lock: a new notice is either seen here or finds the flag false
        // and starts the task again.
        m_active = !m_pending.empty();
        if (!m_active)
            return;
        // Rounded up, so as not to wake just before the notice is due.
        const auto wait =
            IsPaused() ? 100ms : std::chrono::ceil<std::chrono::milliseconds>(m_pending.front().due - Clock::now());
        lock.unlock();
        // An overdue notice gives a wait of zero or less, hence the minimum.
        Sleep(std::max(wait, 1ms).count());
    }
}

void ItemDispatcher::AddResponder(std::shared_ptr<ItemResponder> responder)
{
    const std::lock_guard lock(m_responderMutex);
    connect(this, &ItemDispatcher::SetNewItemFlag, responder.get(), &ItemResponder::SetNewItemFlag);
    m_responders.push_back(std::move(responder));
}

void ItemDispatcher::RemoveResponder(const std::shared_ptr<ItemResponder>& /*responder*/) {}

void ItemDispatcher::DeliverDueBy(Clock::time_point time)
{
    // Keeps `Flush` and the task from delivering at the same time. It is held while responders
    // run, so they must not call `Flush` from `AddItems`.
    const std::lock_guard delivering(m_deliveryMutex);

    QList<ItemChange> batch;
    std::unique_lock lock(m_queueMutex);
    for (; !m_pending.empty() && m_pending.front().due <= time; m_pending.pop_front()) {
        batch << m_pending.front().change;
        m_places.erase(batch.last());
    }
    lock.unlock();
    if (batch.isEmpty())
        return;

    // Delivering from a copy leaves the list unlocked, so a responder can add another meanwhile;
    // that one is first served with the next batch.
    std::unique_lock listLock(m_responderMutex);
    const std::vector<std::shared_ptr<ItemResponder>> responders = m_responders;
    listLock.unlock();
    for (const std::shared_ptr<ItemResponder>& responder : responders) {
        // The copy above and the list hold it: nobody else can ever take what it would be given.
        if (responder.use_count() > 2)
            responder->AddItems(batch);
    }
    emit SetNewItemFlag();
}
