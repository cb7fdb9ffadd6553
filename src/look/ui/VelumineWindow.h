#pragma once

#include "UILib/window/FilterWindow.h"
#include "look/ui/panels/LookPanels.h"

/// The application's main window: a filter window with the look's panels, and the rules between their controls.
class VelumineWindow : public FilterWindow {
    Q_OBJECT

public:
    VelumineWindow(Importer& importer, Exporter& exporter, QWidget* parent = nullptr);

    int GetControlPaneWidth() const override { return 280; }
    void CopyParametersForPaste(const MediaParams& source, MediaParams& target) override;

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
    void ApplyGrainEnabled();
    void UpdateFocusRegions();

    LookPanels m_panels{*this};
    OVRollUpControl* m_grainPanel = nullptr;
    OVRollUpControl* m_bokehPanel = nullptr;
    bool m_toldOfUnknownMode = false; ///< The notification bar says that the look's filter mode is unknown.
};
