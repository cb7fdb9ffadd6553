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

    /// Where the lens drew what belongs at (x, y). Only tests call it.
    Vector2<float> SourceOf(int x, int y) const { return Vector2<float>(SourceAt(x, y)); }

    /// The part of the picture that `area` is resampled from.
    IntRect SourceRectFor(const IntRect& area) const;

    /// Fills `destination` from `source`, both 16-bit RGB, by bilinear interpolation; positions beyond `source`
    /// take its edge.
    void Apply(const OVImageBuffer& source, OVImageBuffer& destination) const;

private:
    /// `factorAt` takes a distance from the centre in units of `unit` pixels; where it is not above 0, the point itself
    /// is taken. Every point then moves towards the centre by `zoom`.
    LensCorrection(const IntRect& imageRect, Vector2<double> centre, double unit,
                   const std::function<double(double)>& factorAt, double zoom);

    static LensCorrection FromProfile(const LensProfile& profile, const IntRect& imageRect);
    static LensCorrection FromSimpleModel(const SimpleLensModel& model, const IntRect& imageRect);

    /// The factor for a distance from the centre in pixels, read from the table.
    double FactorAt(double distance) const;
    /// The sources of the pixels `left` to `right` - 1 of row `y`, into a vector that is reused from row to row.
    void MapRow(int y, int left, int right, std::vector<Vector2<double>>& sources) const;
    Vector2<double> SourceAt(int x, int y) const;

    IntRect m_imageRect;
    Vector2<double> m_centre;
    double m_zoom;
    /// Evenly over the distances from the centre up to a little beyond the top left corner, in units; those farther
    /// out take the last.
    double m_tableRadius;
    double m_tableSteps; ///< Over a pixel of distance.
    std::vector<float> m_factors;
    bool m_folds = false; ///< Some sources lie nearer the centre than those of pixels nearer it.
};
