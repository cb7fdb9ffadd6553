#pragma once

#include <QColor>

/// The component that the colour dialog's strip sets. The numbers are stored.
enum class DominantComponentId { Hue = 0, Saturation = 1, Brightness = 2, Red = 3, Green = 4, Blue = 5 };

/// A colour as the dialog's strip and field divide it: the dominant component, and the other two of its model in their
/// order. A hue runs 0..360, everything else 0..255.
struct ColorCoordinates {
    DominantComponentId id = DominantComponentId::Brightness;
    int dominant = 0;
    int first = 0;  ///< Across the field.
    int second = 0; ///< Up the field.

    /// A grey has the hue 0.
    static ColorCoordinates Of(const QColor& color, DominantComponentId id);

    /// Black for an id that names no component.
    QColor ToColor() const;

    int DominantRange() const;
    int FirstRange() const;
};
