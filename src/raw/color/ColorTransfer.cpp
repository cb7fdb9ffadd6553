/*
 * Finds the linear map that gives one colour distribution the covariance of another, using an
 * eigenvalue solver that also serves matrices of other sizes. ColorTransferMatrix first conditions
 * the source covariance, then combines matrix square roots, each of which Power takes through
 * JacobiEigen. The solver works on its own copy: Rotate changes the matrix and the eigenvectors
 * together, and SortDescending orders both once the matrix is diagonal. Failures in the roots
 * surface as non-finite entries, which the last step turns into the identity.
 */
#include "raw/color/ColorTransfer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// True up to a millionth of the reference: 0.000005 still counts against 5. Against a zero
// reference only an exact zero does.
bool IsNegligible(double offDiagonal, double reference)
{
    return 100 * std::abs(offDiagonal) <= 0.0001 * std::abs(reference);
}

/// A square matrix of any size, row-major.
class SquareMatrix {
public:
    // The values start at zero, which Identity and the summing in operator* depend on.
    explicit SquareMatrix(int n) : m_n(n), m_values(std::size_t(n) * n) {}

    static SquareMatrix Identity(int n)
    {
        SquareMatrix identity(n);
        for (int i = 0; i < n; ++i)
            identity(i, i) = 1;
        return identity;
    }

    double& operator()(int row, int column) { return m_values[std::size_t(row) * m_n + column]; }
    double operator()(int row, int column) const { return m_values[std::size_t(row) * m_n + column]; }
    int Size() const { return m_n; }
    std::span<const double> Values() const { return m_values; }
    std::span<double> Values() { return m_values; }

    SquareMatrix operator*(const SquareMatrix& other) const
    {
        SquareMatrix product(m_n);
        for (int row = 0; row < m_n; ++row) {
            for (int column = 0; column < m_n; ++column) {
                for (int k = 0; k < m_n; ++k)
                    product(row, column) += (*this)(row, k) * other(k, column);
            }
        }
        return product;
    }

    SquareMatrix Transposed() const
    {
        SquareMatrix result(m_n);
        for (int row = 0; row < m_n; ++row) {
            for (int column = 0; column < m_n; ++column)
                result(column, row) = (*this)(row, column);
        }
        return result;
    }

private:
    int m_n;
    std::vector<double> m_values;
};

/// Turns `matrix` so that its entry (p, q) vanishes.
void Rotate(SquareMatrix& matrix, SquareMatrix& vectors, int p, int q)
{
    const double gap = matrix(q, q) - matrix(p, p);
    // The cotangent of twice the rotation angle. The entry must not be zero; JacobiEigen calls
    // only for entries whose magnitude exceeds a threshold of at least zero.
    const double theta = gap / (2 * matrix(p, q));
    // Takes the smaller of the two possible tangents, so the turn is at most 45 degrees. For a
    // tiny entry the formula tends to entry / gap, used directly. With diagonal 1 and 4 and entry
    // 2, theta is 0.75 and the tangent 0.5, which leaves 0 and 5 on the diagonal.
    const double tangent = IsNegligible(matrix(p, q), gap)
                               ? matrix(p, q) / gap
                               : (theta < 0 ? -1 : 1) / (std::abs(theta) + std::hypot(theta, 1));
    SquareMatrix rotation = SquareMatrix::Identity(matrix.Size());
    rotation(p, p) = rotation(q, q) = 1 / std::hypot(tangent, 1);
    rotation(p, q) = tangent * rotation(p, p);
    rotation(q, p) = -rotation(p, q);

    matrix = rotation.Transposed() * matrix * rotation;
    // Rounding may leave a residue here, and JacobiEigen stops only when the off-diagonal sum is
    // exactly zero.
    matrix(p, q) = matrix(q, p) = 0;
    // Applying the same rotation keeps vectors * matrix * transposed vectors equal to the input,
    // apart from rounding.
    vectors = vectors * rotation;
}

/// Descending, by selection: each place takes the largest of the values left, the last of equal ones.
void SortDescending(std::span<double> values, SquareMatrix& vectors)
{
    const int n = static_cast<int>(values.size());
    for (int i = 0; i + 1 < n; ++i) {
        int largest = i;
        for (int j = i + 1; j < n; ++j) {
            if (values[j] >= values[largest])
                largest = j;
        }
        if (largest == i)
            continue;
        // Each eigenvalue moves together with its column, or the pairs would no longer match.
        std::swap(values[i], values[largest]);
        for (int row = 0; row < n; ++row)
            std::swap(vectors(row, i), vectors(row, largest));
    }
}

/// A power of a symmetric matrix, taken on the magnitudes of its eigenvalues.
RawMatrix3d Power(const RawMatrix3d& symmetric, double exponent)
{
    // Raises the eigenvalues and keeps the eigenvectors. A zero eigenvalue under a negative
    // exponent becomes infinite, which ColorTransferMatrix catches with IsFinite.
    EigenSystem system = JacobiEigen(symmetric);
    for (double& value : system.values)
        value = std::pow(std::abs(value), exponent);
    return system.vectors * RawMatrix3d::Diagonal(system.values) * system.vectors.Transposed();
}

