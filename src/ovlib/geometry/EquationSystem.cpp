#include "ovlib/geometry/EquationSystem.h"

bool TestSolveBase()
{
    // Eight unknowns 1 .. 8, each row coupled to its neighbours.
    constexpr std::size_t kUnknowns = 8;
    EquationSystem<double, kUnknowns> large;
    for (std::size_t row = 0; row < kUnknowns; ++row) {
        for (std::size_t column = 0; column < kUnknowns; ++column) {
            const double coefficient = row == column ? 4 : (row + 1 == column || column + 1 == row) ? 1 : 0;
            large.rows[row][column] = coefficient;
            large.rows[row][kUnknowns] += coefficient * double(column + 1);
        }
    }
    Solve_Base(large);

    // The first pivot is 0, so the rows must be exchanged; the solution is (5, 0).
    EquationSystem<double, 2> exchanged;
    exchanged.rows[0] = {0, -1, 0};
    exchanged.rows[1] = {-1, 0, -5};
    return Solve_Base(exchanged);
}
