#pragma once

#include "look/lensblur/FloatPlane.h"

/// Reads an 8-bit or 16-bit picture as planes of linear light. Threads may share it.
class LinearSource {
public:
    LinearSource(const OVImageBuffer& source, float gamma);

    /// A plane for each colour, multiplied by alpha, then one for alpha if there is any. Beyond its edges the picture
    /// is mirrored.
    FloatPlanes ConvertToLinearPlanes(const IntRect& rect) const;

    /// The plane of one `channel` of those, alone.
    FloatPlane ConvertToLinearPlane(const IntRect& rect, int channel) const;

    /// `count` samples of that plane's row `y` from column `left` on, into `out`: the same values, without a plane.
    void ConvertRow(int channel, int y, int left, int count, float* out) const;

private:
    /// Converts the planes of the channels from `first` on, as many as `planes` holds.
    void Convert(FloatPlanes& planes, int first) const;

    OVImageBuffer m_source;
    std::vector<float> m_linear; ///< For every sample value.
};

/// Multiplies the colours by up to `boost` where they are out of focus and brighter than about `threshold`, so that
/// lights that the camera clipped still spread into bright discs.
void BoostHighlights(std::span<FloatPlane> colors, const FloatPlane& focusMap, float threshold, float boost);
