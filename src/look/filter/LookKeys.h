/*
 * Names the look's settings by four-character codes. RegisterLookParameters registers a type and a
 * default under each code, and readers such as ToneCurveFromParameters pass the same kind of code
 * to get a value. The code in quotes is therefore the identity and the C++ name only a handle, so
 * a new code must differ from every other key's, the included ones too. The four curve keys join
 * the same namespace from "ToneCurveKeys.h". Where a setting takes one of a few named choices, the
 * codes of those choices follow after Key.
 */
#pragma once

// The keys of the look's parameters. "LookParameters.cpp" has their types and defaults.

#include "FrameworkLib/params/Keys.h"
#include "look/curves/ToneCurveKeys.h"

namespace Key {

// Basic
inline constexpr FourCC OutputIntensity{"OvIn"};
inline constexpr FourCC EnableBasic{"BScn"};
inline constexpr FourCC PushProcessing{"BWpu"};
inline constexpr FourCC ParameterRange{"CFpr"};
inline constexpr FourCC Denoise{"CFds"};
// A real number, as PushProcessing is; Contrast and the keys after it, down to BasicSaturation,
// are whole numbers.
inline constexpr FourCC Exposure{"CFex"};
inline constexpr FourCC Contrast{"CFbc"};
inline constexpr FourCC Whites{"CFbw"};
inline constexpr FourCC Blacks{"CFbb"};
inline constexpr FourCC Shadows{"CFcs"};
inline constexpr FourCC Highlights{"CFch"};
inline constexpr FourCC Clarity{"CFcl"};
inline constexpr FourCC Vibrance{"CFvb"};
inline constexpr FourCC BasicSaturation{"BAsa"};
inline constexpr FourCC ClarityFormula1{"CCf1"};
inline constexpr FourCC ClarityFormula2{"CCf2"};
// This one and ClarityFormula4 hold reals, 0.2 and 1.0 by default; the other four formulas are
// whole numbers.
inline constexpr FourCC ClarityFormula3{"CCf3"};
inline constexpr FourCC ClarityFormula4{"CCf4"};
inline constexpr FourCC ClarityFormula5{"CCf5"};
inline constexpr FourCC ClarityFormula6{"CCf6"};

// Colour filter
inline constexpr FourCC EnableColorFilter{"CFen"};
// Holds text, like every key here that ends in Preset. The settings beside it are separate
// parameters with values of their own.
inline constexpr FourCC ColorFilterPreset{"PRcf"};
// A colour is one text, "RGB: 255 132 0" by default, so reading it means parsing.
inline constexpr FourCC FilterColor{"CFfc"};
inline constexpr FourCC FilterDensity{"CFfd"};
inline constexpr FourCC CoolingWarming{"CFwa"};
inline constexpr FourCC WarmingColor{"CFwc"};
inline constexpr FourCC CoolingColor{"CFco"};
inline constexpr FourCC PreserveBrightness{"CFpb"};

// Saturation, in colour film only
inline constexpr FourCC ColorSaturationPreset{"PRsa"};
// Like the rest of this group, it is registered for FilterMode::ColorFilm, while most keys serve
// all modes.
inline constexpr FourCC MasterSaturation{"CFsb"};
inline constexpr FourCC RedSaturation{"CSbr"};
inline constexpr FourCC OrangeSaturation{"CSbo"};
inline constexpr FourCC YellowSaturation{"CSby"};
inline constexpr FourCC GreenSaturation{"CSbg"};
inline constexpr FourCC CyanSaturation{"CSbc"};
inline constexpr FourCC BlueSaturation{"CSbb"};
inline constexpr FourCC MagentaSaturation{"CSbm"};
inline constexpr FourCC ShadowSaturation{"CSsh"};
inline constexpr FourCC MidtoneSaturation{"CSmi"};
inline constexpr FourCC HighlightSaturation{"CShi"};

// Conversion to grey, in black and white only
inline constexpr FourCC ColorConversionPreset{"PRcc"};
// Six numbers in one text, "0 40 -10 0 -40 10" by default.
inline constexpr FourCC ColorConverter{"BWcc"};

// Dye strips: each has a switch, a dye and six colour filters
inline constexpr FourCC EnableStrip1{"CFs1"};
inline constexpr FourCC EnableStrip2{"CFs2"};
inline constexpr FourCC EnableStrip3{"CFs3"};
inline constexpr FourCC DyeColor1{"CFd1"};
inline constexpr FourCC DyeColor2{"CFd2"};
inline constexpr FourCC DyeColor3{"CFd3"};
// The final digit is the strip. By default strip 1 has red, yellow and magenta at 100, strip 2
// yellow, green and cyan, and strip 3 cyan, blue and magenta, with every other filter at 0, so any
// two strips share one colour.
inline constexpr FourCC RedFilter1{"CFr1"};
inline constexpr FourCC RedFilter2{"CFr2"};
inline constexpr FourCC RedFilter3{"CFr3"};
inline constexpr FourCC YellowFilter1{"CFy1"};
inline constexpr FourCC YellowFilter2{"CFy2"};
inline constexpr FourCC YellowFilter3{"CFy3"};
inline constexpr FourCC GreenFilter1{"CFg1"};
inline constexpr FourCC GreenFilter2{"CFg2"};
inline constexpr FourCC GreenFilter3{"CFg3"};
inline constexpr FourCC CyanFilter1{"CFc1"};
inline constexpr FourCC CyanFilter2{"CFc2"};
inline constexpr FourCC CyanFilter3{"CFc3"};
inline constexpr FourCC BlueFilter1{"CFb1"};
inline constexpr FourCC BlueFilter2{"CFb2"};
inline constexpr FourCC BlueFilter3{"CFb3"};
inline constexpr FourCC MagentaFilter1{"CFm1"};
inline constexpr FourCC MagentaFilter2{"CFm2"};
inline constexpr FourCC MagentaFilter3{"CFm3"};

// Tone curve and split toning
inline constexpr FourCC EnableToneCurve{"TCen"};
inline constexpr FourCC TonePreset{"PRto"};
inline constexpr FourCC SplitToningPreset{"PRcz"};
inline constexpr FourCC Ink1Color{"BW1c"};
inline constexpr FourCC Ink1Strength{"BW1s"};
inline constexpr FourCC Ink1Position{"BW1p"};
inline constexpr FourCC Ink2Color{"BW2c"};
inline constexpr FourCC Ink2Strength{"BW2s"};
inline constexpr FourCC Ink2Position{"BW2p"};

// Vignette
inline constexpr FourCC EnableVignette{"VGen"};
inline constexpr FourCC VignettePreset{"PRvi"};
inline constexpr FourCC VignetteAmount{"VLva"};
inline constexpr FourCC VignetteSize{"VLvs"};
inline constexpr FourCC VignetteSquareness{"VLrn"};
inline constexpr FourCC VignetteFeather{"VLvf"};
inline constexpr FourCC VignetteDistortionAmount{"VLda"};
inline constexpr FourCC VignetteDistortionSize{"VLds"};
// Two numbers in one text, "0.5 0.5" by default, as in TextureCenter.
inline constexpr FourCC VignetteCenter{"VLce"};
inline constexpr FourCC VignetteBurn{"VLvb"};
inline constexpr FourCC RandomButton{"RndB"};
inline constexpr FourCC RandomReset{"RnrS"};

// Overlays
inline constexpr FourCC EnableTexture{"TXen"};
inline constexpr FourCC TexturePreset{"PRtx"};
inline constexpr FourCC TextureOpacity{"TLop"};
inline constexpr FourCC ProtectCenter{"TLpr"};
inline constexpr FourCC TextureCenter{"TLcp"};
// A text of fields parted by "*^*": an image file name first, then numbers. TexturesLayer and
// LightLeakLayer have the same form.
inline constexpr FourCC BorderLayer{"TBLy"};
inline constexpr FourCC TexturesLayer{"TDLy"};
inline constexpr FourCC LightLeakLayer{"TLLy"};
// Registered as transient, unlike the other overlay keys, which are saved.
inline constexpr FourCC TextureType{"TxMO"};

// Focus
inline constexpr FourCC EnableFocus{"FOen"};
inline constexpr FourCC FocusPreset{"PRfo"};
inline constexpr FourCC BlurOpacity{"CFbo"};
inline constexpr FourCC BlurRadius{"CFbr"};
inline constexpr FourCC BlurLens{"CFlb"};
inline constexpr FourCC SharpenAmount{"CFsa"};
inline constexpr FourCC SharpenRadius{"CFsr"};
inline constexpr FourCC SharpenThreshold{"CFst"};
inline constexpr FourCC SharpenBrightnessOnly{"CFsl"};

// Grain
inline constexpr FourCC EnableGrain{"CGeg"};
inline constexpr FourCC GrainPreset{"PRgr"};
inline constexpr FourCC GrainStrength{"CGst"};
inline constexpr FourCC GrainShadow{"CGsh"};
inline constexpr FourCC GrainMidtone{"CGmi"};
inline constexpr FourCC GrainHighlight{"CGhi"};
inline constexpr FourCC GrainRoughness{"CGgo"};
inline constexpr FourCC GrainColorVariation{"CGgc"};
// Its value is itself a four-character code, kept as an int through CodeToInt; the same goes for
// FilmFormat and BokehPreviewMode.
inline constexpr FourCC GrainColorSystem{"CGcs"};
inline constexpr FourCC AutomaticGrainSize{"CGau"};
inline constexpr FourCC FilmFormat{"CGff"};
inline constexpr FourCC RelativeGrainSize{"CGsr"};
inline constexpr FourCC AbsoluteGrainSize{"CGsa"};
inline constexpr FourCC GrainMidtoneThreshold{"GrMi"};
inline constexpr FourCC GrainHighlightThreshold{"GrHi"};

// Infrared
inline constexpr FourCC EnableInfrared{"IRen"};
inline constexpr FourCC InfraredPreset{"PRir"};
inline constexpr FourCC InfraredColorContrast{"IRco"};
inline constexpr FourCC HalationOpacity{"IRho"};
inline constexpr FourCC HalationSpread{"IRhg"};

// Lens blur
inline constexpr FourCC EnableBokeh{"BKen"};
inline constexpr FourCC LensPreset{"PRln"};
// Has a registered range, 0 to 100, as have BokehZoom, BokehGrainStrength and BokehGrainSize, to
// bound the cost of a render.
inline constexpr FourCC BokehAmount{"BKmb"};
inline constexpr FourCC ApertureShape{"BKas"};
// The one ranged key that may go below zero: -100 to 100.
inline constexpr FourCC BokehCreamy{"BKcr"};
inline constexpr FourCC ApertureRotation{"BKro"};
inline constexpr FourCC BokehTwist{"BKtw"};
inline constexpr FourCC ApertureCurvature{"BKbc"};
inline constexpr FourCC InvertSelection{"BKse"};
inline constexpr FourCC BokehPreviewMode{"BKpm"};
inline constexpr FourCC SharpenSelectionEdge{"BKco"};
inline constexpr FourCC SmoothBlending{"BKaa"};
inline constexpr FourCC UseLegacyKernels{"BKqb"};
inline constexpr FourCC BokehZoom{"BKsf"};
inline constexpr FourCC HighlightSelectionThreshold{"BKht"};
inline constexpr FourCC HighlightBoostAmount{"BKea"};
inline constexpr FourCC BokehGrainStrength{"BKgr"};
inline constexpr FourCC BokehGrainSize{"BKgs"};
// One text whose default has nine numbers. Unlike the colours and centres, it is not registered as
// a text that holds numbers.
inline constexpr FourCC FocusRegions{"BKre"};

} // namespace Key

/// The values of `Key::FilmFormat`.
namespace FilmFormat {
// These values stand outside Key because Key::FilmFormat is already a constant there, and one
// scope cannot hold a namespace and a variable of the same name.
inline constexpr FourCC Small{"fiF1"};  ///< 135
inline constexpr FourCC Medium{"fiF2"}; ///< 120
inline constexpr FourCC Large{"fiF3"};  ///< 4 x 5 inches
} // namespace FilmFormat

/// The default of `Key::GrainColorSystem`.
inline constexpr FourCC kAdditiveGrain{"CGad"};

/// The values of `Key::BokehPreviewMode`.
namespace BokehPreviewMode {
inline constexpr FourCC Picture{"BKpp"};
inline constexpr FourCC DepthMap{"BKpd"};
} // namespace BokehPreviewMode
