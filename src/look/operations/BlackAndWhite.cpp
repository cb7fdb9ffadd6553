/*
 * Turns colour into grey by splitting each pixel into hue components, weighing them by six
 * absorptions and, if asked, scaling the result by an infrared response. The settings are read
 * from the parameters first; the conversion then mixes in sRGB on the instruction set picked at
 * run time. Highway includes this file again for each target, so what must exist once stands under
 * HWY_ONCE.
 */
#include "look/operations/BlackAndWhite.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/operations/LookValues.h"
#include "look/operations/WorkingImage.h"

#include <QStringList>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "look/operations/BlackAndWhite.cpp"
#include <hwy/foreach_target.h>

#include "look/operations/simd/Color-inl.h"

HWY_BEFORE_NAMESPACE();
namespace HWY_NAMESPACE {
namespace {

void MixToGray(const BlackAndWhiteSettings& settings, const OVImageBuffer& srgb, OVImageBuffer& gray)
{
    for (const Run run : Runs(gray.rect)) {
        const Rgb color = LoadRgb(srgb, run);
        Floats mixed = SplitIntoHueComponents(color).Filtered(settings.absorption);
        if (settings.infraredContrast != 0)
            mixed = mixed * InfraredResponse(color, settings.infraredContrast);
        StoreChannel(Clamp01(mixed), gray, run);
    }
}

} // namespace
} // namespace HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

HWY_EXPORT(MixToGray);

std::optional<std::array<double, 6>> ParseColorConverter(const QString& text)
{
    // Empty fields count: six numbers with a doubled space make seven fields and give nothing. A
    // field that is not a number reads as 0.
    const QStringList fields = text.split(' ');
    std::array<double, 6> numbers{};
    if (fields.size() != std::ssize(numbers))
        return {};
    std::ranges::transform(fields, numbers.begin(), [](const QString& field) { return field.toDouble(); });
    return numbers;
}

BlackAndWhiteSettings BlackAndWhiteSettings::From(const MediaParams& params, const SrgbTransforms& transforms)
{
    auto numbers = ParseColorConverter(GetParamText(params, Key::ColorConverter));
    if (!numbers || !GetParamBool(params, Key::EnableColorFilter))
        numbers = ParseColorConverter(ParameterRegistry::DefaultOf(Key::ColorConverter).toString());

    BlackAndWhiteSettings settings;
    // Turns the scale round: -50 gives an absorption of 1, 0 gives 0.5 and 50 gives 0.
    std::ranges::transform(numbers.value(), settings.absorption.begin(),
                           [](double number) { return 0.5F - float(number) * 0.01F; });
    if (GetParamBool(params, Key::EnableInfrared))
        settings.infraredContrast = GetParamPercent(params, Key::InfraredColorContrast);
    settings.transforms = transforms;
    return settings;
}

void ConvertToBlackAndWhite(const BlackAndWhiteSettings& settings, const OVImageBuffer& color, OVImageBuffer& gray)
{
    // The grey is mixed from sRGB values, so it must be filled before the last step converts it in
    // place.
    HWY_DYNAMIC_DISPATCH(MixToGray)(settings, settings.transforms.InSrgb(color), gray);
    CopyAlpha(color, gray);
    settings.transforms.FromSrgb(gray);
}

#endif
