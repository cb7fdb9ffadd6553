/*
 * Checks how OVThreadPool names, grows and trims its threads, and how tasks are started, stopped,
 * grouped and dropped. ProbeTask records the thread of each run and signals its start through a
 * semaphore, so a test can wait for a live run before it acts. Tasks are mostly declared after the
 * pool and are therefore destroyed first, while the pool still exists.
 */
#include "FrameworkLib/tasks/OVThreadPool.h"

#include <QThread>

#include <gtest/gtest.h>

#include <semaphore>

using namespace std::chrono_literals;

namespace {

/// Notes the thread of every run; a looping one stays in its run until it is stopped.
class ProbeTask : public OVThread {
public:
    explicit ProbeTask(bool loops = false) : m_loops(loops) {}
    // A run uses the members below, so it has to end before they are destroyed.
    ~ProbeTask() override { StopAndWait(); }

    void process() override
    {
        // The thread is noted before the semaphore is released, so whoever has acquired started
        // can read threads[0].
        threads.push_back(QThread::currentThread());
        started.release();
        while (m_loops && !IsStopRequested())
            Sleep(60'000);
    }

    std::vector<QThread*> threads;
    std::counting_semaphore<> started{0};

private:
    bool m_loops;
};

TEST(OVThreadPool, GrowsBySixteenAndTrimsItsStock)
{
    OVThreadPool pool;
    ASSERT_EQ(pool.ThreadNames().size(), 16);
    EXPECT_EQ(pool.ThreadNames().last(), "OVTP15");

    std::array<ProbeTask, 17> tasks;
    for (size_t i = 0; i < tasks.size(); ++i)
        pool.RegisterTask(QString("task%1").arg(i), &tasks[i], {}, true);
    // The 17th task finds the 16 threads taken and makes the pool grow to 32. A thread bears its
    // task's name; a spare one keeps its own.
    ASSERT_EQ(pool.ThreadNames().size(), 32);
    EXPECT_EQ(pool.ThreadNames()[16], "task16");
    EXPECT_EQ(pool.ThreadNames()[17], "OVTP17");

    pool.GrowPool();
    pool.TrimStock();
    // Growing gives 48 threads; trimming keeps the 17 with tasks and 16 spare ones, even though
    // the tasks' runs may be over.
    EXPECT_EQ(pool.ThreadNames().size(), 17 + 16);
}

TEST(OVThreadPool, QueuedStartsAllRunOnOneThreadBeforeTheWaitEnds)
{
    OVThreadPool pool;
    ProbeTask task;
    pool.RegisterTask("twice", &task, {}, true);
    pool.StartTaskObject(&task);

    // A run of this task does not look at the stop request, so both starts, the one at
    // registration and the one queued after it, are carried out.
    ASSERT_TRUE(task.StopAndWait());
    ASSERT_EQ(task.threads.size(), 2u);
    EXPECT_EQ(task.threads[0], task.threads[1]);
    EXPECT_NE(task.threads[0], QThread::currentThread());
}

TEST(OVThreadPool, StopAndWaitGivesUpOnATaskThatIgnoresIt)
{
    struct Stubborn : OVThread {
        void process() override { release.acquire(); }
        std::binary_semaphore release{0};
    } task;
    // A task that was never registered has nothing to wait for, so even a wait of zero succeeds.
    EXPECT_TRUE(task.StopAndWait(0ms));

    OVThreadPool pool;
    pool.RegisterTask("stubborn", &task, {}, true);
    EXPECT_FALSE(task.StopAndWait(20ms));
    task.release.release();
    EXPECT_TRUE(task.StopAndWait());
}

TEST(OVThreadPool, DestroyedAndDisplacedTasksAreOutOfReach)
{
    OVThreadPool pool;
    auto destroyed = std::make_unique<ProbeTask>(true);
    pool.RegisterTask("gone", destroyed.get(), "group", true);
    // The destructor stops the looping run. The calls after it must no longer reach the object,
    // neither through the pool as a whole nor by name.
    destroyed.reset();
    pool.StopAll();
    pool.StartTask("gone");
    EXPECT_FALSE(pool.ThreadNames().contains("gone"));

    ProbeTask first;
    ProbeTask second;
    pool.RegisterTask("name", &first);
    pool.RegisterTask("name", &second);
    EXPECT_EQ(pool.TaskName(&first), "");
    EXPECT_EQ(pool.TaskName(&second), "name");
}

TEST(OVThreadPool, GroupsAreStoppedPrioritisedAndRemovedTogether)
{
    OVThreadPool pool;
    ProbeTask member(true);
    ProbeTask outsider;
    pool.RegisterTask("member", &member, "DB_MAIN", true);
    pool.RegisterTask("outsider", &outsider);
    member.started.acquire();

    pool.SetTaskObjectPriority(&member, TaskPriority::Paused);
    EXPECT_TRUE(member.IsPaused());
    pool.ApplyProfile("DB_MAIN");
    EXPECT_FALSE(member.IsPaused());
    EXPECT_EQ(member.Priority(), TaskPriority::Normal);
    EXPECT_EQ(outsider.Priority(), TaskPriority::Low);

    // With true the name is taken for a group: DB_MAIN is the member's group, not its own name.
    pool.RequestStop("DB_MAIN", true);
    EXPECT_TRUE(member.IsStopRequested());
    EXPECT_FALSE(outsider.IsStopRequested());

    pool.RemoveTask("DB_MAIN", true);
    EXPECT_EQ(pool.TaskName(&member), "");
    pool.WaitForAllIdle();
}

TEST(OVThreadPool, ShutdownEndsEveryThreadAndRefusesNewStarts)
{
    OVThreadPool pool;
    ProbeTask task(true);
    pool.RegisterTask("loop", &task, {}, true);
    task.started.acquire();

    ASSERT_TRUE(pool.Shutdown());
    // The QThread object can still be asked after the shutdown, as its thread has ended but the
    // pool still exists.
    EXPECT_TRUE(task.threads[0]->isFinished());

    pool.StartTask("loop");
    EXPECT_TRUE(task.StopAndWait(0ms));
    EXPECT_EQ(task.threads.size(), 1u);
}

} // namespace
