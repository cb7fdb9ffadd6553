#pragma once

#include "FrameworkLib/library/ItemResponder.h"
#include "FrameworkLib/tasks/OVThread.h"

class ItemDispatcher;
class OVThreadPool;
struct MetaDataAccessMutex;

/// For as long as it lives, rewrites in the background the sidecar of every image whose look or metadata changes: it
/// looks for changes once a second, every 100 ms while it is paused, and writes each notice as it comes. Its
/// destruction writes what is still pending.
class MetaDataResponderThread : public OVThread {
    Q_OBJECT

public:
    /// Hears of the changes from `notices` and runs on `tasks`, which both outlive it.
    MetaDataResponderThread(std::shared_ptr<MetaDataAccessMutex> mutex, ItemDispatcher& notices, OVThreadPool& tasks);
    ~MetaDataResponderThread() override;

    void process() override;

signals:
    /// The edits of this photograph could not be saved, for the reason given as a sentence. Emitted on the task's
    /// thread.
    void writeFailed(const QString& imagePath, const QString& cause);

private:
    void HandleNotice(const ItemChange& change);
    void WritePending();

    const std::shared_ptr<ItemResponder> m_responder =
        std::make_shared<ItemResponder>(ChangeMask({ChangeKind::RenderParams, ChangeKind::MetaData}));
    const std::shared_ptr<MetaDataAccessMutex> m_mutex; ///< Held, never taken here.
    ItemDispatcher& m_notices;
};
