#pragma once

#include "UILib/widgets/controls/ParameterControl.h"
#include "UILib/widgets/controls/SliderScale.h"

class CustomSlider;
class QLabel;
class SliderEditBox;

struct SliderOptions {
    QString label;
    QString toolTip;
    double minimum = 0;
    double maximum = 100;
    double midFraction = 0; ///< The share of the travel at which `midValue` sits; 0 for a linear slider.
    double midValue = 0;
    double step = 1; ///< Of the arrow keys.
    bool isInteger = true;
    int labelWidth = 0; ///< 0 puts the label on a line of its own.
};

/// A label, a slider and a number box in one row. A double click resets it.
class SliderControl : public SingleKeyControl {
    Q_OBJECT

public:
    SliderControl(FourCC key, const SliderOptions& options);

    /// For a key that is not registered, moves the slider to the value of `SetDefaultValue`.
    void setToDefault() override;
    void SetDefaultValue(double value) { m_fallbackDefault = value; }

    /// Replaces the range of values; unless `keepValue`, the default is then shown and reported.
    void SetRange(bool keepValue, double minimum, double maximum);
    double Minimum() const { return m_scale.valueMinimum; }
    double Maximum() const { return m_scale.valueMaximum; }
    void SetMidPoint(double fraction, double value) { m_scale.SetMidPoint(fraction, value); }

    /// The value at the handle's position.
    double Value() const;

    /// Shows the value and reports it as given, as if it had been typed.
    void SetValueAndNotify(double value);

    void SetToolTip(const QString& text);

    /// Lets every release of the handle close an undo step; by default a very small move joins the next step.
    void SetAlwaysEndGesture(bool always) { m_alwaysEndGesture = always; }

protected:
    void ShowValue(const QVariant& value) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void BuildLayout(int labelWidth);
    void ApplyRange(double minimum, double maximum);
    void ShowNumber(double value);
    void MoveHandle(double value);
    void EmitValue(double value);
    void OnSliderValueChanged(int position);
    void SliderMouseUp();

    QLabel* m_label;
    CustomSlider* m_slider;
    SliderEditBox* m_numberBox;
    SliderScale m_scale;
    bool m_isInteger;
    bool m_alwaysEndGesture = false;
    double m_fallbackDefault = 0;
    int m_pressPosition = 0;
};

/// Reports ints.
class IntSliderControl : public SliderControl {
public:
    IntSliderControl(FourCC key, const QString& label, const QString& toolTip, int minimum, int maximum, int labelWidth)
        : IntSliderControl(key, label, toolTip, minimum, maximum, 0, 0, labelWidth)
    {}
    IntSliderControl(FourCC key, const QString& label, const QString& toolTip, int minimum, int maximum,
                     double midFraction, double midValue, int labelWidth)
        : SliderControl(key,
                        {label, toolTip, double(minimum), double(maximum), midFraction, midValue, 1, true, labelWidth})
    {}
};

/// Reports doubles.
class DoubleSliderControl : public SliderControl {
public:
    DoubleSliderControl(FourCC key, const QString& label, const QString& toolTip, int labelWidth, double minimum,
                        double maximum, double step)
        : DoubleSliderControl(key, label, toolTip, labelWidth, minimum, maximum, 0, 0, step)
    {}
    DoubleSliderControl(FourCC key, const QString& label, const QString& toolTip, int labelWidth, double minimum,
                        double maximum, double midFraction, double midValue, double step)
        : SliderControl(key, {label, toolTip, minimum, maximum, midFraction, midValue, step, false, labelWidth})
    {}
};
