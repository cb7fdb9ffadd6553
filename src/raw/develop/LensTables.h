#pragma once

#include "raw/develop/LensModel.h"

#include <optional>
#include <string_view>

/// The focal lengths at which the lens that `pattern` names is listed. The nearest listed focal length decides, so one
/// without numbers means that no correction is made around it.
struct LensListing {
    std::string_view pattern; ///< Part of a camera key or of a lens name.
    std::vector<float> focalLengths;
    std::string_view lensfunModel{}; ///< Where the numbers of a simple model come from; empty when there are none.
    float focalScale = 1;            ///< Listed over true focal length.
};

const std::vector<LensListing>& LensProfileTable();
const std::vector<LensListing>& SimpleLensTable();

/// The numbers of an entry of LensProfileTable, where they are known.
std::optional<LensProfile> LensProfileAt(std::string_view pattern, float focalLength);

/// Points measured on the Fujifilm S1 at its widest.
LensPointPairs FujifilmS1PointPairs();
