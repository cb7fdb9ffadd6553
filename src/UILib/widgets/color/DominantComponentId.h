#pragma once

#include <QMetaType>

#include <optional>

/// The component that the colour dialog's strip sets, the field setting the other two. The numbers are stored; any
/// other number names no component, and widgets given one paint black.
enum class DominantComponentId { Hue = 0, Saturation = 1, Brightness = 2, Red = 3, Green = 4, Blue = 5 };

/// One component, by its `DominantComponentId` number, and its value: a hue in degrees, everything else 0..255.
struct OVColorComponentValue {
    int component = 0;
    float value = 0;
};

inline bool IsColorComponent(DominantComponentId id)
{
    return id >= DominantComponentId::Hue && id <= DominantComponentId::Blue;
}

/// The components across and up the colour field, for a dominant `id`; none for an id that names no component.
struct NonDominantComponents {
    DominantComponentId first;
    DominantComponentId second;
};

inline std::optional<NonDominantComponents> NonDominantComponentsOf(DominantComponentId id)
{
    using enum DominantComponentId;
    switch (id) {
    case Hue:
        return NonDominantComponents{Saturation, Brightness};
    case Saturation:
        return NonDominantComponents{Hue, Brightness};
    case Brightness:
        return NonDominantComponents{Hue, Saturation};
    case Red:
        return NonDominantComponents{Green, Blue};
    case Green:
        return NonDominantComponents{Red, Blue};
    case Blue:
        return NonDominantComponents{Red, Green};
    }
    return std::nullopt;
}

/// The range of the first non-dominant component: 360 degrees of hue, 255 otherwise, 0 for no component.
inline int FirstComponentRange(DominantComponentId id)
{
    if (!IsColorComponent(id))
        return 0;
    return id == DominantComponentId::Saturation || id == DominantComponentId::Brightness ? 360 : 255;
}

Q_DECLARE_METATYPE(DominantComponentId)
Q_DECLARE_METATYPE(OVColorComponentValue)
