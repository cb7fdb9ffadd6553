/*
 * Gives each started task a thread of its own and finds tasks by name or group. RegisterTask
 * records a task, StartTask binds it to a thread from the idle stock and queues a run, and later
 * starts use the same thread again. A thread does not return to the stock: it is retired when its
 * task is removed or destroyed. The methods call one another with m_mutex held, so that mutex has
 * to be recursive.
 */
#include "FrameworkLib/tasks/OVThreadPool.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// GrowPool adds this many threads at a time.
constexpr size_t kStockSize = 16;
constexpr std::chrono::seconds kTrimInterval{60};
constexpr unsigned long kIdlePollMilliseconds = 100;

/// Priorities by task or group name.
struct PriorityProfile {
    std::map<QString, TaskPriority> priorities;
    TaskPriority defaultPriority = TaskPriority::Normal;

    TaskPriority PriorityOf(const QString& name) const
    {
        const auto found = priorities.find(name);
        return found != priorities.end() ? found->second : defaultPriority;
    }
};

const std::map<QString, PriorityProfile>& Profiles()
{
    static const std::map<QString, PriorityProfile> profiles{
        {"DB_MAIN", {{{"DB_MAIN", TaskPriority::Normal}}, TaskPriority::Low}}};
    return profiles;
}

/// Destroying a running thread would end the process.
void DeleteWhenFinished(QThread* thread)
{
    // This is the deleter of the shared pointers made in GrowPool, so whoever lets go of a thread
    // last need not know whether it still runs.
    if (thread->isRunning())
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    else
        delete thread;
}

} // namespace

OVThreadPool& OVThreadPool::Instance()
{
    static OVThreadPool pool;

    // Without an application object the threads take no more runs, and whoever waited for one would wait in vain.
    [[maybe_unused]] static const bool stopsWithApplication = (qAddPostRoutine([] { pool.Shutdown(); }), true);
    return pool;
}

OVThreadPool::OVThreadPool()
{
    GrowPool();

    // A QTimer needs the event dispatcher of its thread; a pool made where there is none goes
    // without the timer.
    if (thread()->eventDispatcher()) {
        auto* trimTimer = new QTimer(this);
        connect(trimTimer, &QTimer::timeout, this, &OVThreadPool::TrimStock);
        trimTimer->start(kTrimInterval);
    }
}

OVThreadPool::~OVThreadPool()
{
    Shutdown();
    const std::lock_guard lock(m_mutex);
    // Tasks may outlive the pool; with the pointer cleared, their destructors no longer call
    // Forget on it.
    for (OVThread* task : m_knownTasks)
        task->m_pool = nullptr;
}

void OVThreadPool::RegisterTask(const QString& name, OVThread* task, const QString& group, bool startNow)
{
    task->SetName(name);
    task->SetGroup(group);

    const std::lock_guard lock(m_mutex);
    task->m_pool = this;
    // This set still holds the task after RemoveTask, or after another task has taken its name, so
    // Shutdown and the destructor reach it until Forget.
    m_knownTasks.insert(task);
    m_tasks[name] = task;
    if (!group.isEmpty())
        m_groups[group].append(name);
    if (startNow)
        StartTask(name);
}

QString OVThreadPool::TaskName(const OVThread* task) const
{
    const std::lock_guard lock(m_mutex);
    // A task registered under several names gives the first in the map's order.
    const auto found = std::ranges::find_if(m_tasks, [task](const auto& entry) { return entry.second == task; });
    return found != m_tasks.end() ? found->first : QString();
}

void OVThreadPool::StartTask(const QString& name)
{
    const std::lock_guard lock(m_mutex);
    OVThread* task = Find(name);
    if (!task || m_shutDown)
        return;

    if (m_idleThreads.empty())
        GrowPool();

    if (!HasPoolThread(task)) {
        if (task->thread() != QThread::currentThread()) {
            // Only the thread an object lives on may hand it to another.
            QMetaObject::invokeMethod(
                task, [this, name] { StartTask(name); }, Qt::QueuedConnection);
            // The posted call looks the name up again on the task's thread, so a task unregistered
            // in the meantime is not started.
            return;
        }
        task->BindTo(m_idleThreads.front());
        m_idleThreads.erase(m_idleThreads.begin());
    }

    const auto poolThread = task->BoundThread();
    if (!poolThread->isRunning()) {
        poolThread->setObjectName(name);
        poolThread->start();
    }
    // Applies the stored priority now that the thread runs; a SetPriority made before the start
    // could only store it.
    task->SetPriority(task->Priority());
    task->QueueRun();
}

void OVThreadPool::StartTaskObject(OVThread* task)
{
    StartTask(TaskName(task));
}

void OVThreadPool::RequestStop(const QString& name, bool isGroup)
{
    const std::lock_guard lock(m_mutex);
    for (const QString& member : Members(name, isGroup)) {
        if (OVThread* task = Find(member))
            task->RequestStop();
    }
}

void OVThreadPool::StopAll()
{
    const std::lock_guard lock(m_mutex);
    for (const auto& [name, task] : m_tasks)
        task->RequestStop();
}

