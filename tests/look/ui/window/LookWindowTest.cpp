/*
 * Runs the look window on two photographs and checks its sliders, rules, panels, tone curves,
 * presets and layout through the controls that a user would reach. Each test calls Start(), after
 * setting any preferences that the window reads as it is built, then finds controls by parameter
 * key or panels by title. ShowSet() brings in a set of values from outside, while
 * SetValueAndNotify() on a slider stands for an edit. Results are read from the window's current
 * parameters, the photographs or the widgets themselves.
 */
#include "FrameworkLib/params/ParameterRegistry.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/presets/panelbox/PresetGroupbox.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/MainView.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/ControlLayoutWidget.h"
#include "look/curves/ToneCurveText.h"
#include "look/ui/CurveInputs.h"
#include "look/ui/VelumineWindow.h"
#include "look/ui/controls/VignetteCenterControl.h"
#include "look/ui/tonecurve/ColorPickButton.h"
#include "look/ui/tonecurve/CurveCanvas.h"
#include "look/ui/tonecurve/ToneCurveControl.h"
#include "support/Gestures.h"
#include "support/MainWindowTest.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/WindowParts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <set>

namespace {

// Off unless a test switches it on, which has to happen before Start() for the "Strips" panel to
// be there.
constexpr Preference<bool> kShowStrips{"FilterDialog/Velumine/Show Strip Tab", false};

/// The look window, on two photographs of which the first is selected.
class LookWindow : public MainWindowTest<VelumineWindow> {
protected:
    /// The second photograph takes `values` and becomes the current one, so that the window shows them as a whole.
    void ShowSet(const std::map<FourCC, QVariant>& values)
    {
        // Starts from what the photograph already has, so values from earlier calls in the same
        // test stay unless they are named again.
        MediaParams set = photos[1]->GetRenderParams();
        for (const auto& [key, value] : values)
            set.SetValue(key, value);
        photos[1]->SetRenderParams(set, true);
        window->GetScene()->setDirty(photos[1]); // As the window does when it gives an image a stored set.
        // Selecting the current photograph again would change nothing, so the first is visited in
        // between to make the window read the new set.
        if (window->GetScene()->CurrentImage() == photos[1])
            Select(0);
        Select(1);
    }

    void Select(int photo) const
    {
        // With two photographs, one press of an arrow key is enough to reach either. The scene may
        // change its image later, hence the wait.
        Press(photo == 0 ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->GetScene()->CurrentImage() == photos[photo]; }));
    }

    ParameterControl& Control(FourCC key) const
    {
        ParameterControl* control = window->ControlOf(key);
        // The result is a reference and cannot be null, so a missing control ends the whole run
        // with its key in the message.
        if (!control)
            qFatal("No control for %s", qPrintable(key.ToString()));
        return *control;
    }
    SliderControl& Slider(FourCC key) const
    {
        auto* slider = qobject_cast<SliderControl*>(&Control(key));
        if (!slider)
            qFatal("The control of %s is no slider", qPrintable(key.ToString()));
        return *slider;
    }
    /// Clicks the Basic panel's button for colour film (0) or black and white (1).
    void ChooseMode(int button) const
    {
        QToolButton* mode = Control(Key::FilterMode).findChildren<QToolButton*>().at(button);
        ClickAt(*mode, mode->rect().center());
    }
    // Read from the window. Tests that also care about the stored photograph ask photos[] as well.
    QVariant Current(FourCC key) const { return window->CurrentParameters().GetValue(key); }

    /// The panels from top to bottom, by their titles.
    QStringList PanelTitles() const
    {
        QStringList titles;
        for (const OVRollUpControl* panel : Panels())
            titles << Title(*panel);
        return titles;
    }
    std::vector<OVRollUpControl*> Panels() const
    {
        // findChildren() follows the tree of objects and not the screen, so the panels are sorted
        // by their height on the screen further down.
        const QList<OVRollUpControl*> all = window->findChildren<OVRollUpControl*>();
        std::vector<OVRollUpControl*> panels(all.begin(), all.end());
        // Those of the look have a reset button, and the browser's do not.
        std::erase_if(panels, [](const OVRollUpControl* panel) {
            return panel->isHidden() || !panel->findChild<QWidget*>("filterResetButton");
        });
        std::ranges::sort(panels, {}, [](const OVRollUpControl* panel) { return panel->mapToGlobal(QPoint()).y(); });
        return panels;
    }
    static QString Title(const OVRollUpControl& panel)
    {
        // The arrow and the title are buttons with the same object name; only the title has a
        // text.
        for (const QToolButton* button : panel.findChildren<QToolButton*>("RollUpButton")) {
            if (!button->text().isEmpty())
                return button->text();
        }
        return {};
    }
    OVRollUpControl& Panel(const QString& title) const
    {
        // Unlike Panels(), this also finds a panel that is hidden, so a test can check that it is.
        for (OVRollUpControl* panel : window->findChildren<OVRollUpControl*>()) {
            if (Title(*panel) == title)
                return *panel;
        }
        qFatal("No panel %s", qPrintable(title));
    }

    /// The tone curve that the mode shows.
    ToneCurveControl& ShownCurve() const
    {
        // The window has one curve control for colour and one for black and white, and keeps the
        // other hidden.
        for (ToneCurveControl* curve : window->findChildren<ToneCurveControl*>()) {
            if (!curve->isHidden())
                return *curve;
        }
        qFatal("No tone curve is shown");
    }
    /// Clicks at a point of the canvas's square, as a fraction of its width and height from the top left.
    void ClickCurve(QPointF at) const
    {
        auto* canvas = ShownCurve().findChild<CurveCanvas*>();
        // Heights count from the top, so a small y means a bright output, while x is the curve's
        // input as it stands: 0.25 adds a point at input 0.25.
        const QPoint position(int(at.x() * canvas->width()), int(at.y() * canvas->height()));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, position);
    }
};

// The range expected of the slider that belongs to a key.
struct SliderCase {
    FourCC key;
    double minimum, maximum;
};

