/*
 * Brightens or darkens an RGB image by a tone curve that is worked out beforehand as a table and
 * looked up for each pixel. The slider becomes a number of stops, and a one-stop curve is applied
 * to itself that often. An image in another working space is taken to ProPhoto RGB for the curve
 * and back afterwards. The power tables and one-stop curves are static, so settings share them.
 */
#include "look/operations/Exposure.h"

#include "ovlib/color/WorkingColorSpaces.h"

#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file at this path again for further instruction sets, so the path
// has to name this very file.
#define HWY_TARGET_INCLUDE "look/operations/Exposure.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

HWY_INLINE Rgb LookUpEach(std::span<const float> table, const Rgb& color)
{
    // Truncates instead of interpolating: with 65536 entries, 0.5 becomes 32767.5 and reads entry
    // 32767. The clamp keeps the index inside the table.
    return Each(color, [&](Floats v) { return LookUp(table.data(), Truncate(Clamp01(v) * float(table.size() - 1))); });
}

void ConvertWorkingSpace(const ExposureSettings::Conversion& conversion, OVImageBuffer& image)
{
    for (const Run run : Runs(image.rect)) {
        const Rgb linear = LookUpEach(conversion.decode, LoadRgb(image, run));
        // The matrix can give values outside 0..1; the clamp in LookUpEach catches them before
        // they are encoded.
        StoreRgb(LookUpEach(conversion.encode, Transform(conversion.matrix, linear)), image, run);
    }
}