bool OVThreadPool::Shutdown(std::chrono::milliseconds limit)
{
    // The threads are collected under the lock but waited for without it, since a task that is
    // finishing may itself call the pool. The shared pointers keep the thread objects alive
    // meanwhile.
    ThreadList threads;
    {
        const std::lock_guard lock(m_mutex);
        m_shutDown = true;
        for (OVThread* task : m_knownTasks) {
            task->RequestStop();
            if (auto bound = task->BoundThread()) {
                bound->quit();
                threads.push_back(std::move(bound));
            }
        }
    }

    // One deadline serves all threads together: with a limit of 10 s, if the first takes 4 s, 6 s
    // remain for the rest. Counting, unlike a search, goes on to the other threads after one has
    // timed out.
    const QDeadlineTimer deadline(limit);
    return std::ranges::count_if(threads, [&](const auto& each) { return !each->wait(deadline); }) == 0;
}

void OVThreadPool::SetTaskPriority(const QString& name, TaskPriority priority)
{
    const std::lock_guard lock(m_mutex);
    if (OVThread* task = Find(name))
        task->SetPriority(priority);
}

void OVThreadPool::SetTaskObjectPriority(OVThread* task, TaskPriority priority)
{
    SetTaskPriority(TaskName(task), priority);
}

void OVThreadPool::ApplyProfile(const QString& profileName)
{
    const auto profile = Profiles().find(profileName);
    // An unknown profile name leaves all priorities as they are.
    if (profile == Profiles().end())
        return;

    const std::lock_guard lock(m_mutex);
    for (const auto& [name, task] : m_tasks)
        task->SetPriority(profile->second.PriorityOf(name));
    // Groups come second, so for a task in a group the group's name decides. Under "DB_MAIN", a
    // member of the group "Scanner", which the profile does not list, gets the default, Low.
    for (const auto& [group, members] : m_groups) {
        for (const QString& member : members)
            SetTaskPriority(member, profile->second.PriorityOf(group));
    }
}

void OVThreadPool::RemoveTask(const QString& name, bool isGroup)
{
    const std::lock_guard lock(m_mutex);
    // Members returns a copy, which the loop needs because Unregister changes the group's own
    // list.
    for (const QString& member : Members(name, isGroup)) {
        if (const OVThread* task = Find(member)) {
            RetireThreadOf(task);
            Unregister(member);
        }
    }
}

void OVThreadPool::RemoveTaskObject(OVThread* task)
{
    RemoveTask(TaskName(task), false);
}

void OVThreadPool::WaitForAllIdle() const
{
    const auto allIdle = [this] {
        const std::lock_guard lock(m_mutex);
        // A thread bound to a task counts as busy even between runs, until RetireThreadOf takes it
        // off m_allThreads. The wait therefore lasts until the tasks that got a thread have been
        // removed or destroyed.
        return m_idleThreads.size() == m_allThreads.size();
    };
    while (!allIdle())
        QThread::msleep(kIdlePollMilliseconds);
}

void OVThreadPool::GrowPool()
{
    const std::lock_guard lock(m_mutex);
    for (size_t i = 0; i < kStockSize; ++i) {
        const std::shared_ptr<QThread> added(new QThread, DeleteWhenFinished);
        added->setObjectName(QStringLiteral("OVTP%0").arg(m_allThreads.size()));
        // StartTask may call this from another thread. BindTo takes the thread that the QThread
        // object lives on as the task's home, so it must be the pool's own and not the caller's.
        added->moveToThread(thread());
        m_allThreads.push_back(added);
        m_idleThreads.push_back(added);
    }
}

void OVThreadPool::TrimStock()
{
    const std::lock_guard lock(m_mutex);
    while (m_idleThreads.size() > kStockSize) {
        std::erase(m_allThreads, m_idleThreads.front());
        m_idleThreads.erase(m_idleThreads.begin());
    }
}

QStringList OVThreadPool::ThreadNames() const
{
    const std::lock_guard lock(m_mutex);
    QStringList names;
    for (const auto& each : m_allThreads)
        names.append(each->objectName());
    return names;
}

void OVThreadPool::Forget(OVThread* task)
{
    const std::lock_guard lock(m_mutex);
    RetireThreadOf(task);
    // Iterates over a copy, since Unregister erases from m_tasks. Comparing the objects spares a
    // name that another task has taken over.
    for (const auto& [name, registered] : std::map(m_tasks)) {
        if (registered == task)
            Unregister(name);
    }
    m_knownTasks.erase(task);
}

OVThread* OVThreadPool::Find(const QString& name) const
{
    const auto found = m_tasks.find(name);
    return found != m_tasks.end() ? found->second : nullptr;
}

QStringList OVThreadPool::Members(const QString& name, bool isGroup) const
{
    if (!isGroup)
        return {name};
    const auto found = m_groups.find(name);
    return found != m_groups.end() ? found->second : QStringList();
}

bool OVThreadPool::HasPoolThread(const OVThread* task) const
{
    // False for a task that was never bound and for one whose thread was retired, so StartTask
    // gives either a new thread.
    return std::ranges::find(m_allThreads, task->BoundThread()) != m_allThreads.end();
}

void OVThreadPool::Unregister(const QString& name)
{
    for (auto& [group, members] : m_groups)
        members.removeAll(name);
    std::erase_if(m_groups, [](const auto& group) { return group.second.isEmpty(); });
    m_tasks.erase(name);
}

void OVThreadPool::RetireThreadOf(const OVThread* task)
{
    if (const auto bound = task->BoundThread()) {
        // A run in progress is not cut short: the event loop ends after process() returns. The
        // task keeps its own pointer to the thread, which its destructor uses to wait.
        bound->quit();
        std::erase(m_allThreads, bound);
    }
}
