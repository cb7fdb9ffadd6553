#pragma once

#include <cmath>
#include <cstdint>

/// A 16.16 fixed-point number.
struct fixdec {
    static constexpr std::int32_t kOne = 65536;

    std::int32_t raw = 0; ///< The value times `kOne`.

    friend constexpr fixdec operator+(fixdec a, fixdec b) { return {a.raw + b.raw}; }
    friend constexpr fixdec operator-(fixdec a, fixdec b) { return {a.raw - b.raw}; }
    friend constexpr fixdec operator*(fixdec a, fixdec b)
    {
        return {static_cast<std::int32_t>(std::int64_t{a.raw} * b.raw / kOne)};
    }
    friend constexpr bool operator==(fixdec, fixdec) = default;
};

/// A point, size, offset or direction in the plane.
template <typename T>
struct Vector2 {
    T x{};
    T y{};

    constexpr Vector2() = default;
    constexpr Vector2(T xValue, T yValue) : x(xValue), y(yValue) {}

    /// Converts each component with a plain cast.
    template <typename U>
    constexpr explicit Vector2(const Vector2<U>& other) : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {}

    constexpr T Dot(const Vector2& other) const { return x * other.x + y * other.y; }
    constexpr T Cross(const Vector2& other) const { return x * other.y - y * other.x; }
    constexpr T LengthSquared() const { return Dot(*this); }

    /// Computed in double precision whatever the component type.
    T Length() const { return static_cast<T>(std::sqrt(Vector2<double>(*this).LengthSquared())); }

    /// Turned about the origin, from the x axis towards the y axis; the angle is in radians.
    Vector2 Rotated(T angle) const
    {
        const T cosine = std::cos(angle);
        const T sine = std::sin(angle);
        return {cosine * x - sine * y, sine * x + cosine * y};
    }

    constexpr Vector2& operator+=(const Vector2& other) { return *this = *this + other; }
    constexpr Vector2& operator-=(const Vector2& other) { return *this = *this - other; }
    constexpr Vector2& operator*=(T factor) { return *this = *this * factor; }

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
    friend constexpr Vector2 operator*(const Vector2& v, T factor) { return {v.x * factor, v.y * factor}; }
    friend constexpr Vector2 operator*(T factor, const Vector2& v) { return v * factor; }
    friend constexpr Vector2 operator/(const Vector2& v, T divisor) { return {v.x / divisor, v.y / divisor}; }
    friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};