TEST_F(LookWindow, EverySliderWritesItsKeyInItsRangeAndTypeAndShowsAPushedValue)
{
    Start();
    const SliderCase sliders[] = {
        {Key::OutputIntensity, 20, 100},
        {Key::Exposure, -3, 3},
        {Key::Contrast, -100, 100},
        {Key::Highlights, -100, 100},
        {Key::Shadows, -100, 100},
        {Key::Clarity, -100, 100},
        {Key::Vibrance, -100, 100},
        {Key::BasicSaturation, -100, 100},
        {Key::FilterDensity, 0, 100},
        {Key::CoolingWarming, -100, 100},
        {Key::ShadowSaturation, -100, 100},
        {Key::MidtoneSaturation, -100, 100},
        {Key::HighlightSaturation, -100, 100},
        {Key::RedSaturation, -100, 100},
        {Key::YellowSaturation, -100, 100},
        {Key::GreenSaturation, -100, 100},
        {Key::CyanSaturation, -100, 100},
        {Key::BlueSaturation, -100, 100},
        {Key::MagentaSaturation, -100, 100},
        {Key::VignetteAmount, -100, 100},
        {Key::VignetteSize, -100, 100},
        {Key::VignetteSquareness, -100, 100},
        {Key::VignetteFeather, 0, 100},
        {Key::VignetteDistortionAmount, 0, 100},
        {Key::VignetteDistortionSize, 1, 100},
        {Key::SharpenAmount, 0, 100},
        {Key::SharpenRadius, 1, 100},
        {Key::SharpenThreshold, 0, 100},
        {Key::BlurOpacity, 0, 100},
        {Key::BlurRadius, 1, 100},
        {Key::BlurLens, 0, 100},
        {Key::GrainStrength, 0, 200},
        {Key::GrainShadow, 0, 100},
        {Key::GrainMidtone, 0, 100},
        {Key::GrainHighlight, 0, 100},
        {Key::GrainRoughness, 0, 100},
        {Key::GrainColorVariation, 0, 100},
        {Key::PushProcessing, 0, 3},
        {Key::RelativeGrainSize, 0.2, 5},
        {Key::AbsoluteGrainSize, 1, 15},
        {Key::InfraredColorContrast, 0, 100},
        {Key::HalationOpacity, 0, 100},
        {Key::HalationSpread, 1, 100},
        {Key::BokehAmount, 0, 100},
        {Key::BokehZoom, 0, 100},
        {Key::BokehTwist, -100, 100},
        {Key::BokehCreamy, -100, 100},
        {Key::ApertureCurvature, -100, 100},
        {Key::HighlightSelectionThreshold, 0, 100},
        {Key::HighlightBoostAmount, 0, 100},
        {Key::BokehGrainStrength, 0, 100},
        {Key::BokehGrainSize, 0, 100},
    };

    std::map<FourCC, QVariant> pushed;
    for (const auto& [key, minimum, maximum] : sliders) {
        SCOPED_TRACE(key.ToString().toStdString());
        SliderControl& slider = Slider(key);
        EXPECT_EQ(slider.Minimum(), minimum);
        EXPECT_EQ(slider.Maximum(), maximum);

        slider.SetValueAndNotify(maximum);
        const QVariant written = Current(key);
        // The written type must be that of the registered default, since a reader of the parameter
        // expects an int or a double accordingly.
        EXPECT_EQ(written.type(), ParameterRegistry::DefaultOf(key).type());
        EXPECT_EQ(written.toDouble(), maximum);
        // The first photograph is the selected one, so the edit must have reached it and not just
        // the window.
        EXPECT_EQ(photos[0]->GetDoubleValue(key), maximum);

        // About a quarter up the range and different from the maximum just written: -100 to 100
        // gives -50, -3 to 3 gives -3 + 2 = -1, and 0.2 to 5 gives 1.2. Rounding the distance
        // keeps whole ranges whole, as int keys need.
        const double between = minimum + std::round((maximum - minimum) / 4);
        pushed[key] = written.type() == QVariant::Int ? QVariant(int(between)) : QVariant(between);
    }

    // The second photograph brings all the values at once, so the sliders now have to follow
    // without having been moved.
    ShowSet(pushed);
    // A thousandth of the range is allowed for the slider's own steps, which is 0.2 for -100 to
    // 100.
    for (const auto& [key, minimum, maximum] : sliders)
        EXPECT_NEAR(Slider(key).Value(), pushed[key].toDouble(), (maximum - minimum) / 1000)
            << qPrintable(key.ToString());
}

/// What the rules leave usable, or there at all, for a set of values.
struct RuleCase {
    std::map<FourCC, QVariant> values;
    // Empty by default, so that a case names only the controls it makes a claim about.
    std::vector<FourCC> enabled = {}, disabled = {}, shown = {}, hidden = {};
};

