/*
 * Each add method creates its control and hands it to Add, which ends in Place, where layout,
 * registration with the window, preset ties and reset rules come together. Two pointers carry the
 * state between calls: m_group picks the container, while m_presetBox serves as the next choice of
 * container and also as the owner of the preset tie. The Begin calls and EndPresets change these
 * pointers, so the order of calls decides both where a control stands and which presets set it.
 */
#include "look/ui/panels/PanelBuilder.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "UILib/presets/panelbox/PresetGroupbox.h"
#include "UILib/widgets/controls/CheckboxControl.h"
#include "UILib/widgets/controls/ListBoxControl.h"
#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/window/FilterWindow.h"

#include <QGroupBox>
#include <QLayout>

namespace {

// With a control width of 300, the cast in Place turns this into a minimum of 285.
constexpr double kPresetControlShare = 0.95;

} // namespace

PanelBuilder::PanelBuilder(FilterWindow& window, const PanelHeading& heading)
    : m_window(window), m_panel(window.CreateRollUp(heading.title, heading.name,
                                                    {.expandedByDefault = heading.expanded,
                                                     .mirrored = true,
                                                     .titleFontSize = FontRole::Title,
                                                     .hasResetButton = true,
                                                     .switchToolTip = heading.switchToolTip,
                                                     .hasOnOffSwitch = heading.switchKey != FourCC(),
                                                     .switchKey = heading.switchKey}))
{}

PresetGroupbox* PanelBuilder::BeginPresetBox(FourCC key, const QString& folder, const QString& title,
                                             const QString& toolTip)
{
    // Place looks at the group first, so a group left over from before would swallow the controls
    // meant for this box.
    m_group = nullptr;
    m_presetBox = new PresetGroupbox(m_window.Services().session, key, folder, title, toolTip);
    if (QWidget* line = FilterWindow::AddLineAfterGroupBox(m_panel))
        m_presetBox->SetLinkedWidget(line);
    m_window.AddControlToRollUp(m_presetBox, m_panel);
    return m_presetBox;
}

// Leaves m_presetBox as it is: controls in the group are laid out here but stay tied to the preset
// box begun earlier.
QGroupBox* PanelBuilder::BeginGroup(const QString& title)
{
    m_group = m_window.AddGroupBox(title, m_panel);
    m_group->layout()->setSpacing(2);
    return m_group;
}

void PanelBuilder::EndPresets()
{
    // The group stays current, so controls added next still stand in it, now without a tie to any
    // preset.
    m_presetBox = nullptr;
}

SliderControl* PanelBuilder::AddSlider(const SliderRow& row, int labelWidth)
{
    // The registered default decides between whole and fractional values, so the key has to be in
    // the registry before its slider is built.
    return Add(new SliderControl(row.key, {.label = row.label,
                                           .toolTip = row.toolTip,
                                           .minimum = row.minimum,
                                           .maximum = row.maximum,
                                           .step = row.step,
                                           .isInteger = ParameterRegistry::DefaultOf(row.key).type() == QVariant::Int,
                                           .labelWidth = labelWidth}));
}

void PanelBuilder::AddSliders(const std::vector<SliderRow>& rows, int leastLabelWidth)
{
    // Two passes, since the first slider already needs the width of the longest label. Labels 40
    // and 55 wide with a least width of 60 give 60 for both; without a least width they give 55.
    QStringList labels;
    for (const SliderRow& row : rows)
        labels << row.label;
    const int labelWidth = std::max(GetMaxTextWidth(labels), leastLabelWidth);
    for (const SliderRow& row : rows)
        AddSlider(row, labelWidth);
}

void PanelBuilder::AddCheckbox(FourCC key, const QString& label, const QString& toolTip)
{
    Add(new CheckboxControl(key, label, toolTip));
}

void PanelBuilder::AddListBox(FourCC key, const QString& label, const QString& toolTip,
                              const std::vector<std::pair<int, QString>>& items)
{
    auto* list = new ListBoxControl(key, label, toolTip);
    for (const auto& [value, text] : items)
        list->AddItem(value, text);
    Add(list);
}

void PanelBuilder::TieToPresets(ParameterControl* control)
{
    // Needs a box: call this after BeginPresetBox and before EndPresets.
    m_presetBox->TieControl(control);
    // Reset once more after its box, the control would mark the box's preset as edited.
    m_panel->ExcludeFromReset(control);
}

void PanelBuilder::Place(ParameterControl* control, bool isPrimary)
{
    // A control that presets set, in their box or in a group, takes nearly a control's whole width.
    if (m_presetBox)
        control->setMinimumWidth(static_cast<int>(kPresetControlShare * m_window.GetControlWidth()));
    if (m_group) {
        m_window.AddControlToWidget(control, m_group, isPrimary);
    } else if (m_presetBox) {
        // The other branches place and register in one call to the window. The box takes just the
        // widget, so the control is registered separately, or it would stand there unbound.
        m_window.RegisterControl(control, isPrimary);
        m_presetBox->AddWidget(control);
    } else {
        m_window.AddControlToRollUp(control, m_panel, isPrimary);
    }
    if (m_presetBox)
        TieToPresets(control);

    // A composite control knows its defaults; its parts do not.
    for (ParameterControl* part : control->findChildren<ParameterControl*>())
        m_panel->ExcludeFromReset(part);
}
