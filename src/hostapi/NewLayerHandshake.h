#pragma once

// How our two plug-ins find each other through the host. When the user wants the result on a new layer, the filter
// renders nothing and records these keys with its event. The automation plug-in hears of the event, prepares the layer
// and runs the filter again on it.

#include "ovlib/system/FourCC.h"

namespace NewLayerKey {
inline constexpr FourCC Version{"NLav"};     ///< Text: kNewLayerKeysVersion.
inline constexpr FourCC Above{"NLab"};       ///< The new layer goes above the current one.
inline constexpr FourCC Copy{"NLdu"};        ///< It is made by copying the layer's pixels.
inline constexpr FourCC Duplicate{"NLde"};   ///< It is made by duplicating the layer.
inline constexpr FourCC NoSelection{"NLis"}; ///< The filtered layer had no selection.
inline constexpr FourCC Opacity{"NLlo"};     ///< Percent; optional.
inline constexpr FourCC ProductName{"NLfn"};
inline constexpr FourCC FilterId{"NLfi"};  ///< The string id of the filter's event.
inline constexpr FourCC LayerName{"NLln"}; ///< Optional.

inline constexpr FourCC Rerun{"NLap"};     ///< Marks the second run; false when that is on a smart object.
inline constexpr FourCC KeepImage{"NLsl"}; ///< The waiting application keeps the image it has.
} // namespace NewLayerKey

inline constexpr char kNewLayerKeysVersion[] = "6";
inline constexpr char kFilterEventId[] = "Velumine 7 Orvella";

/// Entries of the host's descriptor registry.
namespace LayerRunnerEntry {
inline constexpr char Loaded[] = "com.orvella.velumine7.layerrunner.loaded";
inline constexpr char LimitedHost[] = "com.orvella.velumine7.layerrunner.elements";
inline constexpr char Running[] = "Running from Velumine 7 layerrunner";
} // namespace LayerRunnerEntry
