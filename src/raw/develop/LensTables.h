#pragma once

#include "raw/develop/LensModel.h"

#include <algorithm>
#include <optional>
#include <string_view>

/// The focal lengths at which the lens that `pattern` names is listed. The nearest listed focal length decides, so one
/// without numbers means that no correction is made around it.
struct LensListing {
    std::string_view pattern; ///< Part of a camera key or of a lens name.
    std::vector<float> focalLengths;
    /// The lens of the installed Lensfun database whose numbers serve, as a profile in LensProfileTable and as a simple
    /// model in SimpleLensTable, at every listed focal length within its calibrated range that has no built-in numbers;
    /// empty when there is none.
    std::string_view lensfunModel{};
    float focalScale = 1;             ///< Listed over true focal length, for cameras that give the true one.
    std::vector<float> uncorrected{}; ///< Listed focal lengths at which nothing is corrected.
    /// For LensProfileTable: the unit of radius of the entry's profiles, as a fraction of the longer side, in which the
    /// lens data are then expressed; 0 keeps the unit of the frame that the lens was measured on.
    float profileScale = 0;

    bool Corrects(float focalLength) const { return std::ranges::find(uncorrected, focalLength) == uncorrected.end(); }
};

const std::vector<LensListing>& LensProfileTable();
const std::vector<LensListing>& SimpleLensTable();

/// The numbers of an entry of LensProfileTable, where they are known.
std::optional<LensProfile> LensProfileAt(std::string_view pattern, float focalLength);

/// Points measured on the Fujifilm S1 at its widest.
LensPointPairs FujifilmS1PointPairs();
