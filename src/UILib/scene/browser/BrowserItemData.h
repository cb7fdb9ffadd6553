#pragma once

#include "ovlib/system/FourCC.h"

/// The keys of the graphics-item data that the browser keeps on its cells and headers.
namespace BrowserItemData {

/// The row's index in the browser's list (int), on cells and grid headers.
inline constexpr int kListIndex = static_cast<int>(FourCC("inLs").Value());
/// The header under which a cell was laid out (a void pointer to a `FolderItem`), on cells.
inline constexpr int kFolder = static_cast<int>(FourCC("pFOL").Value());
/// Whether the thumbnail shown is preliminary (bool), on cells.
inline constexpr int kPreliminary = static_cast<int>(FourCC("imth").Value());

} // namespace BrowserItemData
