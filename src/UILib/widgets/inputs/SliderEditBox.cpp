#include "UILib/widgets/inputs/SliderEditBox.h"

#include "UILib/widgets/inputs/KeyForwarding.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QKeyEvent>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDecimals = 2;
constexpr double kLeastReportedChange = 0.01;
constexpr double kBinarySlack = 1e-9;
constexpr int kLargeStep = 10;

/// Refuses a number above the maximum outright, since no further digit can mend it.
class DoubleMaxValidator : public QDoubleValidator {
public:
    using QDoubleValidator::QDoubleValidator;

    State validate(QString& text, int& position) const override
    {
        bool isNumber = false;
        const double value = text.toDouble(&isNumber);
        return isNumber && value > top() ? Invalid : QDoubleValidator::validate(text, position);
    }
};

QValidator::State Verdict(const QValidator* validator, QString text)
{
    int position = 0;
    return validator->validate(text, position);
}

} // namespace

SliderEditBox::SliderEditBox(QWidget* parent) : QLineEdit(parent)
{
    setObjectName("SliderLineEdit");
    setAlignment(Qt::AlignRight);
    setMaximumWidth(QFontMetrics(UIFont(FontRole::Normal)).size(Qt::TextSingleLine, " 999.99").width());
    setFocusPolicy(Qt::StrongFocus);
    SetIntRange(0, 0);
    ForwardWindowKeys(this, WindowKeys::NumberBox, 2);
}

void SliderEditBox::SetIntRange(int minimum, int maximum)
{
    m_isInteger = true;
    SetRange(new QIntValidator(minimum, maximum, this), minimum, maximum);
}

void SliderEditBox::SetDoubleRange(double minimum, double maximum)
{
    m_isInteger = false;
    auto* rangeValidator = new DoubleMaxValidator(minimum, maximum, kDecimals, this);
    rangeValidator->setNotation(QDoubleValidator::StandardNotation);
    SetRange(rangeValidator, minimum, maximum);
}

void SliderEditBox::SetRange(QValidator* rangeValidator, double minimum, double maximum)
{
    // A group separator can be typed, but such a text does not read as a number and brings back the last value.
    rangeValidator->setLocale(QLocale::c());
    delete validator();
    setValidator(rangeValidator);
    m_minimum = minimum;
    m_maximum = maximum;
}

QString SliderEditBox::Format(double value) const
{
    // A real value just below 0 keeps its sign, "-0.00", as the box shows every value with its two decimals.
    return m_isInteger ? QString::number(static_cast<int>(value)) : QString::number(value, 'f', kDecimals);
}

bool SliderEditBox::Show(double value)
{
    value = qBound(m_minimum, m_isInteger ? std::floor(value + 0.5) : value, m_maximum);
    const QString number = Format(value);
    if (Verdict(validator(), number) != QValidator::Acceptable)
        return false;
    m_value = value;
    setText(number);
    return true;
}

void SliderEditBox::CommitText()
{
    bool isNumber = false;
    const double typed = m_isInteger ? text().toInt(&isNumber, 10) : text().toDouble(&isNumber);
    const bool usable = !text().isEmpty() && isNumber && Verdict(validator(), text()) != QValidator::Invalid;

    if (!usable) {
        Show(m_value);
        Report(m_value);
    } else if (m_isInteger) {
        // Below the least, as long as it can still become a number in the range, it stands for the least.
        const int value = std::clamp(int(typed), int(m_minimum), int(m_maximum));
        if (value != IntValue())
            emit valueChanged(value);
        m_value = value;
        Show(value);
    } else {
        // Differences too small to show are no change, though the value is taken. A hundredth typed over another,
        // such as 0.29 over 0.28, differs by a hair less in binary and still counts.
        const double value = std::clamp(typed, m_minimum, m_maximum);
        if (std::abs(m_value - value) >= kLeastReportedChange - kBinarySlack)
            emit valueChanged(value);
        m_value = value;
        Show(value);
    }
    deselect();
}

void SliderEditBox::StepBy(int count)
{
    if (Show(text().toDouble() + count * m_step))
        Report(m_value);
}

void SliderEditBox::Report(double value)
{
    if (m_isInteger)
        emit valueChanged(static_cast<int>(value));
    else
        emit valueChanged(value);
}

int SliderEditBox::ArrowSteps(const QKeyEvent& event)
{
    const int size = event.modifiers().testFlag(Qt::ShiftModifier) ? kLargeStep : 1;
    switch (event.key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return size;
    case Qt::Key_Down:
    case Qt::Key_Left:
        return -size;
    default:
        return 0;
    }
}

bool SliderEditBox::EndsStepping(const QKeyEvent& release)
{
    const bool isPageKey = release.key() == Qt::Key_PageUp || release.key() == Qt::Key_PageDown;
    return !release.isAutoRepeat() && (isPageKey || ArrowSteps(release) != 0);
}

void SliderEditBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp)
        StepBy(kLargeStep);
    else if (event->key() == Qt::Key_PageDown)
        StepBy(-kLargeStep);
    else if (const int steps = ArrowSteps(*event))
        StepBy(steps);
    else
        QLineEdit::keyPressEvent(event);
}

void SliderEditBox::keyReleaseEvent(QKeyEvent* event)
{
    if (EndsStepping(*event))
        emit editingFinished();
    else
        QLineEdit::keyReleaseEvent(event);
}

void SliderEditBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    selectAll();
}

void SliderEditBox::focusOutEvent(QFocusEvent* event)
{
    CommitText();
    QLineEdit::focusOutEvent(event);
}
