#pragma once

#include "ovlib/image/OVImageBuffer.h"
#include "raw/develop/LensModel.h"

#include <functional>
#include <optional>

/// Undoes a lens's radial distortion by resampling. It does not change once made, so threads may share it.
class LensCorrection {
public:
    /// The correction of a picture that covers `imageRect` and shows the sensor `sensorRect`, at full size or reduced.
    /// Nothing without a model, or when its points do not determine one.
    static std::optional<LensCorrection> For(const LensModel& model, const IntRect& sensorRect,
                                             const IntRect& imageRect);

    /// The least-squares model, zoomed in a little to hide the uncovered corners. It takes three or more pairs.
    static std::optional<SimpleLensModel> FitFromPoints(const LensPointPairs& points, const IntRect& sensorRect);

    /// Where the lens drew what belongs at (x, y).
    Vector2<float> SourceOf(int x, int y) const;

    /// The part of the picture that `area` is resampled from.
    IntRect SourceRectFor(const IntRect& area) const;

    /// Fills `destination` from `source`, both 16-bit RGB; positions beyond `source` take its edge.
    void Apply(const OVImageBuffer& source, OVImageBuffer& destination) const;

private:
    /// `factorAt` takes a distance from the centre in pixels; where it is not above 0, the point itself is taken.
    /// Every point then moves towards the centre by `zoom`.
    LensCorrection(const IntRect& imageRect, Vector2<float> centre, const std::function<float(float)>& factorAt,
                   float zoom);

    static LensCorrection FromProfile(const LensProfile& profile, const IntRect& imageRect);
    static LensCorrection FromSimpleModel(const SimpleLensModel& model, const IntRect& imageRect);

    IntRect m_imageRect;
    Vector2<float> m_centre;
    std::vector<float> m_factors; ///< By distance from the centre, one for each pixel.
};
