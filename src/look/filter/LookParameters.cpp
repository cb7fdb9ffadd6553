/*
 * Describes each of the look's parameters once, in a table, and hands that table to the
 * ParameterRegistry. RegisterLookParameters first registers the rows, then adds ranges for a few
 * costly keys and marks the texts that hold numbers. The two shorter lists only refine rows, so a
 * key named there needs its row as well. All three tables are constexpr and private to this file,
 * so other code gets at these defaults through the registry.
 */
#include "look/filter/LookParameters.h"

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/params/ParameterRegistry.h"
#include "look/filter/LookKeys.h"

#include <variant>

namespace {

using enum Persistence;

// One parameter of the table below. The rows fill it by position, so a new field belongs at the
// end, with a default, or every row would have to change. The table is constexpr, which is why
// texts are plain pointers to literals here and default texts become Qt strings only at
// registration.
struct Row {
    // The identity of the parameter, by which kCostBounds and kNumberTexts refer to a row. Some
    // keys, such as FilterMode and RandomSeed, come from the included headers and not from
    // "LookKeys.h" itself.
    FourCC key;
    // The way the literal is written picks the alternative: 0 for Denoise makes an int, 0.0 for
    // Exposure a double. Shortening BlurRadius's 5.0 to 5 would therefore turn a real parameter
    // into a whole-number one. A FourCC is no alternative, so FilmFormat and the other coded
    // choices pass through CodeToInt and are held as int.
    std::variant<bool, int, double, const char*> defaultValue; ///< Its type is the parameter's.
    // Not an identifier: names such as "Shadow", "Zoom" or "Reset" do not say which feature they
    // belong to, so code must go by the key.
    const char* displayName;
    // Four rows are Transient: the unsaved-changes flag, the crop and rotation, the texture type
    // and the bokeh preview mode. As the fields are positional, a row that sets a group must write
    // Saved before it, as the saturation rows do.
    Persistence persistence = Saved;
    // The saturation rows belong to FilterMode::ColorFilm and the two grey conversion rows to
    // FilterMode::BlackAndWhite; the others keep AllModes. The same ColorFilm code is also the
    // default value in the first row, but there it goes through CodeToInt.
    FourCC group = ParameterGroup::AllModes;
};

// Stored presets rely on these defaults, down to the blank that ends some of the colours.
constexpr Row kRows[] = {
    {Key::FilterMode, CodeToInt(FilterMode::ColorFilm), "Filter Mode"},
    {Key::UnsavedChanges, true, "Unsaved Changes", Transient},
    {Key::RandomSeed, 1, "Random Seed"},
    {Key::CropAndRotation, "", "Crop And Rotation", Transient},
    {Key::CropAspectRatio, "", "Aspect Ratio"},
    {Key::EnableCropAndRotate, true, "Crop And Rotate Enable"},

    {Key::OutputIntensity, 100, "Output Intensity"},
    {Key::EnableBasic, true, "Enable Basic"},
    {Key::PushProcessing, 0.0, "Push Processing"},
    {Key::ParameterRange, 100, "Parameter Range"},
    {Key::Denoise, 0, "Denoise"},
    {Key::Exposure, 0.0, "Exposure"},
    {Key::Contrast, 0, "Contrast"},
    {Key::Whites, 0, "White"},
    {Key::Blacks, 0, "Black"},
    {Key::Shadows, 0, "Shadows"},
    {Key::Highlights, 0, "Highlights"},
    {Key::Clarity, 0, "Clarity"},
    {Key::Vibrance, 0, "Vibrance"},
    {Key::BasicSaturation, 0, "Basic Saturation"},
    {Key::ClarityFormula1, 0, "Clarity Formula 1"},
    {Key::ClarityFormula2, 100, "Clarity Formula 2"},
    {Key::ClarityFormula3, 0.2, "Clarity Formula 3"},
    {Key::ClarityFormula4, 1.0, "Clarity Formula 4"},
    {Key::ClarityFormula5, 20, "Clarity Formula 5"},
    {Key::ClarityFormula6, 100, "Clarity Formula 6"},

    {Key::EnableColorFilter, true, "Enable Color Filter"},
    {Key::ColorFilterPreset, "Factory: -8-Off", "Color Filter Preset"},
    {Key::FilterColor, "RGB: 255 132 0", "Filter Color"},
    {Key::FilterDensity, 0, "Filter Density"},
    {Key::CoolingWarming, 0, "Cooling/Warming"},
    {Key::WarmingColor, "RGB: 234 224 184", "Warming Color"},
    {Key::CoolingColor, "RGB: 212 235 253", "Cooling Color"},
    {Key::PreserveBrightness, true, "Preserve Brightness"},

    {Key::ColorSaturationPreset, "Factory: -8-Neutral", "Color Saturation Preset", Saved, FilterMode::ColorFilm},
    {Key::MasterSaturation, 0, "Master Saturation", Saved, FilterMode::ColorFilm},
    {Key::RedSaturation, 0, "Red Saturation", Saved, FilterMode::ColorFilm},
    {Key::OrangeSaturation, 0, "Orange Saturation", Saved, FilterMode::ColorFilm},
    {Key::YellowSaturation, 0, "Yellow Saturation", Saved, FilterMode::ColorFilm},
    {Key::GreenSaturation, 0, "Green Saturation", Saved, FilterMode::ColorFilm},
    {Key::CyanSaturation, 0, "Cyan Saturation", Saved, FilterMode::ColorFilm},
    {Key::BlueSaturation, 0, "Blue Saturation", Saved, FilterMode::ColorFilm},
    {Key::MagentaSaturation, 0, "Magenta Saturation", Saved, FilterMode::ColorFilm},
    {Key::ShadowSaturation, 0, "Shadow Saturation", Saved, FilterMode::ColorFilm},
    {Key::MidtoneSaturation, 0, "Midtone Saturation", Saved, FilterMode::ColorFilm},
    {Key::HighlightSaturation, 0, "Highlight Saturation", Saved, FilterMode::ColorFilm},

    {Key::ColorConversionPreset, "Factory: Default", "Color Conversion Preset", Saved, FilterMode::BlackAndWhite},
    {Key::ColorConverter, "0 40 -10 0 -40 10", "Color Converter", Saved, FilterMode::BlackAndWhite},

    {Key::EnableStrip1, false, "Enable Strip 1"},
    {Key::EnableStrip2, false, "Enable Strip 2"},
    {Key::EnableStrip3, false, "Enable Strip 3"},
    {Key::DyeColor1, "RGB: 255 0 0 ", "Dye Color 1"},
    {Key::DyeColor2, "RGB: 0 255 0 ", "Dye Color 2"},
    {Key::DyeColor3, "RGB: 0 0 255 ", "Dye Color 3"},
    {Key::RedFilter1, 100, "Red Filter 1"},
    {Key::RedFilter2, 0, "Red Filter 2"},
    {Key::RedFilter3, 0, "Red Filter 3"},
    {Key::YellowFilter1, 100, "Yellow Filter 1"},
    {Key::YellowFilter2, 100, "Yellow Filter 2"},
    {Key::YellowFilter3, 0, "Yellow Filter 3"},
    {Key::GreenFilter1, 0, "Green Filter 1"},
    {Key::GreenFilter2, 100, "Green Filter 2"},
    {Key::GreenFilter3, 0, "Green Filter 3"},
    {Key::CyanFilter1, 0, "Cyan Filter 1"},
    {Key::CyanFilter2, 100, "Cyan Filter 2"},
    {Key::CyanFilter3, 100, "Cyan Filter 3"},
    {Key::BlueFilter1, 0, "Blue Filter 1"},
    {Key::BlueFilter2, 0, "Blue Filter 2"},
    {Key::BlueFilter3, 100, "Blue Filter 3"},
    {Key::MagentaFilter1, 100, "Magenta Filter 1"},
    {Key::MagentaFilter2, 0, "Magenta Filter 2"},
    {Key::MagentaFilter3, 100, "Magenta Filter 3"},

    {Key::EnableToneCurve, true, "Enable Tone Curve"},
    {Key::TonePreset, "Factory: -8-Neutral", "Tone Preset"},
    {Key::CurveRgb, "RGBCurve: 2 0 0 0 0 0 0 1 1", "RGB"},
    {Key::CurveRed, "RedCurve: 2 0 0 0 0 0 0 1 1", "Red"},
    {Key::CurveGreen, "GreenCurve: 2 0 0 0 0 0 0 1 1", "Green"},
    {Key::CurveBlue, "BlueCurve: 2 0 0 0 0 0 0 1 1", "Blue"},
    {Key::SplitToningPreset, "Factory: -8-Off", "Split Toning"},
    {Key::Ink1Color, "RGB: 252 202 0 ", "Ink 1 Color"},
    {Key::Ink1Strength, 0, "Ink 1 Strength"},
    {Key::Ink1Position, 100, "Ink 1 Position"},
    {Key::Ink2Color, "RGB: 0 0 60 ", "Ink 2 Color"},
    {Key::Ink2Strength, 0, "Ink 2 Strength"},
    {Key::Ink2Position, 15, "Ink 2 Position"},

    {Key::EnableVignette, true, "Enable Vignette"},
    {Key::VignettePreset, "Factory: -8-Off", "Vignette Preset"},
    {Key::VignetteAmount, 0, "Vignette Amount"},
    {Key::VignetteSize, 20, "Vignette Size"},
    {Key::VignetteSquareness, 60, "Vignette Squareness"},
    {Key::VignetteFeather, 90, "Vignette Feather"},
    {Key::VignetteDistortionAmount, 20, "Vignette Distortion Amount"},
    {Key::VignetteDistortionSize, 40, "Vignette Distortion Size"},
    {Key::VignetteCenter, "0.5 0.5", "Vignette Center"},
    {Key::VignetteBurn, 50, "Vignette Burn"},
    {Key::RandomButton, 0, "Random"},
    {Key::RandomReset, 0, "Reset"},

    {Key::EnableTexture, true, "Enable Texture"},
    {Key::TexturePreset, "Factory: -8-Off", "Texture Preset"},
    {Key::TextureOpacity, 100, "Texture Opacity"},
    {Key::ProtectCenter, 25, "Protect Center"},
    {Key::TextureCenter, "0.5 0.5", "Texture Center"},
    {Key::BorderLayer, "GrungeFrame1_rgb.jpg*^*0*^*0*^*1*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*1", "Border Layer"},
    {Key::TexturesLayer, "dust6_rgb.jpg*^*2*^*0*^*0.2*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*1", "Textures Layer"},
    {Key::LightLeakLayer, "LightLeak_CornerBlob_rgb.jpg*^*2*^*1*^*1*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*0*^*1",
     "Light Leak Layer"},
    {Key::TextureType, "Border", "Texture Type", Transient},

    {Key::EnableFocus, true, "Enable Focus"},
    {Key::FocusPreset, "Factory: -8-Off", "Focus Preset"},
    {Key::BlurOpacity, 0, "Blur Opacity"},
    {Key::BlurRadius, 5.0, "Blur Radius"},
    {Key::BlurLens, 0, "Blur Lens"},
    {Key::SharpenAmount, 0.0, "Sharpen Amount"},
    {Key::SharpenRadius, 25.0, "Sharpen Radius"},
    {Key::SharpenThreshold, 0.0, "Sharpen Threshold"},
    {Key::SharpenBrightnessOnly, true, "Sharpen Brightness Only"},

    {Key::EnableGrain, true, "Grain Enable"},
    {Key::GrainPreset, "Factory: -8-Off", "Grain Preset"},
    {Key::GrainStrength, 0.0, "Grain Strength"},
    {Key::GrainShadow, 25.0, "Shadow"},
    {Key::GrainMidtone, 35.0, "Midtone"},
    {Key::GrainHighlight, 10.0, "Highlight"},
    {Key::GrainRoughness, 50, "Roughness"},
    {Key::GrainColorVariation, 20, "Color Variation"},
    {Key::GrainColorSystem, CodeToInt(kAdditiveGrain), "Color System"},
    {Key::AutomaticGrainSize, true, "Automatic Grain Size"},
    {Key::FilmFormat, CodeToInt(FilmFormat::Small), "Film Format"},
    {Key::RelativeGrainSize, 1.0, "Relative Grain Size"},
    {Key::AbsoluteGrainSize, 1.5, "Absolute Grain Size"},
    {Key::GrainMidtoneThreshold, 0.5, "Grain Midtone Threshold"},
    {Key::GrainHighlightThreshold, 1.0, "Grain Highlight Threshold"},

    {Key::EnableInfrared, true, "Enable IR"},
    {Key::InfraredPreset, "Factory: -8-Off", "IR Preset"},
    {Key::InfraredColorContrast, 0, "Color Contrast"},
    {Key::HalationOpacity, 0, "Halation Opacity"},
    {Key::HalationSpread, 20.0, "Halation Spread"},

    {Key::EnableBokeh, true, "Enable Bokeh"},
    {Key::LensPreset, "Factory: -8-Off", "Lens Preset"},
    {Key::BokehAmount, 0, "Bokeh Amount"},
    {Key::ApertureShape, "Internal&Circle", "Aperture Shape"},
    {Key::BokehCreamy, 10, "Creamy"},
    {Key::ApertureRotation, 0, "Aperture Rotation"},
    {Key::BokehTwist, 0, "Twist"},
    {Key::ApertureCurvature, 0, "Aperture Curvature"},
    {Key::InvertSelection, false, "Invert Selection"},
    {Key::BokehPreviewMode, CodeToInt(BokehPreviewMode::Picture), "Preview Display Mode", Transient},
    {Key::SharpenSelectionEdge, 100, "Sharpen Selection Edge"},
    {Key::SmoothBlending, 20, "Smooth Blending"},
    {Key::UseLegacyKernels, false, "Use Legacy Kernels"},
    {Key::BokehZoom, 0, "Zoom"},
    {Key::HighlightSelectionThreshold, 20, "Highlight Selection Threshold"},
    {Key::HighlightBoostAmount, 0, "Highlight Boost Amount"},
    {Key::BokehGrainStrength, 0, "Bokeh grain Strength"},
    {Key::BokehGrainSize, 0, "Bokeh grain Size"},
    {Key::FocusRegions, "1 0 1 0 0 0.2 0.2 0 0.4", "Blur In-Preview Regions"},
};

/// The values beyond which the lens blur's kernels, and with them the time and memory of a render, would grow without
/// end: a file may hold any number, but these keys are brought into what their controls offer. Every other value is
/// read as it stands, and each operation holds it to what its own formula allows.
constexpr std::pair<FourCC, ValueRange> kCostBounds[] = {
    {Key::BokehAmount, {0, 100}},        // the kernel's reach grows with the amount
    {Key::BokehCreamy, {-100, 100}},     // and with the creamy rim
    {Key::BokehZoom, {0, 100}},          // below 0 the kernel grows as the zoom factor falls towards 0
    {Key::BokehGrainStrength, {0, 100}}, // the blur's grain
    {Key::BokehGrainSize, {0, 100}},
};

/// The texts that are made of numbers and read as a whole. The focus regions are not among them: their reader
/// repairs each field by itself.
constexpr FourCC kNumberTexts[] = {
    Key::FilterColor,    Key::WarmingColor, Key::CoolingColor, Key::DyeColor1,      Key::DyeColor2,
    Key::DyeColor3,      Key::Ink1Color,    Key::Ink2Color,    Key::VignetteCenter, Key::TextureCenter,
    Key::ColorConverter, Key::CurveRgb,     Key::CurveRed,     Key::CurveGreen,     Key::CurveBlue,
};

} // namespace