TEST_F(LookWindow, TheRulesFollowAWholeSetAndEveryEdit)
{
    Start();
    using namespace Key;
    // The controls that depend on the grain strength; the cases below and the edits at the end use
    // the same list.
    const std::vector<FourCC> grainDetails{GrainShadow,       GrainMidtone,        GrainHighlight,
                                           GrainRoughness,    GrainColorVariation, AutomaticGrainSize,
                                           RelativeGrainSize, AbsoluteGrainSize,   Key::FilmFormat};
    // After the values come the keys that are enabled, disabled, shown and hidden. Values stay on
    // the photograph from case to case, so a case names each one that its rule depends on.
    const RuleCase cases[] = {
        {{{GrainStrength, 0.0}, {AutomaticGrainSize, true}},
         {},
         grainDetails,
         {RelativeGrainSize},
         {AbsoluteGrainSize}},
        {{{GrainStrength, 40.0}, {AutomaticGrainSize, false}},
         {GrainShadow, AbsoluteGrainSize},
         {Key::FilmFormat},
         {AbsoluteGrainSize},
         {RelativeGrainSize}},
        {{{GrainStrength, 40.0}, {AutomaticGrainSize, true}}, {Key::FilmFormat, RelativeGrainSize}, {}, {}, {}},
        {{{VignetteAmount, 0}, {VignetteDistortionAmount, 30}},
         {},
         {VignetteSize, VignetteSquareness, VignetteFeather, VignetteDistortionAmount, VignetteCenter,
          VignetteDistortionSize}},
        {{{VignetteAmount, 10}, {VignetteDistortionAmount, 0}},
         {VignetteSize, VignetteSquareness, VignetteFeather, VignetteDistortionAmount, VignetteCenter},
         {VignetteDistortionSize}},
        {{{FilterDensity, 0},
          {BlurOpacity, 0},
          {SharpenAmount, 0.0},
          {HalationOpacity, 0},
          {BokehZoom, 0},
          {BokehAmount, 0}},
         {},
         {FilterColor, BlurRadius, BlurLens, SharpenRadius, SharpenThreshold, SharpenBrightnessOnly, HalationSpread,
          BokehTwist, BokehGrainStrength, BokehGrainSize}},
        {{{FilterDensity, 5},
          {BlurOpacity, 5},
          {SharpenAmount, 5.0},
          {HalationOpacity, 5},
          {BokehZoom, 5},
          {BokehAmount, 5}},
         {FilterColor, BlurRadius, BlurLens, SharpenRadius, SharpenThreshold, SharpenBrightnessOnly, HalationSpread,
          BokehTwist, BokehGrainStrength, BokehGrainSize}},
        {{{ApertureShape, "Internal&Circle"}}, {BokehCreamy}, {ApertureRotation, ApertureCurvature}},
        {{{ApertureShape, "Internal&Heart"}}, {ApertureRotation, BokehCreamy}, {ApertureCurvature}},
        {{{ApertureShape, "Internal&Blades6"}}, {ApertureRotation, BokehCreamy, ApertureCurvature}},
        {{{ApertureShape, "My shape"}}, {ApertureRotation}, {BokehCreamy, ApertureCurvature}},
        {{{Key::FilterMode, CodeToInt(FilterMode::BlackAndWhite)}},
         {},
         {},
         {ColorConversionPreset},
         {ColorSaturationPreset, SharpenBrightnessOnly, GrainColorVariation}},
        {{{Key::FilterMode, CodeToInt(FilterMode::ColorFilm)}},
         {},
         {},
         {ColorSaturationPreset, SharpenBrightnessOnly, GrainColorVariation},
         {ColorConversionPreset}},
    };

    const auto check = [&](const RuleCase& rule) {
        for (const FourCC key : rule.enabled)
            EXPECT_TRUE(Control(key).isEnabled()) << qPrintable(key.ToString());
        for (const FourCC key : rule.disabled)
            EXPECT_FALSE(Control(key).isEnabled()) << qPrintable(key.ToString());
        // A control in a folded panel is not visible either, so this asks whether the control
        // itself was hidden.
        for (const FourCC key : rule.shown)
            EXPECT_FALSE(Control(key).isHidden()) << qPrintable(key.ToString());
        for (const FourCC key : rule.hidden)
            EXPECT_TRUE(Control(key).isHidden()) << qPrintable(key.ToString());
    };
    // The trace spells out the values, as the checks alone would name the control but not the
    // case.
    for (const RuleCase& rule : cases) {
        QStringList shown;
        for (const auto& [key, value] : rule.values)
            shown << key.ToString() + '=' + value.toString();
        SCOPED_TRACE(shown.join(' ').toStdString());
        ShowSet(rule.values);
        check(rule);
    }

    // An edit is judged with the rest of the current set.
    ShowSet({{VignetteAmount, 0}, {VignetteDistortionAmount, 0}});
    // Only the amount is raised: its details become usable, but the size of the distortion waits
    // for a distortion that is not 0.
    Slider(VignetteAmount).SetValueAndNotify(10);
    check({{}, {VignetteSize, VignetteCenter}, {VignetteDistortionSize}});
    Slider(VignetteDistortionAmount).SetValueAndNotify(20);
    check({{}, {VignetteDistortionSize}});
    // The strength is edited alone, so the rule has to switch off all the details without a new
    // set being shown.
    Slider(GrainStrength).SetValueAndNotify(0);
    check({{}, {}, grainDetails});

    // Grain switched off for every look leaves its details unusable however strong.
    Pref::DisableGrain.Set(true);
    ShowSet({{GrainStrength, 50.0}, {AutomaticGrainSize, true}});
    check({{}, {}, grainDetails});
}

TEST_F(LookWindow, TheCurveOfEitherModeShowsTheEditsMadeInTheOther)
{
    Start();
    ChooseMode(0);
    // Adds a point at input 0.25 between the two ends. Only the inputs are compared, so the output
    // given by the click's height does not matter.
    ClickCurve({0.25, 0.5});
    EXPECT_EQ(CurveInputs(Current(Key::CurveRgb).toString()), (std::vector<float>{0, 0.25, 1}));

    // The click is its own undo step, with the point that it added.
    window->Undo();
    EXPECT_EQ(CurveInputs(Current(Key::CurveRgb).toString()), (std::vector<float>{0, 1}));
    window->Redo();
    ASSERT_EQ(CurveInputs(Current(Key::CurveRgb).toString()), (std::vector<float>{0, 0.25, 1}));

    // From here the other curve control is on screen. It writes the same parameter, so the new
    // point must join the one set in colour.
    ChooseMode(1);
    EXPECT_EQ(Current(Key::FilterMode).toInt(), CodeToInt(FilterMode::BlackAndWhite));
    EXPECT_EQ(ShownCurve().findChild<QComboBox*>()->currentText(), "Gray");
    ClickCurve({0.75, 0.25});
    EXPECT_EQ(CurveInputs(Current(Key::CurveRgb).toString()), (std::vector<float>{0, 0.25, 0.75, 1}));

    ChooseMode(0);
    // Back in colour the shown curve must already have the point at 0.75; if it had kept its old
    // state, this click would lose it.
    ClickCurve({0.5, 0.5});
    EXPECT_EQ(CurveInputs(Current(Key::CurveRgb).toString()), (std::vector<float>{0, 0.25, 0.5, 0.75, 1}));
}

