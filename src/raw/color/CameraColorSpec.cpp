/*
 * Turns a camera's colour matrices and a neutral camera reading into the white and the 3x4 matrix
 * that lead to linear ProPhoto RGB. For builds a CameraColorSpec of two normalised calibrations,
 * and ComputeWhiteBalance then searches for the scene white behind the neutral and solves the
 * calibration for that white. Both steps mix the calibrations through InterpolateCalibration.
 * Matrices are applied to column vectors, so the rightmost factor acts first.
 */
#include "raw/color/CameraColorSpec.h"

#include "ovlib/color/OutputProfiles.h"

namespace {

constexpr float kStandardLightA = 2850;
constexpr float kDaylight = 6500;

/// Combines green, magenta, cyan and yellow into three channels that can be inverted.
constexpr CameraOutputMatrix kFourColorReduction{{1, 1, -1, 0, 1, 0, 0, 0, 1, 1, 0, -1}};

IlluminantCalibration Normalised(IlluminantCalibration calibration)
{
    const float largest = std::ranges::max(calibration.colorMatrix.RowSums());
    if (largest > 0 && (largest < 0.99F || largest > 1.01F))
        calibration.colorMatrix = calibration.colorMatrix * (1 / largest);

    // A forward matrix must take the balanced camera white to the white of the connection space.
    std::array<float, 3> scales = calibration.forwardMatrix.RowSums();
    // A row that sums to zero, as in the empty matrices of a camera with no profile, keeps its
    // values instead of being divided by zero.
    for (int row = 0; row < 3; ++row)
        scales[row] = scales[row] != 0 ? kPcsWhite.ToXyz()[row] / scales[row] : 1;
    calibration.forwardMatrix = RawMatrix<float, 3, 3>::Diagonal(scales) * calibration.forwardMatrix;
    return calibration;
}

/// Inverts the rows of the channels that the camera has.
std::optional<CameraOutputMatrix> PseudoInverseFloat(const CameraMatrix& matrix, int channelCount)
{
    // Zeroing the fourth row keeps the unused channel of a three-channel camera out of the
    // least-squares solution.
    return PseudoInverse(RawMatrix<float, 4, 4>::Diagonal({1, 1, 1, channelCount == 4 ? 1.0F : 0.0F}) * matrix);
}

// Needs `solution.cameraWhite` already clamped and `solution.pcsToCamera` already scaled. The
// clamp to at least 0.001 keeps each gain at 1000 or less.
std::optional<CameraOutputMatrix> CameraToPcs(const CameraColorSpec& spec, const IlluminantCalibration& calibration,
                                              const CameraWhiteSolution& solution)
{
    if (spec.hasForwardMatrices) {
        CameraValues gains = solution.cameraWhite;
        for (float& gain : gains)
            gain = 1 / gain;
        return calibration.forwardMatrix * RawMatrix<float, 4, 4>::Diagonal(gains);
    }
    if (spec.channelCount != 4)
        return PseudoInverseFloat(solution.pcsToCamera, spec.channelCount);

    // Four channels are reduced to three on both sides: the inverse undoes reduction and camera
    // matrix together, so it has to be fed reduced camera values.
    const auto inverse = PseudoInverse(kFourColorReduction * solution.pcsToCamera);
    return inverse ? std::optional(*inverse * kFourColorReduction) : std::nullopt;
}

} // namespace

CameraColorSpec CameraColorSpec::For(const CameraMatrix& daylightMatrix, const CameraProfile* profile, int channelCount,
                                     const CameraValues& analogBalance)
{
    const auto balance = RawMatrix<float, 4, 4>::Diagonal(analogBalance);
    // With no profile the daylight matrix serves both ends, so the colour matrix is the same at
    // any temperature. The analog balance scales rows of the colour matrices only, since forward
    // matrices take values that are already white-balanced.
    const CameraProfile used = profile ? *profile : CameraProfile{{}, daylightMatrix, {}, {}, false};
    return {channelCount, Normalised({kStandardLightA, balance * used.colorMatrix1, used.forwardMatrix1}),
            Normalised({kDaylight, balance * daylightMatrix, used.forwardMatrix2}), used.useForwardMatrices};
}

