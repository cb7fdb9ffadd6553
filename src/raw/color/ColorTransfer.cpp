#include "raw/color/ColorTransfer.h"

#include <cstdio>

namespace {

constexpr std::array<std::pair<int, int>, 3> kUpperTriangle{{{0, 1}, {0, 2}, {1, 2}}};

bool IsNegligible(double offDiagonal, double reference)
{
    return 100 * std::abs(offDiagonal) <= 0.0001 * std::abs(reference);
}

/// Turns `matrix` so that its entry (p, q) vanishes.
void Rotate(RawMatrix3d& matrix, RawMatrix3d& vectors, int p, int q)
{
    const double gap = matrix(q, q) - matrix(p, p);
    const double theta = gap / (2 * matrix(p, q));
    const double tangent = IsNegligible(matrix(p, q), gap)
                               ? matrix(p, q) / gap
                               : (theta < 0 ? -1 : 1) / (std::abs(theta) + std::hypot(theta, 1));
    auto rotation = RawMatrix3d::Identity();
    rotation(p, p) = rotation(q, q) = 1 / std::hypot(tangent, 1);
    rotation(p, q) = tangent * rotation(p, p);
    rotation(q, p) = -rotation(p, q);

    matrix = rotation.Transposed() * matrix * rotation;
    matrix(p, q) = matrix(q, p) = 0;
    vectors = vectors * rotation;
}

void SortDescending(EigenSystem& system)
{
    for (const auto& [p, q] : kUpperTriangle) {
        if (system.values[q] <= system.values[p])
            continue;
        std::swap(system.values[p], system.values[q]);
        for (int row = 0; row < 3; ++row)
            std::swap(system.vectors(row, p), system.vectors(row, q));
    }
}

/// A power of a symmetric matrix, taken on the magnitudes of its eigenvalues.
RawMatrix3d Power(const RawMatrix3d& symmetric, double exponent)
{
    EigenSystem system = JacobiEigen(symmetric);
    for (double& value : system.values)
        value = std::pow(std::abs(value), exponent);
    return system.vectors * RawMatrix3d::Diagonal(system.values) * system.vectors.Transposed();
}

RawMatrix3d CovarianceMatchingTransform(const RawMatrix3d& source, const RawMatrix3d& target)
{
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
    const double scale = (std::abs(m(0, 0)) + std::abs(m(1, 1)) + std::abs(m(2, 2))) / 3 + 0.1;
    if (std::abs(determinant) / std::pow(scale, 3) < 0.0001) {
        for (int i = 0; i < 3; ++i)
            m(i, i) = std::max({m(i, i), 1.1 * std::abs(m(i, (i + 1) % 3)), 1.1 * std::abs(m(i, (i + 2) % 3))});
    }
    return m;
}

} // namespace

EigenSystem JacobiEigen(const RawMatrix3d& symmetric)
{
    constexpr int kMaxSweeps = 50;
    RawMatrix3d matrix = symmetric;
    EigenSystem system{RawMatrix3d::Identity(), {matrix(0, 0), matrix(1, 1), matrix(2, 2)}};

    for (int sweep = 1; sweep <= kMaxSweeps; ++sweep) {
        const double offDiagonal = std::abs(matrix(0, 1)) + std::abs(matrix(0, 2)) + std::abs(matrix(1, 2));
        if (offDiagonal == 0) {
            SortDescending(system);
            return system;
        }
        const double threshold = sweep <= 3 ? 0.2 * offDiagonal / 9 : 0;
        for (const auto& [p, q] : kUpperTriangle) {
            if (sweep >= 5 && IsNegligible(matrix(p, q), matrix(p, p)) && IsNegligible(matrix(p, q), matrix(q, q))) {
                matrix(p, q) = matrix(q, p) = 0;
            } else if (std::abs(matrix(p, q)) > threshold) {
                Rotate(matrix, system.vectors, p, q);
                ++system.rotations;
            }
        }
        system.values = {matrix(0, 0), matrix(1, 1), matrix(2, 2)};
    }
    std::puts("Too many iterations in routine jacobi");
    return system;
}

RawMatrix3d ColorTransferMatrix(const RawMatrix3d& sourceCovariance, const RawMatrix3d& targetCovariance)
{
    const RawMatrix3d transform = CovarianceMatchingTransform(Conditioned(sourceCovariance), targetCovariance);
    return transform.IsFinite() ? transform : RawMatrix3d::Identity();
}