TEST_F(LookWindow, ResetsKeepTheModeAndGiveTheMixerItsDefault)
{
    Start();
    ChooseMode(1);
    Slider(Key::Contrast).SetValueAndNotify(30);
    // The mixer has six sliders but one parameter, a text with the six values in the order of the
    // sliders.
    const auto mixerSlider = Control(Key::ColorConverter).findChildren<SliderControl*>();
    ASSERT_EQ(mixerSlider.size(), 6);
    mixerSlider[2]->SetValueAndNotify(25);
    // Only the third value has changed, from the default -10 to 25.
    EXPECT_EQ(Current(Key::ColorConverter).toString(), "0 40 25 0 -40 10");

    // Resets the contrast that the panel holds, but not the film mode, although its buttons are in
    // the same panel.
    Panel("Basic").Reset();
    EXPECT_EQ(Current(Key::Contrast).toInt(), 0);
    EXPECT_EQ(Current(Key::FilterMode).toInt(), CodeToInt(FilterMode::BlackAndWhite));

    Panel("Color").Reset();
    EXPECT_EQ(Current(Key::ColorConverter).toString(), "0 40 -10 0 -40 10");
    // The sliders have to follow the reset too, and not only the parameter.
    EXPECT_EQ(mixerSlider[2]->Value(), -10);
    EXPECT_EQ(photos[0]->GetValueString(Key::ColorConverter), "0 40 -10 0 -40 10");
}

TEST_F(LookWindow, PanelsStandInOrderAndTheCropAndBokehPanelsTakeTurns)
{
    Start();
    const QStringList standalone{"Basic",    "Crop And Rotate", "Color", "Tone Curve", "Vignette",
                                 "Overlays", "Focus",           "Grain", "IR",         "Bokeh"};
    EXPECT_EQ(PanelTitles(), standalone);
    EXPECT_FALSE(Panel("Crop And Rotate").IsExpanded());
    EXPECT_FALSE(Panel("Bokeh").IsExpanded());
    EXPECT_EQ(Slider(Key::OutputIntensity).Minimum(), 20);

    // Below the navigator, a little wider than the panels; below the panels, a picture that takes the height left.
    const QWidget* intensity = window->ControlOf(Key::OutputIntensity)->parentWidget()->parentWidget();
    ASSERT_EQ(intensity->objectName(), "RollUpFrame");
    EXPECT_EQ(intensity->width(), window->GetControlPaneWidth() + 12);
    const QVBoxLayout* column = window->findChild<ControlLayoutWidget*>()->GetLayout();
    // The picture is the last item of the column, and its stretch of 10 lets it take the height
    // that the panels leave.
    QLayoutItem* last = column->itemAt(column->count() - 1);
    ASSERT_TRUE(last->widget() && last->widget()->inherits("QLabel"));
    EXPECT_EQ(last->alignment(), Qt::AlignCenter);
    EXPECT_EQ(last->widget()->contentsMargins(), QMargins(0, 3, 0, 7));
    EXPECT_EQ(column->stretch(column->count() - 1), 10);

    // Bokeh is opened first so that opening the crop panel has something to close; the next call
    // tries it the other way round.
    Panel("Bokeh").ShowHideChildren();
    Panel("Crop And Rotate").ShowHideChildren();
    EXPECT_EQ(UsageCounters()["Crop Ad Rotate RollUp shown"], 1);
    EXPECT_TRUE(Panel("Crop And Rotate").IsExpanded());
    EXPECT_FALSE(Panel("Bokeh").IsExpanded());
    Panel("Bokeh").ShowHideChildren();
    EXPECT_FALSE(Panel("Crop And Rotate").IsExpanded());
    EXPECT_TRUE(Panel("Bokeh").IsExpanded());

    // Both start closed, however they were left.
    Start(HostKind::ExternalEditor);
    QStringList hosted = standalone;
    // Cropping is left out when the window runs as another program's editor.
    hosted.removeOne("Crop And Rotate");
    EXPECT_EQ(PanelTitles(), hosted);
    EXPECT_FALSE(Panel("Bokeh").IsExpanded());

    // Both preferences are set before the window is made, since they decide which panels it gets.
    kShowStrips.Set(true);
    Pref::DisableGrain.Set(true);
    Start();
    QStringList designing = standalone;
    // The strips stand right after the tone curve, before the vignette.
    designing.insert(designing.indexOf("Vignette"), "Strips");
    designing.removeOne("Grain");
    EXPECT_EQ(PanelTitles(), designing);
    EXPECT_FALSE(Panel("Crop And Rotate").IsExpanded());
}

TEST_F(LookWindow, EveryPanelHasItsTitleRowAsTheNavigatorsFromTheRight)
{
    kShowStrips.Set(true);
    Start();
    const QImage leftArrow = LoadHiDpiPixmap(":/icons/L-Arrow-Side-Passive").toImage();
    const std::vector<OVRollUpControl*> panels = Panels();
    // The ten panels of a standalone window and the strips.
    ASSERT_EQ(panels.size(), 11u);
    for (OVRollUpControl* panel : panels) {
        const QString title = Title(*panel);
        // The arrow points left only on a folded panel, so each one is folded before its icon is
        // compared.
        if (panel->IsExpanded())
            panel->ShowHideChildren();
        QApplication::processEvents();
        // The row is laid out from right to left, so item 0 is the rightmost.
        const auto* row = static_cast<const QBoxLayout*>(panel->layout()->itemAt(0)->layout());
        EXPECT_EQ(row->direction(), QBoxLayout::RightToLeft) << title.toStdString();
        // From the right: the arrow, the title, and at the left end the switch and the reset button.
        const auto* arrow = static_cast<const QToolButton*>(row->itemAt(0)->widget());
        const QWidget* titleButton = row->itemAt(1)->widget();
        const QWidget* reset = panel->findChild<QWidget*>("filterResetButton");
        const auto x = [panel](const QWidget* widget) { return widget->mapTo(panel, QPoint()).x(); };
        EXPECT_GT(x(arrow), x(titleButton)) << title.toStdString();
        EXPECT_GT(x(titleButton), x(reset)) << title.toStdString();
        // Images of different formats never compare equal, so the drawn icon is converted to the
        // format of the loaded one first.
        EXPECT_EQ(arrow->icon().pixmap(leftArrow.size()).toImage().convertToFormat(leftArrow.format()), leftArrow)
            << title.toStdString();
    }
}

