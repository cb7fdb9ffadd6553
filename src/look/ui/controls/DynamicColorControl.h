#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

class ColorBar;
class HueSlider;

/// A colour, held as the text of an `OVColor`: a strip turns its hue alone, and a swatch opens the colour dialog.
class DynamicColorControl : public SingleKeyControl {
    Q_OBJECT

public:
    /// A `labelWidth` of 0 puts the label on a line of its own.
    DynamicColorControl(FourCC key, const QString& label, const QString& toolTip, int labelWidth);

protected:
    void ShowValue(const QVariant& value) override;

private:
    void hueChanged();
    void colorInDialogChanged(const QColor& color, bool accepted);

    HueSlider* m_strip;
    ColorBar* m_swatch;
};

/// The colour that a parameter's text names; light grey when it names none.
QColor ColorFromText(const QString& text);
