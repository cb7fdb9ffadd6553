// The panels that decide a picture's tones and colours.

#include "UILib/crop/CropAndRotateControl.h"
#include "UILib/presets/panelbox/PresetGroupbox.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/window/FilterWindow.h"
#include "look/filter/LookKeys.h"
#include "look/ui/controls/ColorConverterControl.h"
#include "look/ui/controls/DynamicColorControl.h"
#include "look/ui/controls/ToolButtonControl.h"
#include "look/ui/panels/LookPanels.h"
#include "look/ui/panels/PanelBuilder.h"
#include "look/ui/splittoning/SplitToning.h"
#include "look/ui/tonecurve/ChannelItemDelegate.h"
#include "look/ui/tonecurve/ToneCurveControl.h"

#include <QBoxLayout>
#include <QFrame>
#include <QShortcut>

// Stands outside the roll-up panels and so does without a PanelBuilder: it registers its slider
// itself and returns a plain frame, with no switch, reset button or presets.
QWidget* LookPanels::BuildIntensityRow()
{
    const QString label = tr("Overall Intensity");
    auto* slider = new IntSliderControl(Key::OutputIntensity, label, tr("Amount the filter will affect the image."), 20,
                                        100, GetMaxTextWidth({label}));
    // The frame is wider than the panels; this limit keeps the slider to the width of their
    // content.
    slider->setMaximumWidth(m_window.GetRollUpContentWidth());
    slider->setContentsMargins(10, 0, 0, 0);
    m_window.RegisterControl(slider);

    auto* column = new QVBoxLayout;
    column->addWidget(slider);
    QFrame* frame = OVRollUpControl::MakeContentFrame("RollUpFrame", column);
    constexpr int kWiderThanThePanels = 12;
    frame->setFixedWidth(m_window.GetControlPaneWidth() + kWiderThanThePanels);
    return frame;
}

