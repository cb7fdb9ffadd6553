/*
 * Carries a task through its life on one pool thread. QueueRun counts a start and posts RunOnce to
 * that thread's event loop, so the starts of one task run one after another. The count falls when
 * a run ends, or to zero when the thread finishes, and that is what StopAndWait waits for.
 */
#include "FrameworkLib/tasks/OVThread.h"

#include "FrameworkLib/tasks/OVThreadPool.h"
#include "ovlib/system/HandOver.h"

#include <QCoreApplication>
#include <QThread>

OVThread::~OVThread()
{
    // Unregistering comes first, so that nobody can start the task by name while its thread is
    // ending.
    if (OVThreadPool* pool = m_pool)
        pool->Forget(this);

    // The thread's event loop may still be delivering to this object.
    if (const auto thread = BoundThread()) {
        thread->quit();
        if (thread.get() != QThread::currentThread()) {
            thread->wait();
            MarkTakeOver(this);
        }
    }
}

QString OVThread::Name() const
{
    const std::shared_lock lock(m_stateLock);
    return m_name;
}

QString OVThread::Group() const
{
    const std::shared_lock lock(m_stateLock);
    return m_group;
}

void OVThread::SetName(const QString& name)
{
    const std::lock_guard lock(m_stateLock);
    m_name = name;
}

void OVThread::SetGroup(const QString& group)
{
    const std::lock_guard lock(m_stateLock);
    m_group = group;
}

void OVThread::SetPriority(TaskPriority priority)
{
    m_priority = priority;
    // Any other priority clears the flag, so this also resumes a task that was paused with
    // Pause().
    m_paused = priority == TaskPriority::Paused;

    const auto thread = BoundThread();
    // QThread can change the priority only of a running thread and does not accept Inherit. The
    // stored value is applied when the pool starts the task.
    if (!thread || !thread->isRunning() || priority == TaskPriority::Inherit)
        return;
    thread->setPriority(priority == TaskPriority::Paused ? QThread::IdlePriority
                                                         : static_cast<QThread::Priority>(priority));
}

void OVThread::RequestStop()
{
    // The flag is atomic, but without the lock a waiter could test it, miss this notification and
    // then sleep for its full time.
    const std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_changed.notify_all();
}

bool OVThread::StopAndWait(std::chrono::milliseconds limit)
{
    // The request outlasts the wait: later runs see it too, until ClearStopRequest.
    RequestStop();
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_unfinishedRuns == 0; });
}

void OVThread::Sleep(unsigned long milliseconds)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return IsStopRequested(); });
}

void OVThread::BindTo(std::shared_ptr<QThread> poolThread)
{
    // The direct connection runs the handler on the finishing thread, the one that may still move
    // the task away.
    connect(
        poolThread.get(), &QThread::finished, this, [this, home = poolThread->thread()] { LeaveFinishedThread(home); },
        Qt::DirectConnection);
    moveToThread(poolThread.get());

    const std::lock_guard lock(m_mutex);
    m_thread = std::move(poolThread);
}

std::shared_ptr<QThread> OVThread::BoundThread() const
{
    const std::lock_guard lock(m_mutex);
    return m_thread;
}

void OVThread::QueueRun()
{
    const std::lock_guard lock(m_mutex);
    ++m_unfinishedRuns;
    MarkHandOver(this);
    QMetaObject::invokeMethod(this, &OVThread::RunOnce, Qt::QueuedConnection);
}

void OVThread::RunOnce()
{
    MarkTakeOver(this);
    std::unique_lock lock(m_mutex);
    m_paused = false;
    m_running = true;
    // Released during process(), which may call Sleep, and so that RequestStop can get through.
    lock.unlock();

    process();

    lock.lock();
    m_running = false;
    --m_unfinishedRuns;
    m_changed.notify_all();
}

void OVThread::LeaveFinishedThread(QThread* home)
{
    // Starts that were still queued must not follow the task to its home thread.
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    moveToThread(home);

    {
        const std::lock_guard lock(m_mutex);
        // The removed starts will never reach the decrement in RunOnce, so waiters are released
        // here.
        m_unfinishedRuns = 0;
        m_changed.notify_all();
    }
    MarkHandOver(this); // The thread's end, for which the destructor may be waiting.
}
