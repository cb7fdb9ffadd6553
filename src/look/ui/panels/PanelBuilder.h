#pragma once

#include "UILib/widgets/controls/OVRollUpControl.h"

#include <vector>

class FilterWindow;
class PresetGroupbox;
class QGroupBox;
class SliderControl;

struct PanelHeading {
    QString title;
    QString name;          ///< Untranslated, for usage events.
    FourCC switchKey = {}; ///< None gives a panel without a switch.
    QString switchToolTip = {};
    bool expanded = false; ///< Until the user has chosen.
};

/// A slider reports ints or doubles, as its parameter is registered.
struct SliderRow {
    FourCC key;
    QString label;
    double minimum;
    double maximum;
    QString toolTip;
    double step = 1;
};

/// Fills one panel of a window from top to bottom, and binds every control that it places.
///
/// A control goes into the group or preset box that was begun last, else into the panel itself. Wherever it stands, it
/// belongs to the presets of the last preset box, until `EndPresets`.
class PanelBuilder {
public:
    PanelBuilder(FilterWindow& window, const PanelHeading& heading);

    OVRollUpControl* Panel() const { return m_panel; }

    PresetGroupbox* BeginPresetBox(FourCC key, const QString& folder, const QString& title, const QString& toolTip);
    QGroupBox* BeginGroup(const QString& title);
    void EndPresets();

    template <typename Control>
    Control* Add(Control* control, bool isPrimary = true)
    {
        Place(control, isPrimary);
        return control;
    }

    /// A `labelWidth` of 0 puts the label on a line of its own.
    SliderControl* AddSlider(const SliderRow& row, int labelWidth);
    /// Their labels share a column: as wide as the longest of them, or `leastLabelWidth`.
    void AddSliders(const std::vector<SliderRow>& rows, int leastLabelWidth = 0);
    void AddCheckbox(FourCC key, const QString& label, const QString& toolTip);
    void AddListBox(FourCC key, const QString& label, const QString& toolTip,
                    const std::vector<std::pair<int, QString>>& items);

    /// Lets the last preset box set and reset a control that is placed by other means.
    void TieToPresets(ParameterControl* control);

private:
    void Place(ParameterControl* control, bool isPrimary);

    FilterWindow& m_window;
    OVRollUpControl* m_panel;
    PresetGroupbox* m_presetBox = nullptr;
    QGroupBox* m_group = nullptr;
};
