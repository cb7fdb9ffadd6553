#pragma once

#include "FrameworkLib/library/ItemResponder.h"
#include "FrameworkLib/tasks/OVThread.h"

#include <list>
#include <map>

/// Takes change notices from any thread and delivers each to the responders once it has not been repeated for 50 ms,
/// so that a burst of edits to one item is heard as one.
class ItemDispatcher : public OVThread {
    Q_OBJECT

public:
    static ItemDispatcher* Instance();
    ~ItemDispatcher() override;

    void Dispatch(ChangeKind kind, const MediaItemPtr& item) { DispatchList(kind, {item}); }
    void DispatchList(ChangeKind kind, const MediaList& items);

    /// Delivers what is pending at once, on the calling thread; for the end of the program.
    void Flush();

    /// Runs while notices are pending.
    void process() override;

private:
    friend class ItemResponder;
    using Clock = std::chrono::steady_clock;

    struct Pending {
        ItemChange change;
        Clock::time_point due;
    };

    ItemDispatcher();

    void AddResponder(ItemResponder* responder);
    void RemoveResponder(ItemResponder* responder);
    void DeliverDueBy(Clock::time_point time);

    std::mutex m_queueMutex;
    std::list<Pending> m_pending; ///< Soonest first.
    std::map<ItemChange, std::list<Pending>::iterator> m_places;
    bool m_active = false;

    std::mutex m_deliveryMutex;
    QList<ItemResponder*> m_responders;
};
