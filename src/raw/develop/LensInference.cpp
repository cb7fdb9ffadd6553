#include "raw/develop/LensInference.h"

#include "raw/develop/CameraNames.h"
#include "raw/develop/LensDatabase.h"
#include "raw/develop/LensTables.h"

#include <cmath>
#include <limits>

namespace {

/// The two texts in which the tables' patterns are looked for, or the camera whose lens is known by point pairs.
struct LensNames {
    std::string_view key;
    std::string_view lens;
    bool pointPairs = false;
};

struct UsualLens {
    std::string_view cameras;
    std::string_view key;
};

/// The first that matches holds; the Fujifilm S1's point pairs are tried between the two lists.
constexpr UsualLens kEarlierUsualLenses[] = {
    {"Nikon D4|Nikon D600|Nikon D610|Nikon D700|Nikon D800", "Nikon F AF 1.0 24-85mm"},
    {"Nikon D3000|Nikon D3100|Nikon D3200|Nikon D3300|Nikon D5000|Nikon D5100|Nikon D5200|Nikon D5300|Nikon D7000|"
     "Nikon D7100",
     "Nikon F AF 1.5 18-55mm"},
    {"Nikon COOLPIX P6000|Nikon COOLPIX P7000|Nikon COOLPIX P7100|Nikon COOLPIX P7800", "Nikon Generic 4.6 6-42.6mm"},
    {"Fujifilm X-T1|Fujifilm X-E1|Fujifilm X-E2", "Fujifilm XF18-55mmF2.8-4"},
    {"Fujifilm X-A1|Fujifilm X-M1", "Fujifilm XC16-50mmF3.5-5.6"},
};

constexpr UsualLens kLaterUsualLenses[] = {
    {"Olympus E-PL5|Olympus E-P5", "Olympus M.14-42mmF3.5-5.6 II"},
    {"Olympus E-PL1|Olympus E-M10", "Olympus M.14-42mmF3.5-5.6 L"},
    {"Samsung NX100|Samsung NX1000|Samsung NX2000", "Samsung 20-50mmF3.5-5.6"},
    {"Samsung NX20|Samsung NX30|Samsung NX200|Samsung NX210|Samsung NX300|Samsung EK-GN120", "Samsung 18-55mmF3.5-5.6"},
    {"Samsung NX10", "Samsung 30mmF2"},
    {"Canon PowerShot S120|Canon PowerShot S110|Canon PowerShot S100", "Canon PowerShot S120"},
    {"Canon PowerShot G15", "Canon PowerShot G16"},
    {"Pentax Q10|Pentax Q7", "Pentax Q02 5-15mm F2.8-4.5"},
    {"Pentax Q", "Pentax Q01 8.5mmF1.9"},
};

LensNames ImpliedNames(std::string_view key, std::string_view lens, float focalLength)
{
    if (ContainsAnyName(key, "Nikon 1 J|Nikon 1 V|Nikon 1 S"))
        return {"Nikon CX", lens};
    if (ContainsAnyName(lens, "Nikkor 35mm f/1.4G ED") || (!ContainsAnyName(lens, "Nikkor") && focalLength == 35))
        return {"Nikkor 35mm f/1.4", lens};
    if (ContainsAnyName(lens, "Nikkor 28-70mm f/2.8"))
        return {"Nikkor 28-70mm f/2.8", lens};
    if (ContainsAnyName(lens, "Nikkor 24-70mm f/2.8"))
        return {"Nikkor 24-70mm f/2.8G ED", lens};
    for (const UsualLens& usual : kEarlierUsualLenses) {
        if (ContainsAnyName(key, usual.cameras))
            return {usual.key, lens};
    }
    // Within 3 mm of 4.3 mm exactly: a difference taken in single precision would round 7.3 mm down onto the limit.
    if (ContainsAnyName(key, "Fujifilm S1") && std::abs(double{focalLength} - 4.3) <= 3)
        return {key, lens, true};
    for (const UsualLens& usual : kLaterUsualLenses) {
        if (ContainsAnyName(key, usual.cameras))
            return {usual.key, lens};
    }
    if (ContainsIgnoringCase(key, "Pentax K-3"))
        return {key, "smc PENTAX-DA 18-135mm F3.5-5.6 ED AL"};
    if (ContainsAnyName(key, "Pentax MX-1"))
        return {"PENTAX 6.0-24mm F1.8-2.5", "PENTAX 6.0-24mm F1.8-2.5"};
    return {key, lens};
}

struct NearestEntry {
    const LensListing* listing = nullptr;
    float focalLength = 0;
    float distance = std::numeric_limits<float>::infinity();
};

/// Of two entries that are equally near, the earlier. With `trueFocalLengths`, each listed focal length is divided by
/// its entry's `focalScale` first.
NearestEntry FindNearest(const std::vector<LensListing>& table, const LensNames& names, float focalLength,
                         bool trueFocalLengths = false)
{
    NearestEntry nearest;
    for (const LensListing& listing : table) {
        if (!ContainsAnyName(names.key, listing.pattern) && !ContainsAnyName(names.lens, listing.pattern))
            continue;
        for (const float listed : listing.focalLengths) {
            const float distance = std::abs(focalLength - (trueFocalLengths ? listed / listing.focalScale : listed));
            if (distance < nearest.distance)
                nearest = {&listing, listed, distance};
        }
    }
    return nearest;
}

/// The same profile with its radius in units of `scale` of the longer side.
LensProfile InUnit(LensProfile profile, float scale)
{
    const float ratio = scale / profile.scale;
    float power = 1;
    for (std::size_t n = 1; n < profile.k.size(); ++n) {
        power *= ratio * ratio;
        profile.k[n] *= power;
    }
    profile.scale = scale;
    return profile;
}

/// Fujifilm's profiles measure the radius in other units.
float ProfileScaleFor(std::string_view key)
{
    if (!ContainsAnyName(key, "Fujifilm") || ContainsAnyName(key, "Fujifilm XQ1"))
        return 1;
    return ContainsAnyName(key, "Fujifilm XF1") ? 0.77F : 0.70710677F;
}

} // namespace