TEST_F(LookWindow, TheParameterRangeNarrowsAndResetsTheBasicSliders)
{
    kShowStrips.Set(true);
    Start();
    // 80 will lie outside the narrowed range, whereas the saturation's 50 belongs to a slider that
    // is not narrowed.
    Slider(Key::Contrast).SetValueAndNotify(80);
    Slider(Key::BasicSaturation).SetValueAndNotify(50);

    Panel("Strips").findChild<QSlider*>("parameterRangeSlider")->setValue(20);
    // The exposure's limit is 20 / 40 + 0.5 = 1, while the others take the 20 as it is.
    EXPECT_EQ(Slider(Key::Exposure).Minimum(), -1);
    EXPECT_EQ(Slider(Key::Exposure).Maximum(), 1);
    for (const FourCC key : {Key::Contrast, Key::Highlights, Key::Shadows, Key::Clarity, Key::Vibrance}) {
        EXPECT_EQ(Slider(key).Minimum(), -20) << qPrintable(key.ToString());
        EXPECT_EQ(Slider(key).Maximum(), 20) << qPrintable(key.ToString());
    }
    // The value is reset to 0 and not cut to the new limit of 20.
    EXPECT_EQ(Current(Key::Contrast).toInt(), 0);
    EXPECT_EQ(Slider(Key::BasicSaturation).Maximum(), 100);
    EXPECT_EQ(Current(Key::BasicSaturation).toInt(), 50);

    // Worked out in single precision: 21 / 40 + 0.5 is not quite 0.525 there.
    Panel("Strips").findChild<QSlider*>("parameterRangeSlider")->setValue(21);
    EXPECT_EQ(Slider(Key::Exposure).Maximum(), double(21 / 40.0F + 0.5F));
    EXPECT_EQ(Slider(Key::Exposure).Minimum(), -double(21 / 40.0F + 0.5F));
}

TEST_F(LookWindow, TheStripsPanelHasOneLabelColumnAndTheRangeSliderARowUnderItsLabel)
{
    kShowStrips.Set(true);
    Start();
    OVRollUpControl& strips = Panel("Strips");
    strips.ApplyExpanded(true);
    const auto sliders = strips.findChildren<SliderControl*>();
    ASSERT_EQ(sliders.size(), 6 + 3 * 6);
    // One column for the whole panel, as wide as the widest of these labels, even for sliders
    // whose own label is short.
    const int column = GetMaxTextWidth({"Magentas", "Yellows", "Clarity Sigma Max"});
    for (const SliderControl* slider : sliders)
        EXPECT_EQ(slider->findChild<QLabel*>()->maximumWidth(), column)
            << slider->GetKeys().first().ToString().toStdString();

    auto* range = strips.findChild<QSlider*>("parameterRangeSlider");
    const QLabel* label = nullptr;
    // The label is found by its text, and the one found last counts.
    for (const QLabel* candidate : strips.findChildren<QLabel*>()) {
        if (candidate->text() == "Parameter Range")
            label = candidate;
    }
    ASSERT_TRUE(range && label);
    // y() and geometry() are relative to the parent, so the comparison below makes sense only if
    // both have the same one.
    EXPECT_EQ(range->parentWidget(), label->parentWidget());
    EXPECT_TRUE(QTest::qWaitFor([&] { return range->isVisible() && range->y() > label->geometry().bottom(); }))
        << "a row of its own, below the label";
    EXPECT_EQ(range->tickInterval(), 20);
    EXPECT_EQ(range->tickPosition(), QSlider::TicksBothSides);

    // Drawn under the application's style, above and below the groove: a row with a mark for each of 20, 40, ... 100.
    const QImage picture = range->grab().toImage();
    // The corner is outside the groove and the marks, so its colour serves as the ground.
    const QRgb ground = picture.pixel(0, 0);
    // Counts the places in a row of pixels where the ground ends and something drawn begins, so a
    // mark several pixels wide counts once and an unbroken groove counts as one.
    const auto runsOfMarks = [&](int y) {
        int runs = 0;
        for (int x = 0; x < picture.width(); ++x)
            runs += picture.pixel(x, y) != ground && (x == 0 || picture.pixel(x - 1, y) == ground);
        return runs;
    };
    bool marksAbove = false, marksBelow = false;
    // A row with exactly five runs shows the marks. Each half of the picture must have one, for
    // the marks above and below the groove.
    for (int y = 0; y < picture.height(); ++y)
        (y < picture.height() / 2 ? marksAbove : marksBelow) |= runsOfMarks(y) == 5;
    EXPECT_TRUE(marksAbove);
    EXPECT_TRUE(marksBelow);

    // A dye's row stands in the panel's column like the rows above it, at the column's own spacing.
    const auto* dye = qobject_cast<QWidget*>(&Control(Key::EnableStrip1));
    const QWidget* colorSystem = &Control(Key::GrainColorSystem);
    // The widgets have different parents, so their rectangles are brought into the panel's
    // coordinates before they are compared.
    const auto inPanel = [&](const QWidget* widget) { return QRect(widget->mapTo(&strips, QPoint()), widget->size()); };
    EXPECT_EQ(inPanel(dye).left(), inPanel(label).left());
    // Both sides measure the gap between two neighbouring rows in the same way, so the spacing is
    // compared without naming its size.
    EXPECT_EQ(inPanel(dye).top() - inPanel(colorSystem).bottom(), inPanel(range).top() - inPanel(label).bottom());
}

