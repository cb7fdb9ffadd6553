/*
 * Edits one colour through two widgets that must agree. Whichever of them the user moves, the
 * other is set without a signal and the colour is reported as text. A value from outside sets both
 * and reports nothing.
 */
#include "look/ui/controls/DynamicColorControl.h"

#include "look/ui/controls/ColorBar.h"
#include "look/ui/controls/HueSlider.h"
#include "ovlib/color/OVColor.h"

#include <QBoxLayout>
#include <QLabel>

namespace {

constexpr int kGap = 4;

// Drops the alpha; the text holds red, green and blue.
QString ColorToText(const QColor& color)
{
    return OVColor(color.red(), color.green(), color.blue()).ToString();
}

} // namespace

QColor ColorFromText(const QString& text)
{
    OVColor color;
    color.FromString(text);
    return color.ToQColor();
}

DynamicColorControl::DynamicColorControl(FourCC key, const QString& label, const QString& toolTip, int labelWidth)
    : SingleKeyControl(key), m_strip(new HueSlider), m_swatch(new ColorBar)
{
    setToolTip(toolTip);
    auto* caption = new QLabel(label);
    if (labelWidth != 0) {
        caption->setFixedWidth(labelWidth);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setContentsMargins(0, 0, 6, 0);
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(kGap);
    row->addWidget(m_strip);
    row->addWidget(m_swatch);
    // The same width decides the direction: with one, the caption stands to the left of the strip
    // and swatch; with 0, above them.
    auto* outer = new QBoxLayout(labelWidth != 0 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    outer->setContentsMargins(0, 0, 2, 0);
    outer->setSpacing(labelWidth != 0 ? kGap : 0);
    outer->addWidget(caption);
    outer->addLayout(row);

    connect(m_strip, &QSlider::valueChanged, this, &DynamicColorControl::hueChanged);
    connect(m_strip, &CustomSlider::AddUndoStep, this, &ParameterControl::AddUndoStep);
    connect(m_swatch, &ColorBar::colorChanged, this, &DynamicColorControl::colorInDialogChanged);
}

void DynamicColorControl::ShowValue(const QVariant& value)
{
    const QColor color = ColorFromText(value.toString());
    m_swatch->SetColor(color);
    m_strip->SetColor(color);
}

// The strip keeps the saturation and brightness it was last given, so just the hue moves. A grey,
// with saturation 0, gives the same colour at every hue.
void DynamicColorControl::hueChanged()
{
    m_swatch->SetColor(m_strip->Color());
    Report(ColorToText(m_strip->Color()));
}

// The swatch has already taken the colour before it signals. Trying colours and cancelling are
// reported without an undo step, so one visit to the dialog leaves at most one.
void DynamicColorControl::colorInDialogChanged(const QColor& color, bool accepted)
{
    m_strip->SetColor(color);
    Report(ColorToText(color));
    if (accepted)
        emit AddUndoStep();
}
