#pragma once

#include "FrameworkLib/library/ItemResponder.h"
#include "FrameworkLib/tasks/OVThread.h"

#include <list>
#include <map>
#include <vector>

class OVThreadPool;

/// Takes change notices from any thread and delivers each to the responders once it has not been repeated for 50 ms,
/// so that a burst of edits to one item is heard as one. Each delivery hands the due notices to every responder in one
/// batch, then wakes them all with one `SetNewItemFlag`.
class ItemDispatcher : public OVThread {
    Q_OBJECT

public:
    /// The application's dispatcher, made at the first call; the thread that makes it must keep an event loop.
    static ItemDispatcher* Instance();

    /// Runs on a thread of `tasks`, which binds it to the calling thread.
    explicit ItemDispatcher(OVThreadPool& tasks);
    ~ItemDispatcher() override;

    void Dispatch(ChangeKind kind, const MediaItemPtr& item) { DispatchList(kind, {item}); }
    void DispatchList(ChangeKind kind, const MediaList& items);

    /// Delivers what is pending at once, on the calling thread; for the end of the program.
    void Flush();

    /// Registers the responder for good: it is held, and it hears of notices, until the program ends. One that is
    /// added twice hears of each notice twice.
    void AddResponder(std::shared_ptr<ItemResponder> responder);

    /// Does nothing: a responder stays registered. It no longer hears of notices once nobody else holds it.
    void RemoveResponder(const std::shared_ptr<ItemResponder>& responder);

    /// Runs while notices are pending.
    void process() override;

signals:
    /// After each delivery; reaches every registered responder's slot of that name.
    void SetNewItemFlag();

private:
    using Clock = std::chrono::steady_clock;

    struct Pending {
        ItemChange change;
        Clock::time_point due;
    };

    void DeliverDueBy(Clock::time_point time);

    OVThreadPool& m_tasks;
    std::mutex m_queueMutex;
    std::list<Pending> m_pending; ///< Soonest first.
    std::map<ItemChange, std::list<Pending>::iterator> m_places;
    bool m_active = false;

    std::mutex m_deliveryMutex;
    std::mutex m_responderMutex;
    std::vector<std::shared_ptr<ItemResponder>> m_responders;
};