TEST_F(LookWindow, ShowingTheMaskModifiesNoLookAndTheFilmStripShowsItToo)
{
    Start();
    ShowSet({{Key::BokehAmount, 60}});
    const QString title = window->windowTitle();
    ASSERT_FALSE(title.endsWith("(modified)"));
    const BrowserImageItem* cell = window->GetScene()->Browser().CellOf(photos[1]);
    // Waits for a final picture of the cell. The check inside a lambda that returns a value has to
    // be a non-fatal one, so the picture is returned in either case.
    const auto thumbnail = [&] {
        // A quick picture comes before the final one, and need not look the same.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cell->IsDirty() && !cell->IsPreliminary(); }));
        return cell->Thumbnail().toImage();
    };
    const QImage look = thumbnail();
    QAbstractButton* mask = ButtonCalled(*window, "Show Mask");
    ASSERT_TRUE(mask && mask->isEnabled());
    photos[1]->SetValue(Key::UnsavedChanges, false); // As once it is saved

    // The preview and the film strip are both asked for the focus map: every render but an export reads the mode.
    QTest::mousePress(mask, Qt::LeftButton);
    EXPECT_EQ(GetParamCode(photos[1]->GetRenderParams(), Key::BokehPreviewMode), BokehPreviewMode::DepthMap);
    EXPECT_TRUE(cell->IsDirty());
    const QImage masked = thumbnail();
    // The focus map must differ clearly from the look, by more than small differences between two
    // renders.
    EXPECT_GT(LargestDifference(masked, look), 40);

    QTest::mouseRelease(mask, Qt::LeftButton);
    EXPECT_EQ(GetParamCode(photos[1]->GetRenderParams(), Key::BokehPreviewMode), BokehPreviewMode::Picture);
    // The strip comes back to the look, though the release may reach its cell a moment after the mouse.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return !cell->IsDirty() && !cell->IsPreliminary() && LargestDifference(cell->Thumbnail().toImage(), look) <= 1;
    }));
    // The preview mode was written into the photograph's parameters and taken back, and neither
    // may count as a change of the look.
    EXPECT_EQ(window->windowTitle(), title);
    EXPECT_FALSE(photos[1]->GetBoolValue(Key::SettingModified));
    EXPECT_FALSE(photos[1]->GetBoolValue(Key::UnsavedChanges));
}

TEST_F(LookWindow, PickersTakeTheirPointFromThePreview)
{
    Start();
    ShowSet({{Key::VignetteAmount, 30}, {Key::VignetteCenter, "0.2 0.2"}});
    // Fitting the picture into the view puts it under the chosen spot. The wait ends once the
    // "Before" button can be seen.
    ClickButton(*window, "Fit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ButtonCalled(*window, "Before")->isVisible(); }));
    QWidget& preview = *window->findChild<MainView*>()->viewport();
    const QPoint spot(preview.width() * 2 / 5, preview.height() * 2 / 5);
    // Clicks go to the native window in its own coordinates, so that Qt finds the widget under the
    // pointer as it does for a real mouse.
    const QPoint inWindow = preview.mapTo(window.operator->(), spot);
    const auto clickPreview = [&] {
        QTest::mouseMove(window->windowHandle(), inWindow);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, inWindow);
    };

    // The button starts the picking and puts the centre in the middle at once, before any point
    // has been taken.
    Control(Key::VignetteCenter).findChild<QToolButton*>()->click();
    EXPECT_EQ(Current(Key::VignetteCenter).toString(), "0.5 0.5");
    clickPreview();
    const QPoint global = preview.mapToGlobal(spot);
    // The expected point comes from the scene's own mapping, so the test does not depend on the
    // size of the view.
    const QPointF expected = window->GetScene()->MapGlobalToImage(global.x(), global.y());
    EXPECT_EQ(Current(Key::VignetteCenter).toString(), QString("%1 %2").arg(expected.x()).arg(expected.y()));
    // Otherwise the check above would also pass if the click had been ignored.
    EXPECT_NE(expected, QPointF(0.5, 0.5));
    // The move to the middle and the picked point are undone together, which leads back to 0.2 and
    // not to 0.5.
    window->Undo();
    EXPECT_EQ(Current(Key::VignetteCenter).toString(), "0.2 0.2");

    // The white point takes the colour under the eyedropper, as one step over all four curves.
    const QSignalSpy original(&ShownCurve(), &ToneCurveControl::ChangeShowOriginal);
    // The buttons go by position, and 2 is the white point.
    ShownCurve().findChildren<ColorPickButton*>().at(2)->click();
    clickPreview();
    // The signal comes twice in one pick, so the pick has also been brought to an end.
    EXPECT_EQ(original.size(), 2);
    // Which curves change depends on the colour picked, so one that differs is enough; a single
    // undo must then bring back all of them.
    EXPECT_TRUE(std::ranges::any_of(kToneCurveKeys,
                                    [&](FourCC key) { return Current(key) != ParameterRegistry::DefaultOf(key); }));
    window->Undo();
    for (const FourCC key : kToneCurveKeys)
        EXPECT_EQ(Current(key), ParameterRegistry::DefaultOf(key)) << qPrintable(key.ToString());
}

TEST_F(LookWindow, SlidersShareALabelColumnWithTheirOwnGroupOnly)
{
    Start();
    using namespace Key;
    const QStringList filter{"Density", "Cool/Warm", "Color"};
    const QStringList hues{"Master", "Reds", "Greens", "Blues", "Yellows", "Cyans", "Magentas", "Highlights"};
    const QStringList lens{"Amount", "Zoom", "Twist", "Creamy", "Curvature"};
    // A slider, the labels it shares its column with, and the width added to the widest of them.
    const std::vector<std::tuple<FourCC, QStringList, int>> columns{
        {FilterDensity, filter, 0},
        {CoolingWarming, filter, 0},
        {ShadowSaturation, {"Shadows", "Midtones", "Highlights"}, 0},
        {RedSaturation, hues, 0},
        {MagentaSaturation, hues, 0},
        {SharpenThreshold, {"Amount", "Radius", "Threshold"}, 0},
        {BlurLens, {"Opacity", "Radius", "Lens Warp"}, 0},
        {BokehAmount, lens, 0},
        {ApertureCurvature, lens, 0},
        {HighlightBoostAmount, {"Threshold", "Boost"}, 0},
        {BokehGrainSize, {"Strength", "Size"}, 5},
    };
    for (const auto& [key, labels, extra] : columns) {
        const auto* label = Slider(key).findChild<QLabel*>("SliderLabel");
        // The widest text of the group decides, so a label that is added or renamed in the window
        // has to be changed here as well.
        EXPECT_EQ(label->width(), GetMaxTextWidth(labels) + extra) << qPrintable(key.ToString());
    }
}

