#include "raw/develop/LensDatabase.h"

#include <lensfun.h>

#include <algorithm>
#include <limits>
#include <memory>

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

} // namespace

std::optional<SimpleLensModel> LookUpLensDistortion(std::string_view lensfunModel, float focalLength)
{
    const lfLens* lens = FindLens(lensfunModel);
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
