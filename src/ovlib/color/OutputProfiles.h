#pragma once

#include "ovlib/image/PixelOrganization.h"

#include <array>

/// The built-in ICC profiles.
namespace OutputProfiles {

/// XYZ (D50) to linear RGB of the ProPhoto profile, row by row.
inline constexpr std::array<float, 9> kXyzToProPhoto{1.3458869F, -0.255603F, -0.051037F, -0.54448F, 1.508096F,
                                                     0.020477F,  0,          0,          1.212268F};

/// The sRGB or the Adobe RGB (1998) profile; for every other id the ProPhoto RGB one.
const IccProfileBytes& ProfileFor(ColorSpaceId space);

} // namespace OutputProfiles