OVRollUpControl* LookPanels::BuildBasicPanel()
{
    PanelBuilder panel(m_window, {tr("Basic"), "Basic", Key::EnableBasic, tr("Enable Basic processing"), true});

    // The buttons carry the filter modes as ints. SplitToning reads the same key to choose how its
    // ramp is rendered.
    auto* mode = new ToolButtonControl(Key::FilterMode);
    mode->AddButton(CodeToInt(FilterMode::ColorFilm), tr("Color"), {});
    // Qt reads a single ampersand in a button text as the mark of a shortcut key; the doubled one
    // shows as one.
    mode->AddButton(CodeToInt(FilterMode::BlackAndWhite), tr("Black && White"), {});
    // Resetting the panel leaves the choice between colour and black and white alone. Add returns
    // the control once it is placed and bound, so both calls fit in one line.
    panel.Panel()->ExcludeFromReset(panel.Add(mode));

    // One column for all seven, measured on five of their labels.
    const int labelWidth =
        GetMaxTextWidth({tr("Exposure"), tr("Clarity"), tr("Shadows"), tr("Highlights"), tr("Saturation")});
    // The Parameter Range slider of the Strips panel counts on these limits: its 100 percent
    // stands for 3 in Exposure and for 100 in the others it narrows. A limit changed here has to
    // change in ParaRangeControls too, or moving that slider back to 100 would not restore it.
    for (const SliderRow& row : std::initializer_list<SliderRow>{
             {Key::Exposure, tr("Exposure"), -3, 3, tr("Higher values make image brighter"), 0.01},
             {Key::Contrast, tr("Contrast"), -100, 100, tr("Higher values increase contrast")},
             {Key::Highlights, tr("Highlights"), -100, 100, tr("Higher values increase image highlights")},
             {Key::Shadows, tr("Shadows"), -100, 100, tr("Higher values increase image shadows")},
             {Key::Clarity, tr("Clarity"), -100, 100, tr("Higher values make image sharper and increase contrast")},
             {Key::Vibrance, tr("Vibrance"), -100, 100, tr("Higher values increase Vibrance")},
             {Key::BasicSaturation, tr("Saturation"), -100, 100, tr("Amount to increase/decrease overall saturation")},
         })
        panel.AddSlider(row, labelWidth);
    panel.Panel()->AddSpacing(8);
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildCropRotatePanel()
{
    // The builder serves only to make the panel from its heading, hence const. The crop control
    // goes in through the window below, so Place does not run for it, and no preset or reset rule
    // is applied.
    const PanelBuilder panel(
        m_window, {tr("Crop And Rotate"), "Crop Ad Rotate", Key::EnableCropAndRotate, tr("Enable Cropping")});
    panel.Panel()->HideChildren();
    // Kept in m_controls, as the panel returned here gives no typed way back to the control.
    m_controls.crop =
        new CropAndRotateControl(*m_window.GetScene(), m_window.Services().library, m_window.Services().session);
    m_window.AddInPreviewControlToRollUp(m_controls.crop, panel.Panel());
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildColorPanel()
{
    PanelBuilder panel(m_window, {tr("Color"), "Color", Key::EnableColorFilter, tr("Enable Color processing"), true});
    // Shared by the two sliders and the colour control of the first box, so that their labels line
    // up although they are different kinds of control.
    const int filterColumn = GetMaxTextWidth({tr("Density"), tr("Cool/Warm"), tr("Color")});
    // Wide enough for the names of the master and highlight saturations too, which have no slider here.
    const int hueColumn = GetMaxTextWidth({tr("Master"), tr("Reds"), tr("Greens"), tr("Blues"), tr("Yellows"),
                                           tr("Cyans"), tr("Magentas"), tr("Highlights")});

    // The controls from here to the next BeginPresetBox are set by the color filter's presets. No
    // EndPresets is needed between boxes, since beginning one replaces the last.
    panel.BeginPresetBox(Key::ColorFilterPreset, "ColorFilter", tr("Color Filter"),
                         tr("Select the preset for the color filter"));
    panel.AddSlider(
        {Key::FilterDensity, tr("Density"), 0, 100, tr("Higher values make the filter color the light more intensely")},
        filterColumn);
    panel.Add(new DynamicColorControl(Key::FilterColor, tr("Color"),
                                      tr("Color of a simulated filter in front of the lens"), filterColumn));
    panel.AddSlider({Key::CoolingWarming, tr("Cool/Warm"), -100, 100,
                     tr("Positive values warm the image, negative values cool it (independent of color filtering "
                        "above)")},
                    filterColumn);
    panel.AddCheckbox(Key::PreserveBrightness, tr("Preserve Luminosity"),
                      tr("Prevents luminosity changes due to color filtering or cooling/warming"));

    panel.BeginPresetBox(Key::ColorConversionPreset, "ColorConversion", tr("Color Sensitivity"),
                         tr("Select the preset for color conversion"));
    // Placed like a slider, but if it is made of smaller parameter controls, Place takes those out
    // of the panel's reset and leaves the reset to the whole.
    panel.Add(new ColorConverterControl(Key::ColorConverter));

    // The box is kept because the separator below is no parameter control and has to be put into
    // it directly.
    PresetGroupbox* saturation =
        panel.BeginPresetBox(Key::ColorSaturationPreset, "ColorSaturation", tr("Color Saturation"),
                             tr("Select the preset for color saturation"));
    // No least width is given, so these three align among themselves, apart from the column of the
    // colour ranges below.
    panel.AddSliders({
        {Key::ShadowSaturation, tr("Shadows"), -100, 100,
         tr("Amount to increase/decrease overall saturation in shadows (dark areas)")},
        {Key::MidtoneSaturation, tr("Midtones"), -100, 100,
         tr("Amount to increase/decrease overall saturation in midtones")},
        {Key::HighlightSaturation, tr("Highlights"), -100, 100,
         tr("Amount to increase/decrease overall saturation in highlights (bright areas)")},
    });
    // The box receives its widgets in the order of these calls, so the line has to be added
    // between the two sets of sliders.
    auto* separator = new QFrame;
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    separator->setFixedHeight(12);
    // Spans the full control width, while Place asks for 95 percent of it as the least width of
    // the sliders around it.
    separator->setMinimumWidth(m_window.GetControlWidth());
    saturation->AddWidget(separator);
    // All six labels are among the texts measured for hueColumn, so that width always decides
    // here. A label added to these rows but not to that measurement could widen the column.
    panel.AddSliders(
        {
            {Key::RedSaturation, tr("Reds"), -100, 100, tr("Amount to saturate red areas")},
            {Key::YellowSaturation, tr("Yellows"), -100, 100, tr("Amount to saturate yellow areas")},
            {Key::GreenSaturation, tr("Greens"), -100, 100, tr("Amount to saturate green areas")},
            {Key::CyanSaturation, tr("Cyans"), -100, 100, tr("Amount to saturate cyan areas")},
            {Key::BlueSaturation, tr("Blues"), -100, 100, tr("Amount to saturate blue areas")},
            {Key::MagentaSaturation, tr("Magentas"), -100, 100, tr("Amount to saturate magenta areas")},
        },
        hueColumn);
    return panel.Panel();
}

OVRollUpControl* LookPanels::BuildToneCurvePanel()
{
    PanelBuilder panel(m_window,
                       {tr("Tone Curve"), "Tone Curve", Key::EnableToneCurve, tr("Enable Tone Curve processing")});

    panel.BeginPresetBox(Key::TonePreset, "Tone", tr("Tone"), tr("Select the preset for the tone"));
    // Both curves stand in the Tone box and are tied to its presets. They are added as not
    // primary, which Place passes on to the window.
    m_controls.monoCurve = panel.Add(new ToneCurveControl(true), false);
    m_controls.colorCurve = panel.Add(new ToneCurveControl(false), false);
    for (const ToneCurveControl* curve : {m_controls.monoCurve, m_controls.colorCurve})
        QObject::connect(curve, &ToneCurveControl::ChangeShowOriginal, m_window.GetScene(),
                         &MainScene::setShowOriginal);
    // One shortcut per channel, for the colour curve alone. The window owns the shortcuts, but the
    // curve is the context of the connection, so a shortcut pressed after the curve is gone calls
    // nothing. Curve and channel are captured by value, as the loop variable ends with each pass.
    for (int channel = 0; channel < kToneCurveChannels; ++channel) {
        QObject::connect(new QShortcut(ToneCurveChannelShortcut(channel), &m_window), &QShortcut::activated,
                         m_controls.colorCurve,
                         [curve = m_controls.colorCurve, channel] { curve->SetChannel(channel); });
    }

    panel.BeginPresetBox(Key::SplitToningPreset, "SplitToning", tr("Split Toning"),
                         tr("Select the preset for split toning"));
    // The constructor has already created the colour and strength controls of both inks, so Place
    // finds them as children and excludes them from the panel's reset. SplitToning itself, which
    // answers for all their keys, stays in it.
    m_controls.splitToning = panel.Add(new SplitToning(m_window.Services().session, m_window.Services().tasks));
    return panel.Panel();
}
