#include "FrameworkLib/metadata/MetaDataResponderThread.h"

#include "FrameworkLib/imageio/MetaDataAccessMutex.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/tasks/OVThreadPool.h"

namespace {

constexpr unsigned long kIdleMilliseconds = 1000;
constexpr unsigned long kPausedMilliseconds = 100;
constexpr unsigned long kStoppingMilliseconds = 125;

/// The cause, when the write fails for one. A notice that changes nothing in the sidecar, such as one of a look
/// that was only tried, leaves it as it is.
QString WriteItemMetadata(MediaItem& item)
{
    QString cause;
    MetaDataIO::WriteMetadata(item, &cause, MetaDataIO::SidecarWrite::OnChange);
    return cause;
}

} // namespace

MetaDataResponderThread::MetaDataResponderThread(std::shared_ptr<MetaDataAccessMutex> mutex, ItemDispatcher& notices,
                                                 OVThreadPool& tasks)
    : m_mutex(std::move(mutex)), m_notices(notices)
{
    m_notices.AddResponder(m_responder);
    tasks.RegisterTask("MetaData ItemResponder write thread", this, {}, true);
}

MetaDataResponderThread::~MetaDataResponderThread()
{
    // The flush also waits for a delivery that is under way; what arrives while the task ends is written here.
    m_notices.Flush();
    StopAndWait();
    WritePending();
    m_notices.RemoveResponder(m_responder);
}

void MetaDataResponderThread::process()
{
    // After a stop request one more full pass writes what is pending; the one after it ends the task.
    for (int passes = 2;;) {
        if (IsStopRequested())
            --passes;
        if (IsPaused()) {
            Sleep(kPausedMilliseconds);
        } else {
            while (m_responder->HasNewItems()) {
                for (const ItemChange& change : m_responder->TakeItems())
                    HandleNotice(change);
                if (IsStopRequested())
                    Sleep(kStoppingMilliseconds);
            }
            if (passes != 0 && !IsStopRequested())
                Sleep(kIdleMilliseconds);
        }
        if (passes <= 0)
            return;
    }
}

void MetaDataResponderThread::HandleNotice(const ItemChange& change)
{
    // Every notice is written, an item's second one in a batch as well: each write is whole, and the last one wins.
    MediaItem& item = *change.item;
    if (item.Type() != ItemType::Image || !dynamic_cast<ImageMediaItem*>(&item))
        return;
    if (const QString cause = WriteItemMetadata(item); !cause.isEmpty())
        emit writeFailed(item.Path(), cause);
}

void MetaDataResponderThread::WritePending()
{
    for (const ItemChange& change : m_responder->TakeItems())
        HandleNotice(change);
}
