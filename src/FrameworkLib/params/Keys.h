#pragma once

// The parameter keys that the framework itself reads. A filter adds its own to the same namespace.

#include "ovlib/system/FourCC.h"

namespace Key {

// What the set is called. The three maps lead from a language code to a text; the three texts are the entries for the
// user's language, chosen when the set is read.
inline constexpr FourCC SettingName{"SEna"};
inline constexpr FourCC SettingCategory{"SEca"};
inline constexpr FourCC SettingDescription{"SEde"};
inline constexpr FourCC NamesByLanguage{"SEls"};
inline constexpr FourCC CategoriesByLanguage{"SElc"};
inline constexpr FourCC DescriptionsByLanguage{"SEld"};
inline constexpr FourCC IsUserSetting{"SEus"};
inline constexpr FourCC SettingModified{"SEmo"};

/// One of `FilterMode`.
inline constexpr FourCC FilterMode{"FiMO"};
/// On by default, so ask only a set that holds values.
inline constexpr FourCC UnsavedChanges{"FUsC"};
inline constexpr FourCC RandomSeed{"RndS"};
inline constexpr FourCC ProcessVersion{"PrVe"};
/// An Exif orientation code; 0 for none.
inline constexpr FourCC InputOrientation{"InOr"};

inline constexpr FourCC CropAndRotation{"CrRt"};
inline constexpr FourCC CropAspectRatio{"CrAr"};
inline constexpr FourCC EnableCropAndRotate{"CRtE"};

inline constexpr FourCC CreateNewLayer{"NLnl"};
inline constexpr FourCC SuppressFinalRendering{"OVsf"};
/// Registered only for a filter that has no output intensity of its own.
inline constexpr FourCC BaseOutputIntensity{"Intn"};

} // namespace Key

/// The values of `Key::FilterMode`. Each is also the group of the parameters that exist in that mode alone.
namespace FilterMode {
inline constexpr FourCC ColorFilm{"v4cf"};
inline constexpr FourCC BlackAndWhite{"v4bw"};
} // namespace FilterMode
