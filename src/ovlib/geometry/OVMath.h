#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

/// The nearest value that an `int` can hold.
constexpr int SaturateToInt(std::int64_t value)
{
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Truncates towards zero like a cast, but is defined for every input: out of range saturates, NaN gives 0.
template <std::floating_point T>
constexpr int SaturateToInt(T value)
{
    constexpr T kLimit = 2147483648.0;
    if (value >= kLimit)
        return std::numeric_limits<int>::max();
    if (value > -kLimit)
        return static_cast<int>(value);
    return value < 0 ? std::numeric_limits<int>::min() : 0;
}

/// The nearest integer, halves going up; saturates.
template <std::floating_point T>
int RoundToInt(T value)
{
    return SaturateToInt(std::floor(value + T(0.5)));
}

/// Holds a value to 0..1; NaN gives 0.
template <std::floating_point T>
constexpr T ClampToUnit(T value)
{
    return value > 0 ? (value < 1 ? value : T(1)) : T(0);
}

/// `a` modulo a positive `m`, in [0, m).
constexpr int Positive_iMod(int a, int m)
{
    const int remainder = a % m;
    return remainder < 0 ? remainder + m : remainder;
}

/// A self-check of the modulo functions. Their tests check them now, so it does nothing.
void TestModFunctions();

/// `a` modulo `m`, in [0, m).
float Positive_fMod(float a, float m);

/// `a` modulo `m`, in [0, m - 1e-6].
double Positive_Mod(double a, double m);

bool IsPowerOf2(int n);

/// The binary logarithm rounded down or up; -1 for n <= 0.
int Log2Floor(int n);
int Log2Ceil(int n);

/// The power of two at or below, or at or above, `n`; the most negative int for n <= 0.
int NearestPowerOf2Lower(int n);
int NearestPowerOf2Higher(int n);

/// The square root rounded down; 0 for n <= 0 and at most 32768.
int Sqrt_Int32(int n);

/// The size closest to `tile` that divides `size` into a whole number of tiles, at least `minimum` of them.
double FitInTile(double size, double tile, int minimum);

/// Solves a x^2 + b x + c = 0. Returns the number of real roots, or -1 when there is no equation (a = b = 0).
int SolveQuadratic(double a, double b, double c, double& r1, double& r2);

/// Solves a t^3 + b t^2 + c t + d = 0 and returns the number of distinct real roots, which come first. After a single
/// real root, `r1` and `r2` may hold the real and imaginary part of the complex pair. With a = 0, as `SolveQuadratic`.
int SolveCubic(double& r0, double& r1, double& r2, double a, double b, double c, double d);
