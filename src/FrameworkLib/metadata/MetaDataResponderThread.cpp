#include "FrameworkLib/metadata/MetaDataResponderThread.h"

#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/MetaDataIO.h"
#include "FrameworkLib/tasks/OVThreadPool.h"

#include <QFileInfo>

#include <set>

namespace {

/// Lets the edits of one gesture gather.
constexpr int kDelayMilliseconds = 300;

} // namespace

MetaDataResponderThread::MetaDataResponderThread()
{
    OVThreadPool::Instance().RegisterTask("MetaData ItemResponder write thread", this, {}, true);
    connect(
        &m_responder, &ItemResponder::NewItems, &m_responder,
        [this] { OVThreadPool::Instance().StartTaskObject(this); }, Qt::DirectConnection);
}

MetaDataResponderThread::~MetaDataResponderThread()
{
    // The flush also waits for a delivery that is under way.
    m_responder.disconnect();
    ItemDispatcher::Instance()->Flush();
    StopAndWait();
    WritePending();
}

void MetaDataResponderThread::process()
{
    while (m_responder.HasNewItems() && !IsStopRequested()) {
        Sleep(kDelayMilliseconds);
        if (!IsPaused())
            WritePending();
    }
}

void MetaDataResponderThread::WritePending()
{
    std::set<MediaItemPtr> written;
    for (const ItemChange& change : m_responder.TakeItems()) {
        MediaItem& item = *change.item;
        const bool canHaveSidecar =
            !item.IsCollection() && item.GetLoadState() <= LoadState::Loaded && QFileInfo::exists(item.Path());
        if (canHaveSidecar && written.insert(change.item).second && !MetaDataIO::WriteMetadata(item))
            emit writeFailed(item.Path());
    }
}