TEST_F(LookWindow, ControlsThatPresetsSetTakeNearlyAControlsWidth)
{
    Start();
    // The crop and Bokeh panels close each other. Bokeh is the last in the list, so it ends up
    // open, with the aperture and highlight controls that are measured below.
    for (OVRollUpControl* panel : Panels()) {
        if (!panel->IsExpanded())
            panel->ShowHideChildren();
    }
    // The widths are final only once the layouts have been worked out for the opened panels.
    SettleLayouts();
    // Rounded down, so a control's width of 250 asks for at least 237.
    const int least = static_cast<int>(0.95 * window->GetControlWidth());
    using namespace Key;
    // In a preset box, and in a group of the panel whose presets set them.
    for (const FourCC key : {FilterDensity, FilterColor, VignetteAmount, VignetteCenter, GrainStrength,
                             InfraredColorContrast, ApertureShape, SharpenAmount, GrainShadow, HighlightBoostAmount}) {
        EXPECT_GE(Control(key).width(), least) << qPrintable(key.ToString());
        EXPECT_EQ(Control(key).minimumWidth(), least) << qPrintable(key.ToString());
    }
    // Placed otherwise, they keep their own.
    for (const auto& [key, own] : {std::pair(ApertureRotation, 100), {BokehGrainStrength, 0}, {FocusRegions, 0}})
        EXPECT_EQ(Control(key).minimumWidth(), own) << qPrintable(key.ToString());
}

TEST_F(LookWindow, EachPresetBoxSetsTheKeysOfItsPanelAndNoOthers)
{
    Start();
    using namespace Key;
    // A key missing from its box would not be set by that box's presets, and a key too many would
    // be overwritten by them, so the sets must be equal.
    const std::map<FourCC, std::set<FourCC>> boxes{
        {ColorFilterPreset, {FilterDensity, FilterColor, CoolingWarming, PreserveBrightness}},
        {ColorConversionPreset, {Key::ColorConverter}},
        {ColorSaturationPreset,
         {ShadowSaturation, MidtoneSaturation, HighlightSaturation, RedSaturation, YellowSaturation, GreenSaturation,
          CyanSaturation, BlueSaturation, MagentaSaturation}},
        {TonePreset, {CurveRgb, CurveRed, CurveGreen, CurveBlue}},
        {SplitToningPreset, {Ink1Color, Ink1Strength, Ink1Position, Ink2Color, Ink2Strength, Ink2Position}},
        {VignettePreset,
         {VignetteAmount, VignetteSize, VignetteSquareness, VignetteFeather, VignetteDistortionAmount,
          VignetteDistortionSize, VignetteCenter}},
        {FocusPreset,
         {SharpenAmount, SharpenRadius, SharpenThreshold, SharpenBrightnessOnly, BlurOpacity, BlurRadius, BlurLens}},
        {GrainPreset,
         {GrainStrength, GrainShadow, GrainMidtone, GrainHighlight, GrainRoughness, GrainColorVariation, PushProcessing,
          AutomaticGrainSize, Key::FilmFormat, RelativeGrainSize, AbsoluteGrainSize, GrainMidtoneThreshold,
          GrainHighlightThreshold}},
        {InfraredPreset, {InfraredColorContrast, HalationOpacity, HalationSpread}},
        {LensPreset,
         {BokehAmount, BokehZoom, BokehTwist, BokehCreamy, ApertureCurvature, ApertureRotation, ApertureShape,
          HighlightSelectionThreshold, HighlightBoostAmount}},
    };
    for (const auto& [box, keys] : boxes) {
        const QVector<FourCC> panelKeys = qobject_cast<PresetGroupbox*>(&Control(box))->PanelKeys();
        // Compared as sets, so neither the order nor a repeated key matters.
        EXPECT_EQ(std::set<FourCC>(panelKeys.begin(), panelKeys.end()), keys) << qPrintable(box.ToString());
    }
    // The number of boxes in the window must match the table, so a box that is added has to be
    // entered here.
    EXPECT_EQ(window->findChildren<PresetGroupbox*>().size(), std::ssize(boxes));
}

TEST_F(LookWindow, TheChannelKeysReachTheColourCurveInEitherMode)
{
    Start();
    ChooseMode(1);
    // The colour curve is hidden in this mode, yet the key must still change its channel.
    Press(Qt::Key_3, Qt::AltModifier);
    const auto curves = window->findChildren<ToneCurveControl*>();
    // The colour curve is the one that offers four channels.
    const auto colour = std::ranges::find_if(
        curves, [](const ToneCurveControl* curve) { return curve->findChild<QComboBox*>()->count() == 4; });
    ASSERT_NE(colour, curves.end());
    EXPECT_EQ((*colour)->findChild<QComboBox*>()->currentIndex(), 1);
    // The curve on screen has its single channel and is not affected.
    EXPECT_EQ(ShownCurve().findChild<QComboBox*>()->currentText(), "Gray");
}

TEST_F(LookWindow, SwitchingGrainOffHidesItsPanelAtOnce)
{
    Start();
    OVRollUpControl& grain = Panel("Grain");
    EXPECT_FALSE(grain.isHidden());
    // Queued before the preferences open, because that call returns only after the dialog has been
    // closed.
    InNextDialog([](QWidget& dialog) {
        ClickButton(dialog, "Disable Grain");
        ClickButton(dialog, "OK");
    });
    window->ShowPreferences();
    EXPECT_TRUE(Pref::DisableGrain.Get());
    // The panel that already exists is hidden; no new window is started.
    EXPECT_TRUE(grain.isHidden());
}

