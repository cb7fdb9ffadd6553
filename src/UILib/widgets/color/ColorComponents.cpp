/*
 * Splits a colour into a dominant component and two others, and puts it together again. Both
 * switches must keep the same order for each id, or a round trip would swap components.
 */
#include "UILib/widgets/color/ColorComponents.h"

namespace {

QColor Hsv(int hue, int saturation, int value)
{
    QColor color;
    color.setHsv(hue, saturation, value);
    return color;
}

QColor Rgb(int red, int green, int blue)
{
    QColor color;
    color.setRgb(red, green, blue);
    return color;
}

} // namespace

std::optional<ColorComponents> ComponentsOf(const QColor& color, DominantComponentId id)
{
    using enum DominantComponentId;
    switch (id) {
    case Hue:
        // The hue is passed on as it is, so a grey keeps -1 here, which setHsv accepts on the way
        // back.
        return ColorComponents{color.hsvHue(), color.hsvSaturation(), color.value()};
    case Saturation:
        return ColorComponents{color.hsvSaturation(), color.hsvHue(), color.value()};
    case Brightness:
        return ColorComponents{color.value(), color.hsvHue(), color.hsvSaturation()};
    case Red:
        return ColorComponents{color.red(), color.green(), color.blue()};
    case Green:
        return ColorComponents{color.green(), color.red(), color.blue()};
    case Blue:
        return ColorComponents{color.blue(), color.red(), color.green()};
    }
    return std::nullopt;
}

QColor ColorOfComponents(DominantComponentId id, const ColorComponents& components)
{
    using enum DominantComponentId;
    // For Brightness, {200, 210, 128} is value 200, hue 210 and saturation 128, and so becomes
    // Hsv(210, 128, 200).
    const auto [d, first, second] = components;
    switch (id) {
    case Hue:
        return Hsv(d, first, second);
    case Saturation:
        return Hsv(first, d, second);
    case Brightness:
        return Hsv(first, second, d);
    case Red:
        return Rgb(d, first, second);
    case Green:
        return Rgb(first, d, second);
    case Blue:
        return Rgb(first, second, d);
    }
    return {};
}
