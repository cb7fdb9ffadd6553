/*
 * Builds the Strips panel: process version, a slider that limits other sliders, the Clarity
 * values, the grain colour system and three dyes with six colour ranges each. Most controls go
 * through PanelBuilder, which places and registers them; the checkbox and colour of a dye share a
 * row and are registered by hand. The range slider belongs to no parameter. Moving it looks up the
 * Basic panel's sliders through the window and changes their limits, so those must be registered
 * by then.
 */
#include "UILib/widgets/color/ColorControl.h"
#include "UILib/widgets/controls/CheckboxControl.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/inputs/TickedSlider.h"
#include "UILib/window/FilterWindow.h"
#include "look/filter/LookKeys.h"
#include "look/ui/panels/LookPanels.h"
#include "look/ui/panels/PanelBuilder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

namespace {

constexpr int kCurrentProcess = 201412;
constexpr int kPreviousProcess = 201406;
constexpr FourCC kSubtractiveGrain{"CGsu"};

struct DyeKeys {
    FourCC enable, color;
    // In the order red, yellow, green, cyan, blue, magenta, which the list of range labels in
    // BuildStripsPanel has to match index by index.
    std::array<FourCC, 6> filters;
};

// The index of an entry also picks its texts from the switches and colors arrays, so a further dye
// needs an entry in all three.
constexpr DyeKeys kDyes[] = {
    {Key::EnableStrip1,
     Key::DyeColor1,
     {Key::RedFilter1, Key::YellowFilter1, Key::GreenFilter1, Key::CyanFilter1, Key::BlueFilter1, Key::MagentaFilter1}},
    {Key::EnableStrip2,
     Key::DyeColor2,
     {Key::RedFilter2, Key::YellowFilter2, Key::GreenFilter2, Key::CyanFilter2, Key::BlueFilter2, Key::MagentaFilter2}},
    {Key::EnableStrip3,
     Key::DyeColor3,
     {Key::RedFilter3, Key::YellowFilter3, Key::GreenFilter3, Key::CyanFilter3, Key::BlueFilter3, Key::MagentaFilter3}},
};

/// Narrows the Basic panel's sliders, but for Saturation, to a percentage of their ranges, and resets them.
void ParaRangeControls(const FilterWindow& window, int percent)
{
    // The cast is unchecked, so a key passed here must belong to a registered SliderControl. The
    // range is symmetric about 0.
    const auto setRange = [&](FourCC key, double limit) {
        static_cast<SliderControl*>(window.ControlOf(key))->SetRange(false, -limit, limit);
    };
    // Exposure runs to 3, not 100, so it has a scale of its own: 100 percent gives 2.5 + 0.5 = 3,
    // the full range in BuildBasicPanel, 60 gives 2 and 20 gives 1. The others use the percentage
    // itself, so 20 gives -20 to 20.
    setRange(Key::Exposure, percent / 40.0F + 0.5F);
    for (const FourCC key : {Key::Contrast, Key::Highlights, Key::Shadows, Key::Clarity, Key::Vibrance})
        setRange(key, percent);
}

QSlider* MakeRangeSlider(FilterWindow& window)
{
    // The style sheet leaves Qt's own tick marks out.
    auto* slider = new TickedSlider(&window);
    slider->setObjectName("parameterRangeSlider");
    // Has to come before setValue, because a new QSlider ends at 99 and would cut 100 down to
    // that.
    slider->setRange(20, 100);
    slider->setValue(100);
    slider->setTickInterval(20);
    slider->setTickPosition(QSlider::TicksBothSides);
    slider->setMinimumHeight(slider->minimumHeight() + TickMarksHeight());
    // Connected after setValue, so building the slider touches no other control. With the window
    // as context, the connection ends before the captured reference can dangle.
    QObject::connect(slider, &QSlider::valueChanged, &window,
                     [&window](int percent) { ParaRangeControls(window, percent); });
    return slider;
}

} // namespace

OVRollUpControl* LookPanels::BuildStripsPanel()
{
    PanelBuilder panel(m_window, {tr("Strips"), "Strips"});
    // One column for every label of the panel, measured on the untranslated texts.
    const int labelWidth = GetMaxTextWidth({"Magentas", "Yellows", "Clarity Sigma Max"});

    panel.AddListBox(Key::ProcessVersion, tr("Process:"), tr("Process version"),
                     {{kCurrentProcess, tr("Velumine 7 (default)")}, {kPreviousProcess, tr("Velumine 6")}});
    // The label and the range slider go straight into the panel, as Add takes parameter controls
    // and these two have no key to bind.
    panel.Panel()->AddWidget(new QLabel(tr("Parameter Range")));
    panel.Panel()->AddWidget(MakeRangeSlider(m_window));

    // Added one by one, because AddSliders would widen its column for a longer translated label
    // and break the column shared with the dyes below. The rows from 0 to 1 need their step of
    // 0.01: the default step of 1 would leave just the two ends.
    for (const SliderRow& row : std::initializer_list<SliderRow>{
             {Key::ClarityFormula1, tr("Clarity Sigma Min"), 0, 200, tr("Min spatial sigma for Clarity")},
             {Key::ClarityFormula2, tr("Clarity Sigma Max"), 0, 200, tr("Max spatial sigma for Clarity")},
             {Key::ClarityFormula3, tr("Clarity Color Min"), 0, 1, tr("Min color sigma for Clarity"), 0.01},
             {Key::ClarityFormula4, tr("Clarity Color Max"), 0, 1, tr("Max color sigma for Clarity"), 0.01},
             {Key::ClarityFormula5, tr("Clarity Gain Min"), 0, 200, tr("Min sharpening gain for Clarity")},
             {Key::ClarityFormula6, tr("Clarity Gain Max"), 0, 200, tr("Max sharpening gain for Clarity")},
         })
        panel.AddSlider(row, labelWidth);
    panel.AddListBox(Key::GrainColorSystem, tr("Color System:"), tr("Color System Help"),
                     {{CodeToInt(kAdditiveGrain), tr("Additive")}, {CodeToInt(kSubtractiveGrain), tr("Subtractive")}});

    const QStringList ranges{tr("Reds"), tr("Yellows"), tr("Greens"), tr("Cyans"), tr("Blues"), tr("Magentas")};
    const QString switches[] = {tr("Enable Dye 1"), tr("Enable Dye 2"), tr("Enable Dye 3")};
    const QString colors[] = {tr("Dye Color 1:"), tr("Dye Color 2:"), tr("Dye Color 3:")};
    for (int number = 0; number < int(std::size(kDyes)); ++number) {
        const DyeKeys& dye = kDyes[number];
        auto* row = new QHBoxLayout;
        // Place would give each control a line of its own, so these two are registered here and
        // laid out side by side. No preset box is open, so no tie has to be made.
        for (ParameterControl* control : std::initializer_list<ParameterControl*>{
                 new CheckboxControl(dye.enable, switches[number], tr("Dye Color Help Help")),
                 new ColorControl(dye.color, colors[number], tr("Dye Color Help"), true)}) {
            m_window.RegisterControl(control);
            row->addWidget(control);
        }
        panel.Panel()->GetContentLayout()->addLayout(row);
        // Three dyes with six ranges make 18 sliders. The first range of each dye has its own tool
        // tip.
        for (int i = 0; i < ranges.size(); ++i)
            panel.AddSlider({dye.filters[i], ranges[i], -200, 200, i == 0 ? tr("Reds Help") : tr("Colors Help")},
                            labelWidth);
    }
    return panel.Panel();
}
