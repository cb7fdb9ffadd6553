#pragma once

#include "UILib/widgets/color/DominantComponentId.h"

#include <QColor>

#include <optional>

/// A colour as the field and the strip divide it: the dominant component and the two across and up the field.
struct ColorComponents {
    int dominant = 0;
    int first = 0;
    int second = 0;
};

/// A grey's hue is -1, as Qt gives it. None for an id that names no component.
std::optional<ColorComponents> ComponentsOf(const QColor& color, DominantComponentId id);

/// Set rather than made, which takes a hue of 360 for 0. An invalid colour, which paints black, for an id that names
/// no component.
QColor ColorOfComponents(DominantComponentId id, const ColorComponents& components);
