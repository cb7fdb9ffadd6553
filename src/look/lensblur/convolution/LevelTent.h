#pragma once

#include "look/lensblur/convolution/KernelBank.h"

/// A ramp from `low` to `high`: 0 below, 1 from `high` on.
inline float Ramp(float value, float low, float high)
{
    if (value < low)
        return 0;
    return value >= high ? 1 : (value - low) / (high - low);
}

/// The share of one level in each pixel: a tent that rises from the level below and falls to the level above. The
/// first level takes every focus below it in full, the last every focus above it.
class LevelTent {
public:
    LevelTent(const KernelBank& bank, int level)
        : m_rise(level == 0 ? Vector2<float>(-1, 0) : Vector2<float>(bank.Level(level - 1), bank.Level(level))),
          m_fall(level + 1 < bank.LevelCount() ? Vector2<float>(bank.Level(level), bank.Level(level + 1))
                                               : Vector2<float>(100, 101))
    {}

    float operator()(float focus) const { return Ramp(focus, m_rise.x, m_rise.y) - Ramp(focus, m_fall.x, m_fall.y); }

    /// The focus from which it rises, and where it reaches 1.
    Vector2<float> Rise() const { return m_rise; }

    /// The focus from which it falls, and where it reaches 0.
    Vector2<float> Fall() const { return m_fall; }

private:
    Vector2<float> m_rise;
    Vector2<float> m_fall;
};