LensModel InferLensModel(std::string_view cameraKey, std::string_view lensName, float focalLength)
{
    if (!(focalLength > 0) || ContainsAnyName(cameraKey, "Panasonic"))
        return NoLensModel{};

    const LensNames names = ImpliedNames(cameraKey, lensName, focalLength);
    if (names.pointPairs)
        return FujifilmS1PointPairs();

    const NearestEntry profiled = FindNearest(LensProfileTable(), names, focalLength);
    // This camera names its focal length in true millimetres, and its entry lists those of the 35 mm frame.
    const NearestEntry simple =
        FindNearest(SimpleLensTable(), names, focalLength, ContainsAnyName(names.key, "Samsung WB2000"));
    const NearestEntry& nearest = profiled.distance < simple.distance ? profiled : simple;
    if (!nearest.listing || !nearest.listing->Corrects(nearest.focalLength))
        return NoLensModel{};
    if (&nearest == &profiled) {
        std::optional<LensProfile> profile = LensProfileAt(profiled.listing->pattern, profiled.focalLength);
        const LensListing& listing = *profiled.listing;
        if (!profile && !listing.lensfunModel.empty()) {
            // Lensfun's radius is that of the lens's own frame. The entry's unit is the one before the change of unit
            // below for the cameras that it is made for, so that those see Lensfun's distortion.
            profile = LookUpLensProfile(listing.lensfunModel, profiled.focalLength);
            if (profile) {
                const float factor = ProfileScaleFor(listing.pattern);
                const float unit = listing.profileScale > 0 ? listing.profileScale : profile->scale / factor;
                profile = InUnit(*profile, unit * factor);
                profile->scale = unit;
            }
        }
        if (!profile)
            return NoLensModel{};
        profile->scale *= ProfileScaleFor(names.key);
        return *profile;
    }
    if (!nearest.listing->lensfunModel.empty()) {
        if (const auto model = LookUpLensDistortion(nearest.listing->lensfunModel, nearest.focalLength))
            return *model;
    }
    return NoLensModel{};
}
