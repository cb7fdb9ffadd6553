#pragma once

#include "UILib/window/FilterWindow.h"
#include "look/ui/panels/LookPanels.h"

/// The application's main window: a filter window with the look's panels, and the rules between their controls.
class VelumineWindow : public FilterWindow {
    Q_OBJECT

public:
    VelumineWindow(Importer& importer, Exporter& exporter, const WindowServices& services, QWidget* parent = nullptr);

    int GetControlPaneWidth() const override { return 280; }
    void CopyParametersForPaste(const MediaParams& source, MediaParams& target) override;

    // The grain switch, for whoever offers one; nothing in this window does. Each stores "Disable Grain" for every
    // look.
    /// Picks a tab of a tabbed pane; this window's pane has none.
    Q_SLOT void SelectGrainTab(bool value);
    /// Any value but 0 switches grain off.
    Q_SLOT void ClickedDisableGrain(int value);
    /// True switches grain on.
    Q_SLOT void ClickedDisableGrainBool(bool value);

protected:
    void BuildControlPanels() override;
    /// Applies the rules that read the key. An edit is not shown in the key's other controls.
    void SetControlValue(FourCC key, const QVariant& value) override;
    void currentImageChanged(const MediaItemPtr& image) override;
    void RevertButtonPressed() override;
    void scanForImportedPartialPresets() override;
    void OnPreferencesChanged() override;

private:
    OVRollUpControl* AddPanel(OVRollUpControl* panel);
    void ApplyEnableRules(FourCC trigger);
    void ApplyFilterMode();
    /// The Grain panel's title and sections look and act switched off unless both `enabled` and the stored switch say
    /// on.
    void ApplyGrainEnabled(bool enabled);
    void UpdateFocusRegions();

    LookPanels m_panels{*this};
    OVRollUpControl* m_grainPanel = nullptr;
    OVRollUpControl* m_bokehPanel = nullptr;
    bool m_toldOfUnknownMode = false; ///< The notification bar says that the look's filter mode is unknown.
};
