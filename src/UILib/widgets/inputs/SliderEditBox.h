#pragma once

#include <QLineEdit>

#include <utility>

class QKeyEvent;

/// The number box beside a slider: whole numbers, or real ones with two decimals. Typed text becomes a value when the
/// box loses the focus; the arrow and page keys step it.
class SliderEditBox : public QLineEdit {
    Q_OBJECT

public:
    explicit SliderEditBox(QWidget* parent = nullptr);

    /// Each of these also chooses between whole and real numbers.
    void SetIntRange(int minimum, int maximum);
    void SetDoubleRange(double minimum, double maximum);
    std::pair<double, double> Range() const { return {m_minimum, m_maximum}; }

    /// What one press of an arrow key adds.
    void SetStep(double step) { m_step = step; }

    /// Show a value, held to the range, without reporting it.
    void SetIntValue(int value) { Show(value); }
    void SetDoubleValue(double value) { Show(value); }

    /// The last value shown or committed.
    int IntValue() const { return static_cast<int>(m_value); }
    double DoubleValue() const { return m_value; }

    /// Takes the typed text as the value, and reports it if it differs: a whole number that is another, a real one
    /// by 0.01 or more. Unusable text brings back the last value, which is reported again.
    void CommitText();

    /// Adds `count` steps to the shown number and reports the result.
    void StepBy(int count);

    /// The steps that an arrow key stands for: 1 or -1, ten times that with Shift; 0 for other keys.
    static int ArrowSteps(const QKeyEvent& event);

    /// Whether the event is the final release of an arrow or page key.
    static bool EndsStepping(const QKeyEvent& release);

signals:
    /// A committed or stepped value, in a box for whole numbers.
    void valueChanged(int value);
    /// A committed or stepped value, in a box for real numbers.
    void valueChanged(double value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void SetRange(QValidator* rangeValidator, double minimum, double maximum);
    QString Format(double value) const;
    bool Show(double value);
    /// By the signal of the box's kind of number.
    void Report(double value);

    bool m_isInteger = true;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_step = 1;
    double m_value = 0;
};
