/*
 * Builds the look's panels into a filter window and keeps their controls consistent with the
 * current parameters. A changed key arrives in SetControlValue, which runs the enable rules for it
 * and then the extra work for the filter mode or the focus regions. Grain depends on a stored
 * preference as well as on its strength, so the switch, the preferences and the first build all go
 * through ApplyGrainEnabled. The other methods reach into controls that BuildControlPanels
 * creates, so it has to run before them.
 */
#include "look/ui/VelumineWindow.h"

#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/params/FilterModeCheck.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/crop/CropAndRotateControl.h"
#include "UILib/presets/panelbox/PresetGroupbox.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/window/Notification.h"
#include "look/filter/LookKeys.h"
#include "look/ui/EnableRules.h"
#include "look/ui/lensblur/InPreviewRegionsControl.h"
#include "look/ui/overlays/TextureBrowser.h"
#include "look/ui/splittoning/SplitToning.h"
#include "look/ui/tonecurve/ToneCurveControl.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>

namespace {

// Read while the panels are built, so a change shows in the next window that is built.
constexpr Preference<bool> kShowStripsPanel{"FilterDialog/Velumine/Show Strip Tab", false};

// Works in one direction, so a pair that excludes each other needs two calls. A closing panel does
// nothing here, which keeps the two connections from answering each other. With `other` as the
// context object, the connection ends when that panel is destroyed.
void CollapseWhenOpened(const OVRollUpControl* opened, OVRollUpControl* other)
{
    QObject::connect(opened, &OVRollUpControl::VisibilityToggled, other, [other](bool expanded) {
        if (expanded && other->IsExpanded())
            other->HideChildren();
    });
}

} // namespace

VelumineWindow::VelumineWindow(Importer& importer, Exporter& exporter, const WindowServices& services, QWidget* parent)
    : FilterWindow(importer, exporter, services, parent)
{
    UsageStates()["GlobalGrain"] = IsGrainEnabled() ? "On" : "Off";
}

void VelumineWindow::CopyParametersForPaste(const MediaParams& source, MediaParams& target)
{
    target = source;
    // Comes after the copy, which would overwrite it, and works on the target so that the source
    // keeps its own values.
    m_panels.Built().overlays->RandomizeForPaste(target);
}

void VelumineWindow::BuildControlPanels()
{
    ControlPane().InsertWidget(m_panels.BuildIntensityRow());
    AddPanel(m_panels.BuildBasicPanel());
    // Null in any other host; the connections below and RevertButtonPressed allow for that.
    OVRollUpControl* cropPanel =
        CurrentHostKind() == HostKind::Standalone ? AddPanel(m_panels.BuildCropRotatePanel()) : nullptr;
    AddPanel(m_panels.BuildColorPanel());
    AddPanel(m_panels.BuildToneCurvePanel());
    if (kShowStripsPanel.Get())
        AddPanel(m_panels.BuildStripsPanel());
    AddPanel(m_panels.BuildVignettePanel());
    AddPanel(m_panels.BuildOverlaysPanel());
    AddPanel(m_panels.BuildFocusPanel());
    m_grainPanel = AddPanel(m_panels.BuildGrainPanel());
    AddPanel(m_panels.BuildIRPanel());
    m_bokehPanel = AddPanel(m_panels.BuildBokehPanel());
    m_grainPanel->setVisible(IsGrainEnabled());
    // Needs the panels in place, because it runs the GrainStrength rules and these look up their
    // controls by key.
    ApplyGrainEnabled(IsGrainEnabled());

    // A picture of the product's own below the panels, where there is one; either way it takes up the height left.
    auto* decoration = new QLabel;
    decoration->setPixmap(QPixmap(":/decoration"));
    decoration->setContentsMargins(0, 3, 0, 7);
    ControlPane().GetLayout()->addWidget(decoration, 10, Qt::AlignCenter);

    // Both work on the preview, where there is room for one.
    if (cropPanel) {
        CollapseWhenOpened(cropPanel, m_bokehPanel);
        CollapseWhenOpened(m_bokehPanel, cropPanel);
    }
    connect(m_bokehPanel, &OVRollUpControl::VisibilityToggled, this, &VelumineWindow::UpdateFocusRegions);
}

OVRollUpControl* VelumineWindow::AddPanel(OVRollUpControl* panel)
{
    ControlPane().AddRollUp(panel);
    return panel;
}

// The new value goes unused: the rules and both updates read CurrentParameters(), so the edit must
// already be stored there when this is called.
void VelumineWindow::SetControlValue(FourCC key, const QVariant&)
{
    ApplyEnableRules(key);
    if (key == Key::FilterMode)
        ApplyFilterMode();
    else if (key == Key::EnableBokeh || key == Key::BokehAmount)
        UpdateFocusRegions();

    // A control that was disabled or hidden may have taken the keyboard with it.
    if (!QApplication::focusWidget())
        setFocus(Qt::TabFocusReason);
}

