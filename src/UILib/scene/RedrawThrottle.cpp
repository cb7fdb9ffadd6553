/*
 * Callers' requests and the timer's ticks go through one function, which starts a period, waits,
 * or redraws.
 */
#include "UILib/scene/RedrawThrottle.h"

#include <QElapsedTimer>

namespace {

constexpr int kTickMs = 10;
constexpr qint64 kPeriodMs = 11;

qint64 SteadyMilliseconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

RedrawThrottle::RedrawThrottle(std::function<void()> redraw, Clock clock)
    : m_redraw(std::move(redraw)), m_clock(clock ? std::move(clock) : Clock(SteadyMilliseconds))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Request(); });
}

void RedrawThrottle::Request()
{
    if (m_periodStart < 0 || !m_timer.isActive()) {
        m_periodStart = m_clock();
        if (!m_timer.isActive())
            m_timer.start(kTickMs);
        return;
    }
    // With a request at 0 ms, the tick at 10 ms is too early, and the one at 20 ms redraws, unless
    // a request at 12 ms does so before it.
    if (m_clock() - m_periodStart < kPeriodMs)
        return;
    // The period ends before the callback runs, so a request made during the redraw starts a new
    // one.
    m_timer.stop();
    m_periodStart = -1;
    m_redraw();
}