/// Every panel opened and the pane scrolled to its end, then every panel folded by its title: the pane comes back to
/// its top, with the navigator whole and no space left below the panels.
TEST_F(LookWindow, TheGrainSlotsSwitchGrainForEveryLookWhenCalledByName)
{
    Start();
    QWidget& presets = Control(Key::GrainPreset);
    // With some strength the grain's details are usable, so it is the switch that enables or
    // disables them below.
    ShowSet({{Key::GrainStrength, 40}});
    struct Case {
        const char* slot;
        QGenericArgument argument;
        bool grainOn;
    };
    // Q_ARG keeps only the address of its value, so both are named variables that outlive the
    // loop.
    const int off = 3;
    const bool on = true;
    // The first slot turns grain off and the second turns it on again: its true stands for grain
    // switched on, the opposite of the preference's sense.
    for (const Case& step : {Case{"ClickedDisableGrain", Q_ARG(int, off), false},
                             Case{"ClickedDisableGrainBool", Q_ARG(bool, on), true}}) {
        // The call by name fails when no slot has this name with this type of argument, so the
        // test also holds the slots' names and signatures in place.
        ASSERT_TRUE(QMetaObject::invokeMethod(&*window, step.slot, step.argument)) << step.slot;
        EXPECT_EQ(Pref::DisableGrain.Get(), !step.grainOn) << step.slot;
        EXPECT_EQ(presets.isEnabled(), step.grainOn) << step.slot;
        EXPECT_EQ(Control(Key::GrainShadow).isEnabled(), step.grainOn) << step.slot;
        // The panel stays where it is until the preferences are applied.
        EXPECT_FALSE(Panel("Grain").isHidden()) << step.slot;
    }
    EXPECT_EQ(UsageCounters()["EnableGrainToggled"], 2);
    // Only checks that the slot can be called by this name.
    EXPECT_TRUE(QMetaObject::invokeMethod(&*window, "SelectGrainTab", Q_ARG(bool, on)));
}

TEST_F(LookWindow, ThePaneScrollsBackAsItsPanelsFold)
{
    Start();
    auto* pane = window->findChild<QScrollArea*>("rightScrollWidget");
    ASSERT_TRUE(pane);
    // A title is clicked where the pane shows it.
    const auto clickTitle = [this, pane](const QString& title) {
        for (QToolButton* button : Panel(title).findChildren<QToolButton*>("RollUpButton")) {
            if (button->text() == title) {
                pane->ensureWidgetVisible(button);
                ClickAt(*button, button->rect().center());
            }
        }
    };
    // The crop panel stays closed because opening it and opening Bokeh exclude each other.
    for (OVRollUpControl* panel : Panels()) {
        if (!panel->IsExpanded() && Title(*panel) != "Crop And Rotate")
            clickTitle(Title(*panel));
    }
    for (OVRollUpControl* panel : Panels())
        ASSERT_EQ(panel->IsExpanded(), Title(*panel) != "Crop And Rotate") << Title(*panel).toStdString();
    QScrollBar* bar = pane->verticalScrollBar();
    // The range of the bar grows only after the layout has run; scrolling to the end before that
    // would go nowhere.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());

    // Folding starts from the scrolled end, so each title has to be brought back into view while
    // the content shrinks.
    for (OVRollUpControl* panel : Panels()) {
        if (panel->IsExpanded())
            clickTitle(Title(*panel));
    }
    for (OVRollUpControl* panel : Panels())
        EXPECT_FALSE(panel->IsExpanded()) << Title(*panel).toStdString();
    QWidget* frame = pane->widget();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->height() <= pane->viewport()->height(); }))
        << frame->height() << " high in a view of " << pane->viewport()->height();
    // Once the content fits there is nothing to scroll, and a position left over from before would
    // cut off the top.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(frame->y(), 0);
    // The content is exactly as high as it asks to be, so no blank space is left from the opened
    // panels.
    EXPECT_EQ(frame->height(), frame->sizeHint().height());
}

/// A film strip made tall and presets made wide in a large window, then the smallest window, in each kind of run.
class SmallLookWindow : public LookWindow, public testing::WithParamInterface<HostKind> {};

TEST_P(SmallLookWindow, LeavesThePictureTheLargerPart)
{
    // Written before Start(), as the window takes these sizes when it opens. Neither leaves room
    // for the picture in the small window unless it is cut down.
    OpenPreferences().setValue("FilterDialog/FilmStripHeight", 700);
    OpenPreferences().setValue("FilterDialog/SettingsWidgetWidth", 900);
    Start(GetParam());
    window->resize(1000, 650);
    // The window must really accept this size; a larger minimum would make the proportions below
    // meaningless.
    ASSERT_EQ(window->size(), QSize(1000, 650));
    MainScene& scene = *window->GetScene();
    // The key is pressed only when the scene is not yet showing one picture, because some kinds of
    // run may start that way.
    if (scene.State() != SceneState::SinglePreview)
        Press(Qt::Key_Z);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.State() == SceneState::SinglePreview; }));
    QApplication::processEvents();

    const QWidget& view = *scene.view();
    const QWidget& presets = *window->findChild<SettingsWidget*>();
    const QWidget& rightPane = *window->findChild<QWidget*>("rightPaneWidget");
    const QRect preview = scene.PreviewRect();
    // With the presets at their least and the pane at its own width, about a third is what is left.
    EXPECT_GE(preview.width(), view.width() * 3 / 10) << preview.width();
    // The strip may take up to half the scene; the picture keeps most of the rest.
    EXPECT_GE(preview.height(), view.height() / 3) << preview.height();
    // The room for the picture may not come from squeezing the panes at its sides below their own
    // minimum.
    EXPECT_GE(presets.width(), presets.minimumWidth());
    EXPECT_GE(rightPane.width(), rightPane.minimumWidth());
    // right() is the last column of the pane, so the largest value still inside the view is its
    // width less 1.
    EXPECT_LE(rightPane.geometry().right(), view.width() - 1);
}

// The kinds of run differ in their panels and layout, so the proportions are checked in each.
INSTANTIATE_TEST_SUITE_P(EveryRun, SmallLookWindow,
                         testing::Values(HostKind::Standalone, HostKind::ExternalEditor, HostKind::PlugIn));

} // namespace
