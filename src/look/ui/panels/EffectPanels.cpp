// The panels of what the lens, the film and the years add to a picture.

#include "FrameworkLib/product/HostKind.h"
#include "UILib/presets/panelbox/PresetGroupbox.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/controls/CheckboxControl.h"
#include "UILib/widgets/controls/RandomSeedControl.h"
#include "UILib/widgets/controls/RotationControl.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/window/FilterWindow.h"
#include "look/filter/LookKeys.h"
#include "look/ui/lensblur/InPreviewRegionsControl.h"
#include "look/ui/lensblur/KernelControl.h"
#include "look/ui/overlays/TextureBrowser.h"
#include "look/ui/panels/LookPanels.h"
#include "look/ui/panels/PanelBuilder.h"

#include <QGroupBox>

// Turns a point on the screen into one on the picture, for the controls that let the user pick a
// place in the preview. The scene is fetched once, when the mapper is made, so the window must
// have its scene before the Vignette and Overlays panels are built, and that scene must last as
// long as the mapper is used.
VignetteCenterControl::PointMapper LookPanels::PreviewMapper() const
{
    return [scene = m_window.GetScene()](QPoint point) { return scene->MapGlobalToImage(point.x(), point.y()); };
}

OVRollUpControl* LookPanels::BuildVignettePanel()
{
    // The title is translated, while the second name is the same in every language.
    PanelBuilder panel(m_window, {tr("Vignette"), "Vignette", Key::EnableVignette, tr("Enable Vignette processing")});
    // What is added from here to EndPresets belongs to the preset box, so the place of a control
    // in this method decides whether a vignette preset covers it.
    panel.BeginPresetBox(Key::VignettePreset, "Vignette", {}, tr("Select the preset for vignette"));
    panel.AddSliders({
        {Key::VignetteAmount, tr("Amount"), -100, 100,
         tr("Intensity of vignette. If you set the value to 0, the vignette will disappear. Negative values create a "
            "white vignette, positive values create a black vignette.")},
        {Key::VignetteSize, tr("Size"), -100, 100,
         tr("The radius of the vignette. Negative values shrink the vignette, positive values enlarge it.")},
        {Key::VignetteSquareness, tr("Roundness"), -100, 100,
         tr("Controls the shape of the vignette. Negative values make it square, positive values make it circular.")},
        {Key::VignetteFeather, tr("Softness"), 0, 100, tr("Controls how abruptly the image fades out.")},
        {Key::VignetteDistortionAmount, tr("Distortion"), 0, 100,
         tr("Amount to randomly displace the edge of the vignette for a more handmade look.")},
        {Key::VignetteDistortionSize, tr("Lump Size"), 1, 100, tr("Size of the lumps in the distorted vignette")},
    });
    // Added before the box is closed, so the center counts as part of a vignette preset.
    panel.Add(new VignetteCenterControl(
        Key::VignetteCenter, PreviewMapper(), tr("Vignette Location:"),
        tr("Position the vignette by clicking this button and then select the center point in the display area")));
    panel.EndPresets();
    // Comes after EndPresets, so picking a vignette preset leaves the random seed as it is.
    panel.Add(new RandomSeedControl(m_window.Services().session, Key::RandomSeed));
    panel.Panel()->AddSpacing(8);
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildOverlaysPanel()
{
    PanelBuilder panel(m_window, {tr("Overlays"), "Overlays", Key::EnableTexture, tr("Enable Overlays processing")});
    // Add hands back the control it was given, which is kept so that the window can reach the
    // browser through Built(). This panel has no preset box of its own.
    m_controls.overlays = panel.Add(new TextureBrowser(m_window.Services().session, PreviewMapper()));
    panel.Panel()->AddSpacing(8);
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildFocusPanel()
{
    PanelBuilder panel(m_window, {tr("Focus"), "Focus", Key::EnableFocus, tr("Enable Focus processing")});
    // The box is not closed by hand, as nothing outside it follows: one focus preset covers both
    // the Sharpen and the Blur group.
    panel.BeginPresetBox(Key::FocusPreset, "Focus", {}, tr("Select the preset for the focus tab"));

    panel.BeginGroup(tr("Sharpen"));
    // Both radii in this panel are relative to the image size, so the same setting spans more
    // pixels in a larger picture.
    panel.AddSliders({
        {Key::SharpenAmount, tr("Amount"), 0, 100, tr("Amount to apply unsharp masking")},
        {Key::SharpenRadius, tr("Radius"), 1, 100,
         tr("Radius for unsharp masking (relative to image size, rather than in pixels)")},
        {Key::SharpenThreshold, tr("Threshold"), 0, 100, tr("Threshold for unsharp masking")},
    });
    // Joins the Sharpen group because the next group has not begun; moving it below that call
    // would put it under Blur.
    panel.AddCheckbox(Key::SharpenBrightnessOnly, tr("Sharpen Brightness Only"),
                      tr("Preserve color by sharpening only the brightness channel"));

    panel.BeginGroup(tr("Blur"));
    panel.AddSliders({
        {Key::BlurOpacity, tr("Opacity"), 0, 100, tr("Visibility of the blurring effect")},
        {Key::BlurRadius, tr("Radius"), 1, 100,
         tr("Distance that features are smeared (relative to image size, rather than in pixels)")},
        {Key::BlurLens, tr("Lens Warp"), 0, 100,
         tr("Amount the lens blurs the edges of the image relative to the center")},
    });
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildGrainPanel()
{
    PanelBuilder panel(m_window, {tr("Grain"), "Grain", Key::EnableGrain, tr("Enable Grain processing")});
    // A reference, so that the widgets appended below land in m_controls; a copy would be lost on
    // return. The list is not cleared first, so building the panel twice would list both sets.
    QList<QWidget*>& sections = m_controls.grainSections;

    // The list ends up with four widgets in the order of the panel: the preset box, then the
    // Amount, Type and Size groups. A new group needs the same append to be among them.
    sections << panel.BeginPresetBox(Key::GrainPreset, "Grain", {}, tr("Select the preset for the grain tab"));
    // The second argument is the width of the label column, which the Bokeh panel measures for its
    // lens sliders. Here it is 0, so no common column is asked for.
    panel.AddSlider(
        {Key::GrainStrength, tr("Overall Grain Strength"), 0, 200, tr("Affects grain visibility in all areas")}, 0);

    sections << panel.BeginGroup(tr("Amount"));
    panel.AddSliders({
        {Key::GrainShadow, tr("Shadow"), 0, 100, tr("Visibility of density variations in shadows")},
        {Key::GrainMidtone, tr("Midtone"), 0, 100, tr("Visibility of density variations in midtones")},
        {Key::GrainHighlight, tr("Highlight"), 0, 100, tr("Visibility of density variations in highlights")},
    });

    sections << panel.BeginGroup(tr("Type"));
    panel.AddSliders({
        {Key::GrainRoughness, tr("Roughness"), 0, 100, tr("Controls the sharpness of grain edges")},
        {Key::GrainColorVariation, tr("Color Variation"), 0, 100, tr("Controls how much hue and saturation change")},
        {Key::PushProcessing, tr("Push Processing"), 0, 3, tr("Increases contrast and grain.  Slightly loses detail."),
         0.1},
    });

    sections << panel.BeginGroup(tr("Size"));
    panel.AddCheckbox(Key::AutomaticGrainSize, tr("Automatic"),
                      tr("When on, grain size is determined from the film format and image size"));
    // Each choice is stored as the number of its enum value, so the texts can be translated or
    // reworded without changing saved settings.
    panel.AddListBox(Key::FilmFormat, tr("Film Format:"),
                     tr("Size of the film being simulated (larger format results in smaller grain)"),
                     {{CodeToInt(FilmFormat::Small), tr("135 (24x36mm)")},
                      {CodeToInt(FilmFormat::Medium), tr("120 (56mm tall)")},
                      {CodeToInt(FilmFormat::Large), tr("4x5 inches")}});
    // The first slider adjusts the size worked out from film format and image, and its range is
    // even as a factor: 0.2 is a fifth and 5 is five times. The second gives the size in pixels
    // and takes no account of the format.
    panel.AddSliders({
        {Key::RelativeGrainSize, tr("Relative Size"), 0.2, 5,
         tr("Nudges the grain size that is determined from film format and image size"), 0.1},
        {Key::AbsoluteGrainSize, tr("Pixel Size"), 1, 15,
         tr("Diameter of the density variations (in pixels), independent of film format or image size"), 0.1},
    });

    // A preset sets only the keys of its box's controls, so these two need a slider, though nobody sees it.
    for (const auto& [key, label] : {std::pair(Key::GrainMidtoneThreshold, tr("Grain Midtone Threshold")),
                                     std::pair(Key::GrainHighlightThreshold, tr("Grain Highlight Threshold"))}) {
        auto* slider = new DoubleSliderControl(key, label, tr("Hidden"), 0, 0, 1, 0.1);
        // The slider is in no layout, so the panel has to be made its parent to own and delete it;
        // without a parent it would also count as a window of its own.
        slider->setParent(panel.Panel());
        // A child hidden explicitly stays hidden when its parent is shown, so opening the panel
        // does not bring it up.
        slider->hide();
        // Needed because the slider was not added through the builder, which would otherwise not
        // know that it belongs to the box.
        panel.TieToPresets(slider);
    }
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildIRPanel()
{
    PanelBuilder panel(m_window, {tr("IR"), "IR", Key::EnableInfrared, tr("Enable IR processing")});
    // One preset covers the infrared conversion and the halation sliders together, since all three
    // are added to the same box.
    panel.BeginPresetBox(Key::InfraredPreset, "IR", {}, tr("Select the preset for infrared conversion"));
    panel.AddSliders({
        {Key::InfraredColorContrast, tr("Color Contrast"), 0, 100,
         tr("Darken blues (like skies) and brighten greens (like plants)")},
        {Key::HalationOpacity, tr("Halation Opacity"), 0, 100, tr("Visibility of the glow around bright areas")},
        {Key::HalationSpread, tr("Halation Spread"), 1, 100, tr("Size of the glow around bright areas")},
    });
    panel.Panel()->AddSpacing(4);
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildBokehPanel()
{
    // The order of the sections sets the reach of a lens preset. The focus region comes before the
    // preset box and grain matching after EndPresets, so a preset changes neither; the lens
    // sliders, the aperture and the highlights lie between.
    PanelBuilder panel(m_window, {tr("Bokeh"), "Bokeh", Key::EnableBokeh, tr("Enable Bokeh processing")});
    panel.Panel()->AddSpacing(20);
    // The width of the widest of the five labels, measured once because the sliders are added in
    // two calls and must still line up.
    const int lensColumn = GetMaxTextWidth({tr("Amount"), tr("Zoom"), tr("Twist"), tr("Creamy"), tr("Curvature")});

    auto* invert = new CheckboxControl(Key::InvertSelection, tr("Invert Selection"),
                                       tr("Invert the selection mask. This does not affect the built-in shapes."));
    // The checkbox is handed to the region control instead of being added through the builder, so
    // it is registered with the window here.
    m_window.RegisterControl(invert);
    m_controls.focusRegions =
        new InPreviewRegionsControl(m_window.Services().session, Key::FocusRegions, Qt::white, invert,
                                    Key::BokehPreviewMode, BokehPreviewMode::Picture, BokehPreviewMode::DepthMap);
    // Outside a plug-in the checkbox is only hidden: it still exists, and the region control still
    // holds it.
    invert->setVisible(CurrentHostKind() == HostKind::PlugIn);
    m_window.AddInPreviewControlToWidget(m_controls.focusRegions, panel.BeginGroup(tr("Focus Region")));
    // Show Mask swaps the preview for the focus map while it is held: the look stays as it was.
    m_window.RegisterDisplayKey(Key::BokehPreviewMode);

    panel.BeginPresetBox(Key::LensPreset, "BokehLens", tr("Lens"), tr("Select a lens preset"));
    // Added apart from the other lens sliders because its midpoint has to be set on the slider
    // that the call returns.
    panel.AddSlider({Key::BokehAmount, tr("Amount"), 0, 100, tr("Amount of blur")}, lensColumn)->SetMidPoint(0.7, 50);
    panel.AddSliders(
        {
            {Key::BokehZoom, tr("Zoom"), 0, 100,
             tr("Create a zooming motion seen in high-end tilt-shift lenses. This effect can be turned into a spin by "
                "adjusting the Twist slider.")},
            {Key::BokehTwist, tr("Twist"), -100, 100,
             tr("Twist the zooming effect to create spiral and spinning motion effects.")},
            {Key::BokehCreamy, tr("Creamy"), -100, 100,
             tr("Positive values create smooth and creamy bokeh. Negative values create hollow-shaped bokeh.")},
            {Key::ApertureCurvature, tr("Curvature"), -100, 100,
             tr("Positive values make the shape more round. Negative values make the shape more star-like.")},
        },
        lensColumn);
    // Made before the kernel control, whose constructor takes it. It does not pass through the
    // builder's Add, so it is registered with the window and tied to the presets by hand.
    auto* rotation = new RotationControl(Key::ApertureRotation, tr("Rotation"), tr("Rotation of the aperture opening"));
    m_window.RegisterControl(rotation);
    panel.TieToPresets(rotation);
    panel.Add(new KernelControl(m_window.Services().session, Key::ApertureShape, {},
                                tr("Shape of the aperture opening. This shape will be most noticeable in the "
                                   "highlights."),
                                {60, 60}, rotation));

    // The preset box is still open, so the highlight settings are part of a lens preset.
    panel.BeginGroup(tr("Highlights"));
    panel.AddSliders({
        {Key::HighlightSelectionThreshold, tr("Threshold"), 0, 100,
         tr("Higher thresholds cause more pixels to be brightened.")},
        {Key::HighlightBoostAmount, tr("Boost"), 0, 100, tr("Brighten highlights by this amount.")},
    });
    // Grain matching is fitted to the grain of the picture at hand, and stays outside so that
    // trying another lens does not disturb it.
    panel.EndPresets();

    panel.BeginGroup(tr("Grain Matching"));
    // The column is measured for these two labels alone, with 5 added: if the wider one takes 48,
    // the column is 53.
    panel.AddSliders(
        {
            {Key::BokehGrainStrength, tr("Strength"), 0, 100,
             tr("Adjust grain intensity in the blurred areas until it matches the grain in the original image.")},
            {Key::BokehGrainSize, tr("Size"), 0, 100,
             tr("Adjust grain size in the blurred areas until it matches the grain in the original image.")},
        },
        GetMaxTextWidth({tr("Strength"), tr("Size")}) + 5);

    // Stored too, or the first click on the title of a panel that was left open would only close it again.
    panel.Panel()->ApplyExpanded(false);
    // The panel therefore starts closed each time it is built, whatever state was stored before.
    panel.Panel()->SaveExpandedState(false);
    return panel.Panel();
}
