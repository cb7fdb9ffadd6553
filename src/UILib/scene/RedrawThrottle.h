#pragma once

#include <QTimer>

#include <functional>

/// Gathers a burst of redraw requests into one redraw. The first request starts a period and a timer that ticks every
/// 10 ms; the redraw goes out at the first tick, or the first request, at which more than 10 ms of the period have
/// passed, however many requests came in between.
class RedrawThrottle {
public:
    /// Milliseconds on any steady scale.
    using Clock = std::function<qint64()>;

    explicit RedrawThrottle(std::function<void()> redraw, Clock clock = {});

    /// A request, or a tick of the timer.
    void Request();

    /// Whether a period runs, with its redraw still to come. Only tests call it.
    bool IsWaiting() const { return m_timer.isActive(); }

private:
    std::function<void()> m_redraw;
    Clock m_clock;
    QTimer m_timer;
    qint64 m_periodStart = -1; ///< -1 when no period runs.
};
