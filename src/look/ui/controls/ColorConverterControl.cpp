/*
 * Shows one text parameter as six sliders. An incoming text is split into the sliders and
 * `m_values`; a moved slider updates its entry there, and the whole text is put together again and
 * reported.
 */
#include "look/ui/controls/ColorConverterControl.h"

#include "UILib/widgets/controls/SliderControl.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QBoxLayout>

ColorConverterControl::ColorConverterControl(FourCC key) : SingleKeyControl(key)
{
    const QStringList labels{tr("Reds"), tr("Yellows"), tr("Greens"), tr("Cyans"), tr("Blues"), tr("Magentas")};
    const QStringList toolTips{tr("Percent of the red channel to mix into the result"),
                               tr("Percent of the yellow channel to mix into the result"),
                               tr("Percent of the green channel to mix into the result"),
                               tr("Percent of the cyan channel to mix into the result"),
                               tr("Percent of the blue channel to mix into the result"),
                               tr("Percent of the magenta channel to mix into the result")};

    auto* column = new QVBoxLayout(this);
    column->setSpacing(3);
    column->setContentsMargins(5, 2, 3, 2);
    const int labelWidth = GetMaxTextWidth(labels);
    for (int i = 0; i < kRanges; ++i) {
        // The key is just the slider's index, 0 to 5, which OnSliderValueChanged uses to find the
        // entry.
        m_sliders[i] = new IntSliderControl(FourCC(i), labels[i], toolTips[i], -100, 100, labelWidth);
        column->addWidget(m_sliders[i]);
        connect(m_sliders[i], &ParameterControl::ValueChanged, this, &ColorConverterControl::OnSliderValueChanged);
        connect(m_sliders[i], &ParameterControl::AddUndoStep, this, &ParameterControl::AddUndoStep);
    }
}

// Child widgets are deleted by the base class destructor, after this class's members have gone, so
// the connections must be cut here.
ColorConverterControl::~ColorConverterControl()
{
    // A number box that loses the focus while the sliders go would report to values that are gone already.
    for (const SliderControl* slider : m_sliders)
        slider->disconnect(this);
}

// Two spaces in a row make an empty seventh part, so such a text changes nothing. A part that is
// not a whole number becomes 0.
void ColorConverterControl::ShowValue(const QVariant& value)
{
    const QStringList parts = value.toString().split(' ');
    if (parts.size() != kRanges)
        return;
    for (int i = 0; i < kRanges; ++i) {
        // Kept in step with the sliders because the next edit writes all six numbers from here.
        m_values[i] = parts[i].toInt();
        m_sliders[i]->SetValueWithKey(FourCC(i), m_values[i]);
    }
}

// With "0 40 -10 0 -40 10" stored, moving slider 2 to 5 reports "0 40 5 0 -40 10".
void ColorConverterControl::OnSliderValueChanged(FourCC index, const QVariant& value)
{
    m_values[index.Value()] = value.toInt();
    QStringList parts;
    for (const int percent : m_values)
        parts << QString::number(percent);
    Report(parts.join(' '));
}
