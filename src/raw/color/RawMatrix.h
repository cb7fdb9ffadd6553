#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

/// A small row-major matrix that acts on column vectors.
template <typename T, int Rows, int Columns>
struct RawMatrix {
    std::array<T, Rows * Columns> values{};

    static constexpr RawMatrix Diagonal(const std::array<T, Rows>& diagonal)
    {
        RawMatrix result;
        for (int i = 0; i < Rows; ++i)
            result(i, i) = diagonal[i];
        return result;
    }

    static constexpr RawMatrix Identity()
    {
        std::array<T, Rows> ones{};
        ones.fill(1);
        return Diagonal(ones);
    }

    constexpr T& operator()(int row, int column) { return values[row * Columns + column]; }
    constexpr T operator()(int row, int column) const { return values[row * Columns + column]; }
    bool operator==(const RawMatrix&) const = default;

    template <int OtherColumns>
    RawMatrix<T, Rows, OtherColumns> operator*(const RawMatrix<T, Columns, OtherColumns>& other) const
    {
        RawMatrix<T, Rows, OtherColumns> product;
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < OtherColumns; ++column) {
                for (int k = 0; k < Columns; ++k)
                    product(row, column) += (*this)(row, k) * other(k, column);
            }
        }
        return product;
    }

    std::array<T, Rows> operator*(const std::array<T, Columns>& vector) const
    {
        return (*this * RawMatrix<T, Columns, 1>{vector}).values;
    }

    RawMatrix operator*(T factor) const
    {
        RawMatrix result = *this;
        for (T& value : result.values)
            value *= factor;
        return result;
    }

    RawMatrix operator+(RawMatrix other) const
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            other.values[i] += values[i];
        return other;
    }

    RawMatrix<T, Columns, Rows> Transposed() const
    {
        RawMatrix<T, Columns, Rows> result;
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column)
                result(column, row) = (*this)(row, column);
        }
        return result;
    }

    /// What the matrix makes of a vector of ones.
    std::array<T, Rows> RowSums() const
    {
        std::array<T, Columns> ones{};
        ones.fill(1);
        return *this * ones;
    }

    bool IsFinite() const
    {
        return std::ranges::all_of(values, [](T value) { return std::isfinite(value); });
    }
};

/// The least-squares inverse of a matrix with three columns, by Gauss-Jordan elimination of the normal equations
/// without pivoting. Nothing when a pivot is zero.
template <typename T, int Rows>
std::optional<RawMatrix<T, 3, Rows>> PseudoInverse(const RawMatrix<T, Rows, 3>& matrix)
{
    RawMatrix<T, 3, 3> normal = matrix.Transposed() * matrix;
    auto inverse = RawMatrix<T, 3, 3>::Identity();
    for (int pivot = 0; pivot < 3; ++pivot) {
        if (normal(pivot, pivot) == 0)
            return std::nullopt;
        auto elimination = RawMatrix<T, 3, 3>::Identity();
        for (int row = 0; row < 3; ++row)
            elimination(row, pivot) = (row == pivot ? 1 : -normal(row, pivot)) / normal(pivot, pivot);
        normal = elimination * normal;
        inverse = elimination * inverse;
    }
    return inverse * matrix.Transposed();
}

/// One value for each of a camera's three or four colour channels.
using CameraValues = std::array<float, 4>;

/// XYZ to camera channels; the fourth row is zero for a three-colour camera.
using CameraMatrix = RawMatrix<float, 4, 3>;

/// Camera channels to XYZ or RGB; the fourth column is zero for a three-colour camera.
using CameraOutputMatrix = RawMatrix<float, 3, 4>;

using RawMatrix3d = RawMatrix<double, 3, 3>;
