#pragma once

#include <chrono>
#include <optional>

/// Measures time on the monotonic clock. It starts out stopped, at 0.
class Stopwatch {
public:
    /// Runs from 0.
    void Restart()
    {
        m_total = {};
        m_start = Clock::now();
    }

    void Stop()
    {
        m_total = Elapsed();
        m_start.reset();
    }

    /// Goes back to 0, running or not as before.
    void Reset()
    {
        m_total = {};
        if (m_start)
            m_start = Clock::now();
    }

    unsigned ElapsedMilliseconds() const { return static_cast<unsigned>(Elapsed() / std::chrono::milliseconds(1)); }

private:
    using Clock = std::chrono::steady_clock;

    Clock::duration Elapsed() const { return m_start ? m_total + (Clock::now() - *m_start) : m_total; }

    std::optional<Clock::time_point> m_start;
    Clock::duration m_total{};
};
