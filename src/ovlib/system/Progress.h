#pragma once

#include "ovlib/system/OVResult.h"

#include <atomic>

/// Receives the fraction done, 0..1. Parallel tasks call one sink from several threads.
class ProgressUpdateSink {
public:
    virtual ~ProgressUpdateSink() = default;

    virtual void SetProgress(double fraction) = 0;

    /// The sink that finally receives the values.
    virtual ProgressUpdateSink* RootSink() { return this; }

    /// Converts a fraction of this sink's range to the scale of `RootSink()`.
    virtual double MapProgress(double fraction) const { return fraction; }
};

/// Maps 0..1 onto a part of another sink's range, to hand a step its share of the progress.
class ProgressRange final : public ProgressUpdateSink {
public:
    /// A range that reports nowhere.
    ProgressRange() = default;

    /// The part `from`..`to` of `sink`, which may be null and is not owned. A range over a range reports straight to
    /// the root sink, so ranges never stack.
    ProgressRange(ProgressUpdateSink* sink, double from, double to)
        : m_inner(sink ? sink->RootSink() : nullptr), m_from(sink ? sink->MapProgress(from) : from),
          m_to(sink ? sink->MapProgress(to) : to)
    {}

    /// The part `from`..`to` of this range.
    ProgressRange SubRange(double from, double to) const { return {m_inner, MapProgress(from), MapProgress(to)}; }

    void SetProgress(double fraction) override
    {
        if (m_inner)
            m_inner->SetProgress(MapProgress(fraction));
    }

    ProgressUpdateSink* RootSink() override { return m_inner; }
    double MapProgress(double fraction) const override { return m_from + (m_to - m_from) * fraction; }

private:
    ProgressUpdateSink* m_inner = nullptr;
    double m_from = 0;
    double m_to = 1;
};

/// Answers whether work should stop. Parallel tasks ask one tester from several threads.
class AbortTester {
public:
    virtual ~AbortTester() = default;

    virtual bool IsAborted() const = 0;

    /// Throws `RenderAbortException` when the work should stop.
    void ThrowIfAborted() const
    {
        if (IsAborted())
            throw RenderAbortException();
    }
};

/// For work that cannot be cancelled.
class DummyAbortTester final : public AbortTester {
public:
    bool IsAborted() const override { return false; }
};

/// The one object through which a job's owner cancels it and hears of its progress. As it stands it ignores progress.
class ProgressAbortDelegate : public AbortTester, public ProgressUpdateSink {
public:
    /// Asks the job to stop; callable from any thread.
    void Abort() { m_aborted = true; }

    bool IsAborted() const override { return m_aborted; }
    void SetProgress(double /*fraction*/) override {}

private:
    std::atomic<bool> m_aborted = false;
};
