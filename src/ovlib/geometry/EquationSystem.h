#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

/// N linear equations: each row holds the coefficients of the N unknowns, then the right-hand side.
template <typename T, std::size_t N>
struct EquationSystem {
    std::array<std::array<T, N + 1>, N> rows{};

    /// The value of an unknown, once the system is solved.
    T Solution(std::size_t unknown) const { return rows[unknown][N]; }
};

/// Gauss-Jordan elimination with partial pivoting, in place. False, leaving the system partly reduced, when it is
/// singular or nearly so.
template <typename T, std::size_t N>
bool Solve_Base(EquationSystem<T, N>& system)
{
    constexpr double kSmallestPivot = 1e-10;
    auto& rows = system.rows;

    for (std::size_t k = 0; k < N; ++k) {
        std::size_t pivot = k;
        for (std::size_t row = k + 1; row < N; ++row) {
            if (std::abs(rows[row][k]) > std::abs(rows[pivot][k]))
                pivot = row;
        }
        if (std::abs(rows[pivot][k]) < kSmallestPivot)
            return false;
        std::swap(rows[k], rows[pivot]);

        const T divisor = std::exchange(rows[k][k], T(1));
        for (std::size_t column = k + 1; column <= N; ++column)
            rows[k][column] /= divisor;

        for (std::size_t row = k + 1; row < N; ++row) {
            const T factor = std::exchange(rows[row][k], T(0));
            for (std::size_t column = k + 1; column <= N; ++column)
                rows[row][column] -= factor * rows[k][column];
        }
    }

    for (std::size_t row = N; row-- > 0;) {
        for (std::size_t column = row + 1; column < N; ++column)
            rows[row][N] -= std::exchange(rows[row][column], T(0)) * rows[column][N];
    }
    return true;
}

/// A self-check of the solver on two fixed systems, one with eight unknowns and one that needs a row exchange. Returns
/// whether the second was solved.
bool TestSolveBase();
