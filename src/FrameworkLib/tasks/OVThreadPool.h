#pragma once

#include "FrameworkLib/tasks/OVThread.h"

#include <QStringList>

#include <map>
#include <set>
#include <vector>

/// Runs the application's named background tasks, each on one thread that stays its own.
///
/// The pool does not own its tasks. Every operation may be called from any thread; one that names an unknown task,
/// group or profile does nothing. Render stages do not run here but on Qt's global thread pool.
class OVThreadPool : public QObject {
    Q_OBJECT

public:
    static OVThreadPool& Instance();

    OVThreadPool();
    ~OVThreadPool() override;

    /// Records `task` under `name`, displacing any task of that name.
    void RegisterTask(const QString& name, OVThread* task, const QString& group = {}, bool startNow = false);
    /// The name `task` is registered under; empty when it is not registered.
    QString TaskName(const OVThread* task) const;

    /// Queues one run of the task on its thread, behind any run in progress.
    void StartTask(const QString& name);
    void StartTaskObject(OVThread* task);

    /// Raises the stop flag of a task or of all tasks of a group, without waiting.
    void RequestStop(const QString& name, bool isGroup);
    /// Raises the stop flag of every task, without waiting.
    void StopAll();
    /// Stops every task and ends its thread; later starts are ignored. To be called before `main` returns, while
    /// what the tasks use still exists. False when a thread outlasted `limit`.
    bool Shutdown(std::chrono::milliseconds limit = std::chrono::seconds(5));

    void SetTaskPriority(const QString& name, TaskPriority priority);
    void SetTaskObjectPriority(OVThread* task, TaskPriority priority);
    /// Gives every task the priority that the profile holds for its group or name, or the profile's default.
    void ApplyProfile(const QString& profileName);

    /// Unregisters a task or all tasks of a group; their threads end after the run in progress.
    void RemoveTask(const QString& name, bool isGroup);
    void RemoveTaskObject(OVThread* task);

    /// Blocks until no thread is given to a task.
    void WaitForAllIdle() const;

    /// Adds 16 threads to the stock.
    void GrowPool();
    /// Retires the stock beyond 16 threads. Runs once a minute.
    void TrimStock();
    /// The names of all threads: "OVTP" and a number while in stock, later that of their task. Only tests call it.
    QStringList ThreadNames() const;

private:
    friend class OVThread;
    using ThreadList = std::vector<std::shared_ptr<QThread>>;

    void Forget(OVThread* task);
    OVThread* Find(const QString& name) const;
    QStringList Members(const QString& name, bool isGroup) const;
    bool HasPoolThread(const OVThread* task) const;
    void Unregister(const QString& name);
    void RetireThreadOf(const OVThread* task);

    mutable std::recursive_mutex m_mutex;
    std::map<QString, OVThread*> m_tasks;
    std::map<QString, QStringList> m_groups;
    std::set<OVThread*> m_knownTasks; ///< Also those that were displaced or removed, as long as they live.
    ThreadList m_allThreads;
    ThreadList m_idleThreads;
    bool m_shutDown = false;
};
