/*
 * Provides modulo that never goes negative for a positive divisor, power-of-two helpers and
 * closed-form root finding, as free functions without shared state. SolveCubic hands a vanishing
 * leading coefficient to SolveQuadratic; otherwise it removes the square term, settles a vanishing
 * p or q itself and leaves the rest to SolveDepressedCubic. The logarithms supply the exponents
 * for the power-of-two functions.
 */
#include "ovlib/geometry/OVMath.h"

#include <bit>
#include <numbers>

namespace {

/// Polynomial coefficients below this count as zero.
constexpr double kNegligible = 1e-16;

int PowerOf2(int exponent)
{
    // The mask keeps the shift defined: exponent -1, the logarithm for n <= 0, becomes 31, and
    // that bit alone is the most negative int.
    return static_cast<int>(1u << (exponent & 31));
}

/// Roots of s^3 + p s + q = 0, p and q not 0; `h` = 1 + 13.5 q^2 / p^3 tells the three cases apart.
int SolveDepressedCubic(double& r0, double& r1, double& r2, double p, double q, double h)
{
    constexpr double kDoubleRootTolerance = 2e-13;

    // Three distinct roots: s^3 - 7s + 6 has h = -0.417 and yields 2, 1 and -3. The second test
    // catches a small q that lets h round to 1 while p is negative.
    if (std::abs(h) < 1 - kDoubleRootTolerance || (h > 0 && p < 0)) {
        constexpr double kThirdOfTurn = 2 * std::numbers::pi / 3;
        const double radius = 2 * std::sqrt(-p / 3);
        const double angle = std::acos(std::clamp(3 * q / (p * radius), -1.0, 1.0)) / 3;
        r0 = radius * std::cos(angle);
        r1 = radius * std::cos(angle - kThirdOfTurn);
        r2 = radius * std::cos(angle + kThirdOfTurn);
        return 3;
    }
    // A simple and a double root: s^3 - 3s + 2 has h = -1, so r0 = -2 and r1 = 1.
    if (h < 0 && h >= -1 - kDoubleRootTolerance) {
        r0 = 3 * q / p;
        r1 = -r0 / 2;
        return 2;
    }
    const double radius = 2 * std::sqrt(std::abs(p) / 3);
    const double ratio = 3 * q / (std::abs(p) * radius);
    r0 = p > 0 ? -radius * std::sinh(std::asinh(ratio) / 3)
               : -std::copysign(radius, q) * std::cosh(std::acosh(std::max(1.0, std::abs(ratio))) / 3);
    r1 = -r0 / 2;
    r2 = std::sqrt(std::max(0.0, 0.75 * r0 * r0 + p));
    return 1;
}

} // namespace

void TestModFunctions() {}

float Positive_fMod(float a, float m)
{
    const float remainder = std::fmod(a, m);
    // A tiny negative remainder plus m rounds to m itself, hence the second modulo.
    return std::fmod(remainder < 0 ? remainder + m : remainder, m);
}

double Positive_Mod(double a, double m)
{
    double remainder = std::fmod(a, m);
    if (remainder < 0)
        remainder += m;
    // A tiny negative `a` plus m rounds to m itself, so the cap is what keeps the result below m.
    return remainder < 0 ? 0 : std::min(remainder, m - 1e-6);
}

bool IsPowerOf2(int n)
{
    // The sign test is needed because the most negative int, read as unsigned, has a single bit
    // too.
    return n > 0 && std::has_single_bit(static_cast<unsigned>(n));
}

int Log2Floor(int n)
{
    return n > 0 ? static_cast<int>(std::bit_width(static_cast<unsigned>(n))) - 1 : -1;
}

int Log2Ceil(int n)
{
    // Starting from n - 1 keeps exact powers in place: 8 gives 2 + 1 = 3, 9 gives 3 + 1 = 4, and 1
    // gives -1 + 1 = 0.
    return n > 0 ? Log2Floor(n - 1) + 1 : -1;
}

int NearestPowerOf2Lower(int n)
{
    return PowerOf2(Log2Floor(n));
}

int NearestPowerOf2Higher(int n)
{
    return PowerOf2(Log2Ceil(n));
}

int Sqrt_Int32(int n)
{
    return static_cast<int>(std::sqrt(static_cast<double>(std::clamp(n, 0, 1 << 30))));
}

double FitInTile(double size, double tile, int minimum)
{
    const double count = size / tile;
    // For size 100 and tile 30 the candidates are 100 / 3 = 33.3 and 100 / 4 = 25, and 33.3 wins.
    // A `minimum` of 1 or more also prevents division by zero when the size is below one tile.
    const double larger = size / std::max<double>(std::floor(count), minimum);
    const double smaller = size / std::max<double>(std::ceil(count), minimum);
    return std::abs(larger - tile) < std::abs(smaller - tile) ? larger : smaller;
}

int SolveQuadratic(double a, double b, double c, double& r1, double& r2)
{
    r1 = r2 = 0;
    if (std::abs(a) < kNegligible) {
        if (std::abs(b) <= kNegligible)
            return -1;
        r1 = -c / b;
        return 1;
    }
    const double discriminant = b * b - 4 * a * c;
    if (discriminant < 0)
        return 0;
    const double root = std::sqrt(discriminant);
    r1 = (root - b) / (2 * a);
    r2 = (-b - root) / (2 * a);
    return root != 0 ? 2 : 1;
}

int SolveCubic(double& r0, double& r1, double& r2, double a, double b, double c, double d)
{
    r0 = r1 = r2 = 0;
    if (std::abs(a) <= kNegligible)
        return SolveQuadratic(b, c, d, r0, r1);

    // Substituting t = s - shift leaves a s^3 + p s + q = 0.
    const double shift = b / (3 * a);
    const double p = c - b * b / (3 * a);
    const double q = d - b * c / (3 * a) + 2 * b * b * b / (27 * a * a);

    // Without q the equation is s (a s^2 + p) = 0, so one root is s = 0 and the other two exist
    // only if p and a differ in sign.
    if (std::abs(q) < kNegligible) {
        r0 = -shift;
        if (std::abs(p) < kNegligible || p / a > 0)
            return 1;
        r1 = std::sqrt(-p / a) - shift;
        r2 = -std::sqrt(-p / a) - shift;
        return 3;
    }
    if (std::abs(p) < kNegligible) {
        const double s = -std::cbrt(q / a);
        r0 = s - shift;
        r1 = -(s / 2 + shift);
        r2 = std::abs(s) * std::numbers::sqrt3 / 2;
        return 1;
    }
    const int count = SolveDepressedCubic(r0, r1, r2, p / a, q / a, 1 + 13.5 * a * q * q / (p * p * p));
    r0 -= shift;
    r1 -= shift;
    // Only a third real root needs the shift; after a single root r2 is an imaginary part, which a
    // shift along the real axis leaves unchanged.
    if (count == 3)
        r2 -= shift;
    return count;
}
