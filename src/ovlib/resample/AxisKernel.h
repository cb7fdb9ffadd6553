#pragma once

#include "ovlib/geometry/IntRect.h"

#include <array>
#include <functional>

inline constexpr int kLanczosLobes = 3;
inline constexpr int kLanczosTableSize = 8192;

/// The Lanczos window from its centre to the end of its last lobe.
const std::array<float, kLanczosTableSize>& GetLanczosLUT();

/// 4 when enlarging; else an even number that grows with `scale`, the source pixels per output pixel, up to `size`.
int NumberOfTaps(int lobes, float scale, int size);

/// The columns or the rows of a rectangle.
struct AxisRange {
    int first = 0;
    int end = 0;

    static AxisRange ColumnsOf(const IntRect& rect) { return {rect.left, rect.right}; }
    static AxisRange RowsOf(const IntRect& rect) { return {rect.top, rect.bottom}; }

    int Size() const { return SaturateToInt(std::int64_t{end} - first); }
};

/// Where the pixels of a destination range lie in the source range that is stretched onto it.
struct AxisMapping {
    AxisMapping(AxisRange source, AxisRange dest);

    float SourcePosition(int destIndex) const { return (float(destIndex) - destCentre) * scale + sourceCentre; }

    float scale;
    float sourceCentre;
    float destCentre;
};

/// For each pixel along one axis of the output: the weights, adding up to 1, of a window of source pixels.
///
/// Every factory takes the output pixels `wanted` and the source pixels `available`, which are not empty. Taps beyond
/// those are reflected at the edge pixel.
struct AxisKernel {
    int taps = 0;
    std::vector<int> starts;    ///< The first source pixel of each window.
    std::vector<float> weights; ///< `taps` for each window.

    static AxisKernel Nearest(const AxisMapping& mapping, AxisRange wanted, AxisRange available);
    static AxisKernel Lanczos(const AxisMapping& mapping, AxisRange wanted, AxisRange available);

    /// A fixed number of taps, weighted by `profile(distance)`.
    static AxisKernel Fixed(const AxisMapping& mapping, AxisRange wanted, AxisRange available, int taps,
                            const std::function<float(float)>& profile);

    /// The source pixels that the windows cover.
    AxisRange Reach() const;
};
