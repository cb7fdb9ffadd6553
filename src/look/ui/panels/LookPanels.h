#pragma once

// The panels of the look window. Each builder makes one and binds its controls; the caller places it in the pane.

#include "look/ui/controls/VignetteCenterControl.h"

#include <QCoreApplication>

class CropAndRotateControl;
class FilterWindow;
class InPreviewRegionsControl;
class OVRollUpControl;
class SplitToning;
class TextureBrowser;
class ToneCurveControl;

class LookPanels {
    Q_DECLARE_TR_FUNCTIONS(LookPanels)

public:
    /// The controls that the window needs for more than enabling and showing; each is null until its panel is built.
    struct Controls {
        CropAndRotateControl* crop = nullptr;
        ToneCurveControl* colorCurve = nullptr;
        ToneCurveControl* monoCurve = nullptr;
        SplitToning* splitToning = nullptr;
        TextureBrowser* overlays = nullptr;
        InPreviewRegionsControl* focusRegions = nullptr;
        QList<QWidget*> grainSections; ///< The preset box and the groups of the Grain panel.
    };

    explicit LookPanels(FilterWindow& window) : m_window(window) {}

    const Controls& Built() const { return m_controls; }

    QWidget* BuildIntensityRow();
    OVRollUpControl* BuildBasicPanel();
    OVRollUpControl* BuildCropRotatePanel();
    OVRollUpControl* BuildColorPanel();
    OVRollUpControl* BuildToneCurvePanel();
    /// For those who design looks. Needs the Basic panel, whose ranges it can narrow.
    OVRollUpControl* BuildStripsPanel();
    OVRollUpControl* BuildVignettePanel();
    OVRollUpControl* BuildOverlaysPanel();
    OVRollUpControl* BuildFocusPanel();
    OVRollUpControl* BuildGrainPanel();
    OVRollUpControl* BuildIRPanel();
    OVRollUpControl* BuildBokehPanel();

private:
    VignetteCenterControl::PointMapper PreviewMapper() const;

    FilterWindow& m_window;
    Controls m_controls;
};
