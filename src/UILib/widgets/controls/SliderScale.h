#pragma once

/// Maps between a slider's positions and its values: linearly, or in two linear pieces that meet at a mid-point.
struct SliderScale {
    double valueMinimum = 0;
    double valueMaximum = 0;
    int firstPosition = 0;
    int lastPosition = 0;
    double midFraction = 0; ///< The share of the travel that lies below `midValue`; 0 for a linear scale.
    double midValue = 0;
    bool positionsAreValues = false; ///< Each whole value has a position of its own, as on a slider of whole numbers.

    /// A fraction outside 0..1 makes the scale linear; a value outside the range becomes the minimum.
    void SetMidPoint(double fraction, double value);

    /// Truncates. NaN counts as 0.
    int ValueToPosition(double value) const;
    double PositionToValue(int position) const;
};
