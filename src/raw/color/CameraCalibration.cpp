#include "raw/color/CameraCalibration.h"

namespace {

// clang-format off
constexpr CameraProfile kProfiles[] = {
    {"Canon EOS 5D Mark III",
     {{0.7234F, -0.1413F, -0.0600F,   -0.3631F, 1.1150F, 0.2850F,   -0.0382F, 0.1335F, 0.6437F}},
     {{0.7868F, 0.0092F, 0.1683F, 0,   0.2291F, 0.8615F, -0.0906F, 0,   0.0027F, -0.4752F, 1.2976F, 0}},
     {{0.7637F, 0.0805F, 0.1201F, 0,   0.2649F, 0.9179F, -0.1828F, 0,   0.0137F, -0.2456F, 1.0570F, 0}},
     false},
    {"Canon EOS 450D",
     {{0.6695F, -0.1429F, -0.0292F,   -0.5762F, 1.2807F, 0.3334F,   -0.1021F, 0.1790F, 0.7442F}},
     {{0.8130F, 0.0233F, 0.1280F, 0,   0.3593F, 0.7378F, -0.0971F, 0,   0.0840F, -0.4092F, 1.1503F, 0}},
     {{0.8201F, 0.0265F, 0.1177F, 0,   0.3948F, 0.7616F, -0.1564F, 0,   0.0523F, -0.1968F, 0.9696F, 0}},
     true},
};

constexpr CameraMatrix kSonyA7R{{0.4913F, -0.0541F, -0.0202F,   -0.6130F, 1.3513F, 0.2906F,   -0.1564F, 0.2151F, 0.7183F}};

constexpr CameraMatrixOverride kOverrides[] = {
    {"Canon PowerShot A460", {{1.2513F, -0.4407F, -0.1242F,   -0.2680F, 1.0276F, 0.2405F,   -0.0878F, 0.2215F, 0.4734F}}},
    {"Canon PowerShot 600", {{-0.3822F, 1.0019F, 0.1311F,   0.4085F, -0.0157F, 0.3386F,
                              -0.5341F, 1.0829F, 0.4812F,   -0.1969F, 1.0969F, 0.1126F}}},
    {"Nikon D810", {{0.9369F, -0.3195F, -0.0791F,   -0.4488F, 1.2430F, 0.2301F,   -0.0893F, 0.1796F, 0.6872F}}},
    {"Sony ILCE-A7", {{0.5271F, -0.0712F, -0.0347F,   -0.6153F, 1.3653F, 0.2763F,   -0.1601F, 0.2366F, 0.7242F}}},
    {"Sony ILCE-A7R", kSonyA7R},
    {"Sony ILCE-A7S", kSonyA7R},
};

constexpr CameraMatrix kXyzToProPhoto{
    {1.3459433F, -0.2556075F, -0.0511118F,   -0.5445989F, 1.5081673F, 0.0205351F,   0, 0, 1.2118129F}};
// clang-format on

template <typename Row, typename Matches>
const Row* LongestMatch(std::span<const Row> table, Matches matches)
{
    const Row* best = nullptr;
    for (const Row& row : table) {
        if (matches(row.name) && (!best || row.name.size() > best->name.size()))
            best = &row;
    }
    return best;
}

bool IsPlausible(const CameraMatrix& matrix)
{
    float magnitude = 0;
    for (const float value : matrix.values)
        magnitude += std::abs(value);
    return magnitude >= 1 && magnitude <= 100;
}

} // namespace

std::span<const CameraProfile> CameraProfileTable()
{
    return kProfiles;
}

std::span<const CameraMatrixOverride> CameraMatrixOverrideTable()
{
    return kOverrides;
}

const CameraProfile* LookupCameraProfile(std::string_view cameraKey, std::span<const CameraProfile> table)
{
    return LongestMatch(table, [&](std::string_view name) { return cameraKey.starts_with(name); });
}

CameraMatrix ApplyCameraMatrixOverrides(std::string_view cameraKey, const CameraMatrix& libraryMatrix,
                                        std::span<const CameraMatrixOverride> table)
{
    const CameraMatrixOverride* row =
        LongestMatch(table, [&](std::string_view name) { return cameraKey.find(name) != std::string_view::npos; });
    const CameraMatrix& matrix = row ? row->matrix : libraryMatrix;
    return IsPlausible(matrix) ? matrix : kXyzToProPhoto;
}
