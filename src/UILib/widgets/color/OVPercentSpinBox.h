#pragma once

#include <QSpinBox>

/// Shows a value of 0..scale as a percentage, 0..100.
class OVPercentSpinBox : public QSpinBox {
public:
    explicit OVPercentSpinBox(float scale, QWidget* parent = nullptr);

    /// Shows `value`, 0..scale, rounded to a whole percentage, without a signal.
    void SetScaledValue(float value);

    /// What the percentage shown stands for, truncated.
    int ScaledValue() const;

private:
    float m_scale;
};