// A key without rules changes nothing. With AutomaticGrainSize just set to true, three rules
// match: the film format is enabled if the grain strength is above 0, the relative size is shown
// and the absolute size is hidden.
void VelumineWindow::ApplyEnableRules(FourCC trigger)
{
    for (const EnableRule& rule : LookEnableRules()) {
        if (std::ranges::count(rule.triggers, trigger) == 0)
            continue;
        const bool holds = rule.holds(CurrentParameters());
        for (const FourCC key : rule.controls) {
            // The two states are independent: GrainColorVariation, hidden for black and white,
            // still follows the grain strength and comes back enabled or disabled accordingly.
            if (rule.effect == EnableRule::Effect::Enable)
                ControlOf(key)->setEnabled(holds);
            else
                ControlOf(key)->setVisible(holds);
        }
    }
}

void VelumineWindow::ApplyFilterMode()
{
    const MediaParams set = CurrentParameters();
    const LookPanels::Controls& controls = m_panels.Built();
    // An unknown mode is not black and white, so it gets the colour curve.
    const auto [shown, hidden] = IsBlackAndWhite(set) ? std::pair(controls.monoCurve, controls.colorCurve)
                                                      : std::pair(controls.colorCurve, controls.monoCurve);
    // It has not heard of the edits that were made in the other.
    for (const FourCC key : kToneCurveKeys)
        shown->SetValueWithKey(key, GetParamText(set, key));
    // Hiding comes first so that the two curves do not take up room in the layout together.
    hidden->hide();
    shown->show();
    controls.splitToning->UpdateGradient();
    updateGeometry();
    if (auto* rightPane = findChild<QWidget*>("rightPaneWidget"))
        rightPane->updateGeometry();

    // A preset or sidecar can hold a mode that nothing renders: the preview then shows nothing, and this says why.
    if (!HasKnownFilterMode(set)) {
        ShowNotifyPanel({NotifyType::Warning, tr("This look has an unknown filter mode, so it cannot be rendered. "
                                                 "Choose Color or Black & White in the Basic panel.")});
        // Remembers that the notice came from here. The exchange below clears the flag, so a
        // change between two known modes does not close a panel that this method did not open.
        m_toldOfUnknownMode = true;
    } else if (std::exchange(m_toldOfUnknownMode, false)) {
        HideNotifyPanel();
    }
}

void VelumineWindow::ApplyGrainEnabled(bool enabled)
{
    // Asking for grain is not enough while the preference has it off: `enabled` true with
    // DisableGrain set still gives false.
    const bool on = enabled && IsGrainEnabled();
    m_grainPanel->SetTitleDisabledLook(!on);
    for (QWidget* section : m_panels.Built().grainSections)
        section->setEnabled(on);
    // A section that is enabled again also brings back its controls, except those disabled
    // themselves. The rules settle that state: at strength 0 the grain controls stay off although
    // their section is on.
    ApplyEnableRules(Key::GrainStrength);
}

void VelumineWindow::SelectGrainTab(bool) {}

// The preference has to be stored first, since ApplyGrainEnabled and HasGrain read it back: for 0,
// the old setting would still keep grain off. The panel itself stays visible here;
// OnPreferencesChanged is what hides it.
void VelumineWindow::ClickedDisableGrain(int value)
{
    Pref::DisableGrain.Set(value != 0);
    ApplyGrainEnabled(value == 0);
    CountUsageEvent("EnableGrainToggled");
}

// The flag has the opposite sense of the int: true becomes 0, which stores false in DisableGrain.
void VelumineWindow::ClickedDisableGrainBool(bool value)
{
    ClickedDisableGrain(!value);
}

// Depends on the panel's expansion as well as on two parameters, so it runs when any of the three
// changes. With bokeh enabled at amount 0, an open panel shows the regions but does not offer the
// mask.
void VelumineWindow::UpdateFocusRegions()
{
    const MediaParams set = CurrentParameters();
    InPreviewRegionsControl* regions = m_panels.Built().focusRegions;
    regions->SetVisible(m_bokehPanel->IsExpanded() && GetParamBool(set, Key::EnableBokeh));
    regions->SetShowMaskEnabled(GetParamInt(set, Key::BokehAmount) > 0);
}

// Without an image, the selection control keeps its last state. A file that gets no reader counts
// as one without a mask.
void VelumineWindow::currentImageChanged(const MediaItemPtr& image)
{
    FilterWindow::currentImageChanged(image);
    if (!image)
        return;
    const std::shared_ptr<ImageIO2> reader = CreateImageIO2ForPath(image->Path());
    ControlOf(Key::InvertSelection)->setEnabled(reader && reader->HasMask());
}

void VelumineWindow::RevertButtonPressed()
{
    if (CropAndRotateControl* crop = m_panels.Built().crop)
        crop->Revert();
}

// Finds the boxes through the widget tree, so a box in a newly added panel needs no registration.
void VelumineWindow::scanForImportedPartialPresets()
{
    for (PresetGroupbox* box : ControlPane().findChildren<PresetGroupbox*>())
        box->RebuildPresetMenu();
}

void VelumineWindow::OnPreferencesChanged()
{
    m_grainPanel->setVisible(IsGrainEnabled());
    ApplyGrainEnabled(IsGrainEnabled());
    GetScene()->RefreshAll();
}
