#pragma once

#include "raw/color/RawMatrix.h"

#include <span>

/// The linear map T with T A T = B that carries a colour distribution of covariance A onto one of covariance B with
/// the least movement (Monge-Kantorovich). The identity when A is too flat to tell.
RawMatrix3d ColorTransferMatrix(const RawMatrix3d& sourceCovariance, const RawMatrix3d& targetCovariance);

struct EigenSystem {
    RawMatrix3d vectors; ///< In the columns.
    std::array<double, 3> values;
    int rotations = 0;
};

/// Diagonalises a symmetric matrix by cyclic Jacobi rotations; the values come in descending order.
EigenSystem JacobiEigen(const RawMatrix3d& symmetric);

/// The same for an n x n symmetric matrix, row-major: the eigenvectors go to the columns of `vectors` (n x n), the
/// eigenvalues to `values` (n). Returns the number of rotations.
int JacobiEigen(std::span<const double> symmetric, int n, std::span<double> vectors, std::span<double> values);

/// A (A^T A)^-1: the least-squares solution of A x = y is the sum of y[k] times row k. Zeros when A is singular.
template <int Rows>
RawMatrix<double, Rows, 3> LeastSquaresColorMatrix(const RawMatrix<double, Rows, 3>& matrix)
{
    return PseudoInverse(matrix).value_or(RawMatrix<double, 3, Rows>{}).Transposed();
}
