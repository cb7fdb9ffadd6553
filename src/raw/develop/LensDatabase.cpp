#include "raw/develop/LensDatabase.h"

#include <lensfun.h>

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

} // namespace

std::optional<SimpleLensModel> LookUpLensDistortion(std::string_view lensfunModel, float focalLength)
{
    const lfLens* lens = FindLens(lensfunModel);
    lfLensCalibDistortion distortion{};
    if (!lens || !lf_lens_interpolate_distortion(lens, focalLength, &distortion))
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
