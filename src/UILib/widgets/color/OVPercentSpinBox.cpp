/*
 * Converts between 0..scale and a whole percentage; with a scale of 255, 128 shows as 50, which
 * reads back as 127.
 */
#include "UILib/widgets/color/OVPercentSpinBox.h"

#include <cmath>

OVPercentSpinBox::OVPercentSpinBox(float scale, QWidget* parent) : QSpinBox(parent), m_scale(scale)
{
    setRange(0, 100);
}

void OVPercentSpinBox::SetScaledValue(float value)
{
    const QSignalBlocker blocker(this);
    setValue(static_cast<int>(std::floor(value * 100 / m_scale + 0.5F)));
}

int OVPercentSpinBox::ScaledValue() const
{
    return static_cast<int>(float(value()) * m_scale / 100);
}
