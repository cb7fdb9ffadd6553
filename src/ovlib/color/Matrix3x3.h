#pragma once

#include <array>
#include <cmath>
#include <optional>

/// Row by row; it acts on column vectors.
using Matrix3x3 = std::array<double, 9>;

inline constexpr Matrix3x3 kIdentity3x3{1, 0, 0, 0, 1, 0, 0, 0, 1};

/// `a` times a matrix of three rows, or a vector.
template <typename A, typename T, std::size_t N>
constexpr std::array<T, N> Matrix3x3Times(const std::array<A, 9>& a, const std::array<T, N>& b)
{
    constexpr std::size_t kColumns = N / 3;
    std::array<T, N> product{};
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t k = 0; k < 3; ++k)
            product[i] += T(a[i / kColumns * 3 + k]) * b[k * kColumns + i % kColumns];
    }
    return product;
}

template <typename A, typename T>
constexpr std::array<T, 12> Matrix3x3Times3x4(const std::array<A, 9>& a, const std::array<T, 12>& b)
{
    return Matrix3x3Times(a, b);
}

/// None for a matrix that is singular, or nearly.
inline std::optional<Matrix3x3> Inverse3x3(const Matrix3x3& m)
{
    const auto at = [&](int row, int column) { return m[row % 3 * 3 + column % 3]; };
    const auto cofactor = [&](int r, int c) {
        return at(r + 1, c + 1) * at(r + 2, c + 2) - at(r + 1, c + 2) * at(r + 2, c + 1);
    };

    const double determinant = m[0] * cofactor(0, 0) + m[1] * cofactor(0, 1) + m[2] * cofactor(0, 2);
    if (!(std::abs(determinant) > 1e-9))
        return std::nullopt;
    Matrix3x3 inverse{};
    for (int i = 0; i < 9; ++i)
        inverse[i] = cofactor(i % 3, i / 3) / determinant;
    return inverse;
}
