#pragma once

#include <QScrollBar>

/// Collects the small steps of touch pads and free-running wheels until they amount to something.
class WheelAccumulator {
public:
    /// The sum so far, and a fresh start, once it reaches `threshold` either way; else 0.
    int Add(int delta, int threshold)
    {
        m_sum += delta;
        return qAbs(m_sum) >= threshold ? std::exchange(m_sum, 0) : 0;
    }

    /// Scrolls at once, except at an end of the range, which takes a deliberate turn to leave.
    void Scroll(QScrollBar& bar, int delta)
    {
        constexpr int kThresholdAtEnds = 21;
        const bool atEnd = bar.value() == bar.minimum() || bar.value() == bar.maximum();
        bar.setValue(bar.value() - Add(delta, atEnd ? kThresholdAtEnds : 0));
    }

private:
    int m_sum = 0;
};
