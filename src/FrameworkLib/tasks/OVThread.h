#pragma once

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>

class OVThreadPool;

/// The priority of a task's thread. All but `Paused` are the numbers of `QThread::Priority`.
enum class TaskPriority {
    Idle = 0,
    Lowest = 1,
    Low = 2,
    Normal = 3,
    High = 4,
    Highest = 5,
    TimeCritical = 6,
    Inherit = 7,
    Paused = 8 ///< Raises the paused flag and lets the thread run at idle priority.
};

/// A background task that `OVThreadPool` runs on a thread of its own.
///
/// Stopping and pausing are cooperative: a long-lived `process()` loops until `IsStopRequested()`. The owner calls
/// `StopAndWait()` before the subclass is destroyed; destruction then unregisters the task and ends its thread.
class OVThread : public QObject {
    Q_OBJECT

public:
    OVThread() = default;
    ~OVThread() override;

    QString Name() const;
    QString Group() const;
    void SetName(const QString& name);
    void SetGroup(const QString& group);

    TaskPriority Priority() const { return m_priority; }
    /// Stores the priority and applies it to the task's pool thread, if it has one yet.
    void SetPriority(TaskPriority priority);

    /// True while `process()` runs.
    bool IsRunning() const { return m_running; }

    bool IsPaused() const { return m_paused; }
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    bool IsStopRequested() const { return m_stopRequested; }
    void RequestStop();
    void ClearStopRequest() { m_stopRequested = false; }

    /// Requests a stop and waits until no run is in progress or queued. False when the time ran out first.
    bool StopAndWait(std::chrono::milliseconds limit = std::chrono::seconds(60));

    /// Sleeps the calling thread; a stop request ends the sleep early.
    void Sleep(unsigned long milliseconds);

    /// Guards the name and the group. Subclasses may guard their own members with it.
    std::shared_mutex* StateLock() const { return &m_stateLock; }

public slots:
    /// The task's body, called on its pool thread once for every start.
    virtual void process() = 0;

private:
    friend class OVThreadPool;

    /// Moves the task onto `thread`. Must be called on the thread the task lives on.
    void BindTo(std::shared_ptr<QThread> thread);
    std::shared_ptr<QThread> BoundThread() const;
    void QueueRun();
    void RunOnce();
    void LeaveFinishedThread(QThread* home);

    mutable std::shared_mutex m_stateLock;
    QString m_name;
    QString m_group;

    std::atomic<TaskPriority> m_priority{TaskPriority::Normal};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stopRequested{false};
    std::atomic<OVThreadPool*> m_pool{nullptr};

    mutable std::mutex m_mutex; ///< Guards the two members below.
    int m_unfinishedRuns = 0;
    std::shared_ptr<QThread> m_thread;
    std::condition_variable m_changed;
};
