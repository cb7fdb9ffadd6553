#include "raw/develop/LensDatabase.h"

#include <lensfun.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

const lfLens* FindLens(std::string_view model)
{
    static const auto database = [] {
        std::unique_ptr<lfDatabase, decltype(&lf_db_destroy)> loaded(lf_db_new(), lf_db_destroy);
        lf_db_load(loaded.get());
        return loaded;
    }();

    for (const lfLens* const* lens = lf_db_get_lenses(database.get()); lens && *lens; ++lens) {
        if ((*lens)->Model && model == (*lens)->Model && (*lens)->CalibDistortion)
            return *lens;
    }
    return nullptr;
}

/// Between the shortest and the longest focal length that the lens was measured at: beyond them the database would
/// only repeat the nearest measurement.
bool WithinCalibratedRange(const lfLens& lens, float focalLength)
{
    constexpr float kTolerance = 0.01F; // Millimetres.
    float shortest = std::numeric_limits<float>::infinity();
    float longest = -shortest;
    for (const lfLensCalibDistortion* const* calibration = lens.CalibDistortion; *calibration; ++calibration) {
        shortest = std::min(shortest, (*calibration)->Focal);
        longest = std::max(longest, (*calibration)->Focal);
    }
    return focalLength >= shortest - kTolerance && focalLength <= longest + kTolerance;
}

std::optional<SimpleLensModel> DistortionOf(const lfLens* lens, float focalLength)
{
    if (!lens || !WithinCalibratedRange(*lens, focalLength))
        return std::nullopt;
    lfLensCalibDistortion distortion{};
    if (!lf_lens_interpolate_distortion(lens, focalLength, &distortion))
        return std::nullopt;

    switch (distortion.Model) {
    case LF_DIST_MODEL_PTLENS:
        return SimpleLensModel{distortion.Terms[0], distortion.Terms[1], distortion.Terms[2]};
    case LF_DIST_MODEL_POLY3:
        return SimpleLensModel{0, distortion.Terms[0], 0};
    default:
        return std::nullopt;
    }
}

/// Solves a symmetric positive definite system by Cholesky's method; false when it is not.
template <std::size_t N>
bool SolveSymmetric(std::array<std::array<double, N>, N> matrix, std::array<double, N>& values)
{
    for (std::size_t j = 0; j < N; ++j) {
        for (std::size_t k = 0; k < j; ++k)
            matrix[j][j] -= matrix[j][k] * matrix[j][k];
        if (!(matrix[j][j] > 0))
            return false;
        matrix[j][j] = std::sqrt(matrix[j][j]);
        for (std::size_t i = j + 1; i < N; ++i) {
            for (std::size_t k = 0; k < j; ++k)
                matrix[i][j] -= matrix[i][k] * matrix[j][k];
            matrix[i][j] /= matrix[j][j];
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t k = 0; k < i; ++k)
            values[i] -= matrix[i][k] * values[k];
        values[i] /= matrix[i][i];
    }
    for (std::size_t i = N; i-- > 0;) {
        for (std::size_t k = i + 1; k < N; ++k)
            values[i] -= matrix[k][i] * values[k];
        values[i] /= matrix[i][i];
    }
    return true;
}

} // namespace

std::optional<SimpleLensModel> LookUpLensDistortion(std::string_view lensfunModel, float focalLength)
{
    return DistortionOf(FindLens(lensfunModel), focalLength);
}

std::optional<LensProfile> LookUpLensProfile(std::string_view lensfunModel, float focalLength)
{
    const lfLens* lens = FindLens(lensfunModel);
    const std::optional<SimpleLensModel> model = DistortionOf(lens, focalLength);
    if (!model)
        return std::nullopt;
    // Frames of either orientation have the same ratio of sides.
    const float aspectRatio = lens->AspectRatio >= 1 ? lens->AspectRatio : 1 / lens->AspectRatio;
    return ProfileOfSimpleModel(*model, std::isfinite(aspectRatio) ? aspectRatio : 1.5F);
}

std::optional<LensProfile> ProfileOfSimpleModel(const SimpleLensModel& model, float aspectRatio)
{
    // Radius 1 is half the shorter side in both, so the profile's unit is that over the longer side.
    LensProfile profile{.scale = 0.5F / aspectRatio, .centre = {0.5F, 0.5F}, .k = {1, 0, 0, 0}, .zoom = 1};

    // b r^2 + 1 - b = (1 - b) (1 + b / (1 - b) r^2).
    if (model.a == 0 && model.c == 0) {
        profile.zoom = 1 - model.b;
        profile.k[1] = model.b / profile.zoom;
        return profile.zoom > 0 ? std::optional(profile) : std::nullopt;
    }

    // The profile p0 + p1 r^2 + p2 r^4 + p3 r^6 nearest to the factor a r^3 + b r^2 + c r + 1 - a - b - c in the
    // largest difference of the distances from the centre that the two give, over even samples of the radius up to the
    // corners. Least squares whose weights grow where the difference is large (Lawson's iteration) approach it.
    constexpr int kSamples = 400;
    constexpr int kRounds = 12;
    constexpr std::size_t kTerms = 4;
    const double corner = std::hypot(static_cast<double>(aspectRatio), 1.0);
    struct Sample {
        std::array<double, kTerms> powers; ///< r, r^3, r^5, r^7.
        double distance;                   ///< What the model maps r to.
        double weight = 1;
    };
    std::vector<Sample> samples(kSamples);
    for (int i = 0; i < kSamples; ++i) {
        const double r = corner * (i + 1) / kSamples;
        Sample& sample = samples[static_cast<std::size_t>(i)];
        sample.powers[0] = r;
        for (std::size_t k = 1; k < kTerms; ++k)
            sample.powers[k] = sample.powers[k - 1] * r * r;
        sample.distance = r * (((model.a * r + model.b) * r + model.c) * r + 1 - model.a - model.b - model.c);
    }

    std::optional<std::array<double, kTerms>> best;
    double bestError = std::numeric_limits<double>::infinity();
    for (int round = 0; round < kRounds; ++round) {
        std::array<std::array<double, kTerms>, kTerms> normal{};
        std::array<double, kTerms> solution{};
        for (const Sample& sample : samples) {
            for (std::size_t j = 0; j < kTerms; ++j) {
                solution[j] += sample.weight * sample.powers[j] * sample.distance;
                for (std::size_t k = 0; k < kTerms; ++k)
                    normal[j][k] += sample.weight * sample.powers[j] * sample.powers[k];
            }
        }
        if (!SolveSymmetric(normal, solution))
            break;
        double largest = 0;
        double total = 0;
        for (Sample& sample : samples) {
            double fitted = 0;
            for (std::size_t k = 0; k < kTerms; ++k)
                fitted += solution[k] * sample.powers[k];
            const double error = std::abs(fitted - sample.distance);
            largest = std::max(largest, error);
            sample.weight *= error;
            total += sample.weight;
        }
        if (largest < bestError) {
            best = solution;
            bestError = largest;
        }
        if (!(total > 0))
            break; // Exact.
        for (Sample& sample : samples)
            sample.weight *= kSamples / total;
    }
    if (!best || !((*best)[0] > 0))
        return std::nullopt;
    profile.zoom = static_cast<float>((*best)[0]);
    for (std::size_t k = 1; k < kTerms; ++k)
        profile.k[k] = static_cast<float>((*best)[k] / (*best)[0]);
    return profile;
}