void ApplyExposureCurve(const ExposureSettings& settings, OVImageBuffer& image)
{
    const auto darken = [&](Floats v) { return Interpolate(settings.curve.data(), settings.kTableSize, v); };
    for (const Run run : Runs(image.rect)) {
        const Rgb color = LoadRgb(image, run);
        const Rgb exposed =
            settings.brightens ? RestoreHue(LookUpEach(settings.curve, color), color) : Each(color, darken);
        StoreRgb(Clamp01(exposed), image, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(ConvertWorkingSpace);
HWY_EXPORT(ApplyExposureCurve);

namespace {

constexpr int kSize = ExposureSettings::kTableSize;
constexpr double kLast = kSize - 1;

/// How often the one-stop curve is applied for each unit of the slider.
constexpr float kStopsPerUnit = 0.65F;
/// Further stops change nothing: every tone has reached its end.
constexpr float kMostStops = 32;
/// Brightening works on values raised to this power.
constexpr float kBrighteningGamma = 0.88F;

template <typename T>
std::vector<T> Tabulate(const auto& function)
{
    std::vector<T> table(kSize);
    for (int i = 0; i < kSize; ++i)
        table[i] = T(function(i));
    return table;
}

/// The powers of 0..1, built once in a process for each exponent.
template <float Exponent>
const std::vector<float>& PowerTable()
{
    static const auto table = Tabulate<float>([](int i) { return std::pow(float(i / kLast), Exponent); });
    return table;
}

/// Doubles the lowest quarter, then bends smoothly towards (1, 1).
const std::vector<double>& OneStopUp()
{
    static const auto curve = [] {
        constexpr double kGain = 2;
        constexpr double kKnee = kSize / (kGain * kGain) - 1;
        const double a = std::cbrt(kLast * kKnee * kKnee);
        // Slope, bend and offset follow from three conditions: at the knee, entry 16383, the
        // cube-root part meets the doubled line in value and in steepness, and at the last entry
        // it gives white.
        const double slope = ((3 * kKnee - 3 * a) * kGain + (kLast - kGain * kKnee)) / (2 * kKnee + kLast - 3 * a);
        const double bend = std::cbrt(kKnee * kKnee) * 3 * (kGain - slope);
        const double offset = kLast - std::cbrt(kLast) * bend - kLast * slope;
        return Tabulate<double>([&](int i) {
            return float(ClampToUnit((i < kKnee ? i * kGain : std::cbrt(i) * bend + i * slope + offset) / kLast));
        });
    }();
    return curve;
}

/// Halves the lower half, then follows a parabola that takes white to 0.625.
const std::vector<double>& OneStopDown()
{
    static const auto curve = Tabulate<double>([](int i) {
        const double y = i / kLast;
        // The parabola lies on its side. At y = 0.5 the square root is 2 and the result 0.25,
        // where the straight part ends, with the same steepness of 0.5; at y = 1 the square root
        // is 2/3 and the result 0.625.
        return y <= 0.5 ? 0.5 * y : (26.0 / 9 - std::sqrt((-1.0 / 9 - y) * (64.0 / 9) + 676.0 / 81)) / (32.0 / 9);
    });
    return curve;
}

double ValueAt(const std::vector<double>& curve, double position)
{
    const double x = ClampToUnit(position) * kLast;
    // Position 1 lands on the last entry, which has no neighbour above, so the last pair is used
    // with a weight of 1.
    const int i = std::min(int(x), kSize - 2);
    return curve[i] + (curve[i + 1] - curve[i]) * (x - i);
}

/// The curve applied `times` times; a fraction blends it with the identity.
std::vector<double> IterateCurve(const std::vector<double>& curve, float times)
{
    const int whole = int(times);
    const double fraction = times - float(whole);
    return Tabulate<double>([&](int i) {
        // The fraction comes first, then the whole stops. For 1.5 stops down, 0.4 starts halfway
        // between 0.2 and 0.4, at 0.3, and the one pass makes it 0.15.
        double position = curve[i] * fraction + i / kLast * (1 - fraction);
        for (int pass = 0; pass < whole; ++pass)
            position = ValueAt(curve, position);
        return position;
    });
}

std::vector<float> BrighteningCurve(float stops)
{
    const std::vector<double> positions = IterateCurve(OneStopUp(), stops);
    const auto& up = PowerTable<kBrighteningGamma>();
    const auto& down = PowerTable<1 / kBrighteningGamma>();
    return Tabulate<float>([&](int i) { return down[int(ClampToUnit(ValueAt(positions, up[i])) * kLast)]; });
}

ExposureSettings::Conversion ConversionBetween(ColorSpaceId from, ColorSpaceId to)
{
    ExposureSettings::Conversion conversion;
    // The spans point into the static tables, so PowerTable has to go on returning references; a
    // copy would leave them dangling.
    conversion.decode = from == ColorSpaceId::ProPhotoRGB ? PowerTable<1.8F>() : PowerTable<2.2F>();
    conversion.encode = to == ColorSpaceId::ProPhotoRGB ? PowerTable<1 / 1.8F>() : PowerTable<1 / 2.2F>();
    std::ranges::copy(WorkingColorSpaces::ConversionMatrix(from, to), conversion.matrix.begin());
    return conversion;
}

} // namespace

std::optional<ExposureSettings> ExposureSettings::From(float exposure, ColorSpaceId space)
{
    // NaN counts as no exposure, and a slider at 3 gives 1.95 stops. The limit also bounds the
    // passes in IterateCurve.
    const float stops = std::isnan(exposure) ? 0 : std::clamp(exposure * kStopsPerUnit, -kMostStops, kMostStops);
    // In another space a slider at 0 still yields settings, with an identity curve between the two
    // conversions.
    if (stops == 0 && space == ColorSpaceId::ProPhotoRGB)
        return {};

    ExposureSettings settings;
    settings.brightens = stops > 0;
    if (settings.brightens) {
        settings.curve = BrighteningCurve(stops);
    } else {
        const std::vector<double> positions = IterateCurve(OneStopDown(), -stops);
        settings.curve.assign(positions.begin(), positions.end());
    }
    if (space != ColorSpaceId::ProPhotoRGB) {
        settings.toProPhoto = ConversionBetween(space, ColorSpaceId::ProPhotoRGB);
        settings.fromProPhoto = ConversionBetween(ColorSpaceId::ProPhotoRGB, space);
    }
    return settings;
}

void ApplyExposure(const ExposureSettings& settings, OVImageBuffer& image)
{
    if (settings.toProPhoto)
        HWY_DYNAMIC_DISPATCH(ConvertWorkingSpace)(*settings.toProPhoto, image);
    HWY_DYNAMIC_DISPATCH(ApplyExposureCurve)(settings, image);
    if (settings.fromProPhoto)
        HWY_DYNAMIC_DISPATCH(ConvertWorkingSpace)(*settings.fromProPhoto, image);
}

#endif