IlluminantCalibration InterpolateCalibration(const CameraColorSpec& spec, WhiteXY white)
{
    const IlluminantCalibration& warm = spec.warm;
    const IlluminantCalibration& cool = spec.cool;
    const float temperature = TemperatureFromXY(white);
    const bool twoCalibrations = warm.temperature > 0 && cool.temperature > 0 && warm.temperature != cool.temperature;
    if (!twoCalibrations || temperature <= warm.temperature)
        return warm;
    if (temperature >= cool.temperature)
        return cool;

    // The share of the warm calibration is linear in 1/temperature: between 2850 and 6500, a white
    // of 4000 gives about 0.49 warm and 0.51 cool. The returns above keep it between 0 and 1.
    const float share = (1 / temperature - 1 / cool.temperature) / (1 / warm.temperature - 1 / cool.temperature);
    return {temperature, warm.colorMatrix * share + cool.colorMatrix * (1 - share),
            warm.forwardMatrix * share + cool.forwardMatrix * (1 - share)};
}

// The matrix depends on the white and the white on the matrix, so this iterates from the
// connection space's white until two passes agree. The pass limit guarantees an end.
WhiteXY WhiteXYFromNeutral(const CameraColorSpec& spec, const CameraValues& neutral)
{
    constexpr int kMaxPasses = 30;
    WhiteXY last = kPcsWhite;
    for (int pass = 1;; ++pass) {
        const auto inverse = PseudoInverseFloat(InterpolateCalibration(spec, last).colorMatrix, spec.channelCount);
        // A failed inversion yields a zero matrix, hence a zero sum, which the next step catches
        // before dividing.
        const auto [x, y, z] = inverse.value_or(CameraOutputMatrix{}) * neutral;
        const float sum = x + y + z;
        const WhiteXY next = sum > 0 ? WhiteXY{x / sum, y / sum} : WhiteXY{};
        if (std::hypot(next.x - last.x, next.y - last.y) < 1e-7F)
            return next;
        if (pass == kMaxPasses) // The search oscillates.
            return {(last.x + next.x) / 2, (last.y + next.y) / 2};
        last = next;
    }
}

std::optional<CameraWhiteSolution> SetWhiteXY(const CameraColorSpec& spec, WhiteXY white)
{
    const IlluminantCalibration calibration = InterpolateCalibration(spec, white);
    CameraWhiteSolution solution{calibration.colorMatrix * white.ToXyz(),
                                 {},
                                 calibration.colorMatrix * BradfordWhiteAdaptation(kPcsWhite, white)};
    const float brightest = std::ranges::max(solution.cameraWhite);
    const float brightestOfPcsWhite = std::ranges::max(solution.pcsToCamera * kPcsWhite.ToXyz());
    // Written as a negation so that NaN is rejected too, before either value is used as a divisor.
    if (!(brightest > 0 && brightestOfPcsWhite > 0))
        return std::nullopt;

    // For example, 0.5, 1.25, 0.8 and 0 become 0.4, 1, 0.64 and 0.001.
    for (float& value : solution.cameraWhite)
        value = std::clamp(value / brightest, 0.001F, 1.0F);
    // Must precede CameraToPcs, which may invert this matrix; the scale makes the brightest
    // channel of the connection space's white equal 1.
    solution.pcsToCamera = solution.pcsToCamera * (1 / brightestOfPcsWhite);

    const std::optional<CameraOutputMatrix> cameraToPcs = CameraToPcs(spec, calibration, solution);
    if (!cameraToPcs || !cameraToPcs->IsFinite())
        return std::nullopt;
    solution.cameraToPcs = *cameraToPcs;
    return solution;
}

std::optional<CameraTransform> ComputeWhiteBalance(const CameraColorSpec& spec, const CameraValues& neutral)
{
    const std::optional<CameraWhiteSolution> solution = SetWhiteXY(spec, WhiteXYFromNeutral(spec, neutral));
    if (!solution)
        return std::nullopt;
    return CameraTransform{solution->cameraWhite,
                           RawMatrix<float, 3, 3>{OutputProfiles::kXyzToProPhoto} * solution->cameraToPcs};
}
