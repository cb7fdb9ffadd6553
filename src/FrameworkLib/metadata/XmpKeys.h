#pragma once

/// The properties in which a sidecar holds what the user has done.
namespace XmpProperty {
inline constexpr char Rating[] = "Xmp.xmp.Rating";
inline constexpr char PercentRating[] = "Xmp.MicrosoftPhoto.Rating";
inline constexpr char RenderParams[] = "Xmp.orvelumine.renderparams";
inline constexpr char AlreadyApplied[] =
    "Xmp.crs.AlreadyApplied"; ///< "True" in an export: look and crop are in the pixels.
inline constexpr char HasCrop[] = "Xmp.crs.HasCrop";

/// The angle, whose sign is the opposite of ours, then left, top, right and bottom.
inline constexpr const char* Crop[] = {"Xmp.crs.CropAngle", "Xmp.crs.CropLeft", "Xmp.crs.CropTop", "Xmp.crs.CropRight",
                                       "Xmp.crs.CropBottom"};
} // namespace XmpProperty

inline constexpr int kPercentPerStar = 20;

constexpr bool IsQuarterTurn(int orientation)
{
    return orientation == 6 || orientation == 8;
}
