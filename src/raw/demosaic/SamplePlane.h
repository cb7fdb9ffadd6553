#pragma once

#include <cstddef>
#include <vector>

/// A zero-filled two-dimensional scratch array.
template <typename Value>
class SamplePlane {
public:
    SamplePlane(int height, int width) : m_width(width), m_values(static_cast<std::size_t>(height) * width) {}

    Value& operator()(int y, int x) { return m_values[y * m_width + x]; }
    const Value& operator()(int y, int x) const { return m_values[y * m_width + x]; }

    /// A reader relative to (y, x).
    auto Around(int y, int x) const
    {
        return [centre = &(*this)(y, x), width = m_width](int dy, int dx) { return centre[dy * width + dx]; };
    }

    /// A reader of the line through (y, x) whose step is (dy, dx).
    auto Along(int y, int x, int dy, int dx) const
    {
        return [centre = &(*this)(y, x), step = dy * m_width + dx](int steps) { return centre[steps * step]; };
    }

    /// The sum of the square that reaches `Radius` cells from (y, x).
    template <int Radius>
    int BoxSum(int y, int x) const
    {
        int sum = 0;
        for (int dy = -Radius; dy <= Radius; ++dy) {
            for (int dx = -Radius; dx <= Radius; ++dx)
                sum += (*this)(y + dy, x + dx);
        }
        return sum;
    }

    void Clear() { m_values.assign(m_values.size(), Value{}); }

private:
    std::ptrdiff_t m_width;
    std::vector<Value> m_values;
};
