/*
 * Checks a decoded header's quantisation tables and estimates a quality from them. Both entry
 * points reach a component's table through one lookup, which gives null when there is none. The
 * first tests the tables of all the components, while the second goes by the first component's
 * alone.
 */
#include "FrameworkLib/imageio/JpegTables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr unsigned kLargestBaselineValue = 255;

/// The luminance table that the qualities of the JPEG standard's own tables scale, in natural order.
constexpr std::array<unsigned, DCTSIZE2> kStandardLuminance{
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

// Null both for a slot number out of range and for a slot that no table was stored in.
const JQUANT_TBL* TableOf(const jpeg_decompress_struct& jpeg, int component)
{
    const int slot = jpeg.comp_info[component].quant_tbl_no;
    return slot >= 0 && slot < NUM_QUANT_TBLS ? jpeg.quant_tbl_ptrs[slot] : nullptr;
}

} // namespace

bool TablesFitEncoder(const jpeg_decompress_struct& jpeg)
{
    for (int component = 0; component < jpeg.num_components; ++component) {
        const JQUANT_TBL* table = TableOf(jpeg, component);
        if (!table || std::any_of(std::begin(table->quantval), std::end(table->quantval),
                                  [](UINT16 value) { return value == 0 || value > kLargestBaselineValue; }))
            return false;
    }
    return true;
}

std::optional<int> QualityOfTables(const jpeg_decompress_struct& jpeg)
{
    const JQUANT_TBL* table = jpeg.num_components > 0 ? TableOf(jpeg, 0) : nullptr;
    if (!table)
        return std::nullopt;
    // A quality q scales the standard table by s percent: 5000 / q below 50, 200 - 2q from there on.
    std::vector<double> percents;
    for (int i = 0; i < DCTSIZE2; ++i) {
        // A zero entry gives no ratio. Both arrays are in natural order, so one index serves both.
        if (table->quantval[i] != 0)
            percents.push_back(100.0 * table->quantval[i] / kStandardLuminance[i]);
    }
    if (percents.empty())
        return std::nullopt;
    // Entries that were rounded or clipped to 1 or 255 give ratios off the true scale; the median
    // keeps a few of them from shifting the result.
    const auto middle = percents.begin() + static_cast<std::ptrdiff_t>(percents.size() / 2);
    std::nth_element(percents.begin(), middle, percents.end());
    const double scale = *middle;
    // Inverts the scaling: a first entry of 8 against 16 is 50 percent, so quality 75; 32 is 200
    // percent, so 25.
    const double quality = scale <= 100 ? (200 - scale) / 2 : 5000 / scale;
    return std::clamp(static_cast<int>(std::lround(quality)), 1, 100);
}