// Until this has run, the registry has none of the defaults, names or ranges given here. It reads
// only constant tables, so each call passes the same values in the same order.
void RegisterLookParameters()
{
    for (const Row& row : kRows) {
        // std::visit needs one return type for all alternatives, and QVariant can serve while
        // still keeping the type apart: true stays a bool, 100 an int, 0.2 a double. A const char*
        // becomes a QString, which holds its own copy of the text. A type added to the variant
        // must be one that a QVariant can be built from, or this lambda does not compile.
        const QVariant defaultValue = std::visit([](auto value) { return QVariant(value); }, row.defaultValue);
        // The call takes the group before the persistence, the reverse of their order in Row.
        ParameterRegistry::Register(row.key, defaultValue, row.displayName, row.group, row.persistence);
    }
    // Runs after the rows, so each key bounded here is already registered. The defaults lie within
    // their ranges: BokehCreamy starts at 10 between -100 and 100, the other four at 0, the low
    // end of 0 to 100. A changed default or range has to keep that true.
    for (const auto& [key, range] : kCostBounds)
        ParameterRegistry::SetRange(key, range);
    // The registered type of these is only a string, which does not show that "0.5 0.5" or "RGB:
    // 255 132 0" stands for numbers, so they are marked by key. A new colour, centre or curve text
    // needs an entry in kNumberTexts besides its row. Preset and layer texts stay out, as they
    // hold names.
    for (const FourCC key : kNumberTexts)
        ParameterRegistry::SetHoldsNumbers(key);
}