RawMatrix3d CovarianceMatchingTransform(const RawMatrix3d& source, const RawMatrix3d& target)
{
    // In one dimension, with source 4 and target 9: the root is 2, its inverse 0.5, the middle
    // term the root of 2 * 9 * 2, so 6. The result 0.5 * 6 * 0.5 = 1.5 satisfies 1.5 * 4 * 1.5 =
    // 9.
    const RawMatrix3d root = Power(source, 0.5);
    const RawMatrix3d inverseRoot = Power(source, -0.5);
    return inverseRoot * Power(root * target * root, 0.5) * inverseRoot;
}

/// A nearly singular covariance gets a diagonal that outweighs the rest of each row.
RawMatrix3d Conditioned(RawMatrix3d m)
{
    double determinant = 0;
    for (int i = 0; i < 3; ++i)
        determinant += m(0, i) * (m(1, (i + 1) % 3) * m(2, (i + 2) % 3) - m(1, (i + 2) % 3) * m(2, (i + 1) % 3));
    // Dividing the determinant by the cube of this mean diagonal makes the test largely
    // independent of the sample range; the added 0.1 avoids a division by zero. If all entries are
    // 100, the determinant is 0 and each diagonal entry rises to 110.
    const double scale = (std::abs(m(0, 0)) + std::abs(m(1, 1)) + std::abs(m(2, 2))) / 3 + 0.1;
    if (std::abs(determinant) / std::pow(scale, 3) < 0.0001) {
        for (int i = 0; i < 3; ++i)
            m(i, i) = std::max({m(i, i), 1.1 * std::abs(m(i, (i + 1) % 3)), 1.1 * std::abs(m(i, (i + 2) % 3))});
    }
    return m;
}

} // namespace

int JacobiEigen(std::span<const double> symmetric, int n, std::span<double> vectors, std::span<double> values)
{
    constexpr int kMaxSweeps = 50;
    SquareMatrix matrix(n);
    std::ranges::copy(symmetric.first(std::size_t(n) * n), matrix.Values().begin());
    SquareMatrix eigenvectors = SquareMatrix::Identity(n);
    const auto takeDiagonal = [&] {
        for (int i = 0; i < n; ++i)
            values[i] = matrix(i, i);
    };
    const auto deliver = [&] { std::ranges::copy(eigenvectors.Values(), vectors.begin()); };
    // Fills the eigenvalues even for input that is already diagonal, where the first sweep returns
    // before any rotation.
    takeDiagonal();

    int rotations = 0;
    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
        double offDiagonal = 0;
        for (int p = 0; p < n; ++p) {
            for (int q = p + 1; q < n; ++q)
                offDiagonal += std::abs(matrix(p, q));
        }
        if (offDiagonal == 0) {
            SortDescending(values.first(n), eigenvectors);
            deliver();
            return rotations;
        }
        // The first three sweeps skip small entries and spend rotations on the large ones: for n =
        // 3 and a sum of 9 the threshold is 0.2. Later sweeps rotate every nonzero entry not
        // dropped below.
        const double threshold = sweep <= 3 ? 0.2 * offDiagonal / (double(n) * n) : 0;
        for (int p = 0; p < n; ++p) {
            for (int q = p + 1; q < n; ++q) {
                // From the fifth sweep on, an entry negligible beside both its diagonal values is
                // zeroed without a rotation, so that the exact-zero test can end the loop.
                if (sweep >= 5 && IsNegligible(matrix(p, q), matrix(p, p)) &&
                    IsNegligible(matrix(p, q), matrix(q, q))) {
                    matrix(p, q) = matrix(q, p) = 0;
                } else if (std::abs(matrix(p, q)) > threshold) {
                    Rotate(matrix, eigenvectors, p, q);
                    ++rotations;
                }
            }
        }
        takeDiagonal();
    }
    // After the last sweep the values and vectors still belong together, but are delivered
    // unsorted.
    std::puts("Too many iterations in routine jacobi");
    deliver();
    return rotations;
}

EigenSystem JacobiEigen(const RawMatrix3d& symmetric)
{
    EigenSystem system{};
    system.rotations = JacobiEigen(symmetric.values, 3, system.vectors.values, system.values);
    return system;
}

RawMatrix3d ColorTransferMatrix(const RawMatrix3d& sourceCovariance, const RawMatrix3d& targetCovariance)
{
    // Only the source is conditioned, because only its root is inverted.
    const RawMatrix3d transform = CovarianceMatchingTransform(Conditioned(sourceCovariance), targetCovariance);
    return transform.IsFinite() ? transform : RawMatrix3d::Identity();
}
