/*
 * Couples a slider and a number box that edit one parameter, with SliderScale translating between
 * handle positions and values. Moving the handle rewrites the number and reports the value; a
 * number from the box moves the handle and is reported as given. Each side is updated with its
 * signals blocked, so an edit does not echo back from the other. Undo steps are signalled apart
 * from the values, when a drag or a run of arrow keys ends.
 */
#include "UILib/widgets/controls/SliderControl.h"

#include "FrameworkLib/params/ParameterRegistry.h"
#include "UILib/widgets/inputs/CustomSlider.h"
#include "UILib/widgets/inputs/KeyForwarding.h"
#include "UILib/widgets/inputs/SliderEditBox.h"
#include "ovlib/geometry/OVMath.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>

namespace {

// Real values share 1000 steps of travel whatever their range: over 0..1 the handle moves by
// 0.001, over 0..10 by 0.01.
constexpr int kRealPositions = 1000;
constexpr int kGap = 4;
/// A drag closes an undo step when it covers more than one in this many parts of the travel.
constexpr int kUndoParts = 50;

} // namespace

SliderControl::SliderControl(FourCC key, const SliderOptions& options)
    : SingleKeyControl(key), m_label(new QLabel(options.label, this)), m_slider(new CustomSlider(Qt::Horizontal, this)),
      m_numberBox(new SliderEditBox(this)), m_isInteger(options.isInteger)
{
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Maximum);
    m_label->setObjectName("SliderLabel");
    SetToolTip(options.toolTip);
    BuildLayout(options.labelWidth);
    ForwardWindowKeys(this, WindowKeys::NumberBox, 2);

    ApplyRange(options.minimum, options.maximum);
    // Must follow ApplyRange, because the scale checks the mid value against its range. With the
    // initial range of 0..0, a mid value of 50 would become 0.
    m_scale.SetMidPoint(options.midFraction, options.midValue);
    m_numberBox->SetStep(m_isInteger ? RoundToInt(options.step) : options.step);

    connect(m_slider, &QSlider::valueChanged, this, &SliderControl::OnSliderValueChanged);
    connect(m_slider, &CustomSlider::doubleClicked, this, &SliderControl::setToDefault);
    connect(m_slider, &CustomSlider::mouseWentDown, this, [this] { m_pressPosition = m_slider->value(); });
    connect(m_slider, &CustomSlider::mouseWasReleased, this, &SliderControl::SliderMouseUp);
    // While text is being typed only the handle follows; nothing is reported from here. Text that
    // is not a number counts as 0, held to the range.
    connect(m_numberBox, &QLineEdit::textChanged, this, [this](const QString& text) { MoveHandle(text.toDouble()); });
    connect(m_numberBox, qOverload<double>(&SliderEditBox::valueChanged), this, &SliderControl::SetValueAndNotify);
    connect(m_numberBox, qOverload<int>(&SliderEditBox::valueChanged), this,
            [this](int value) { SetValueAndNotify(value); });
}

void SliderControl::BuildLayout(int labelWidth)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 2, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);

    if (labelWidth != 0) {
        m_label->setFixedWidth(labelWidth);
        m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_label->setContentsMargins(0, 0, 6, 0);
        row->addWidget(m_label);
        row->addSpacing(kGap);
    } else {
        column->addWidget(m_label);
    }
    row->addWidget(m_slider);
    row->addSpacing(kGap);
    row->addWidget(m_numberBox);
    column->addLayout(row);
}

void SliderControl::ApplyRange(double minimum, double maximum)
{
    if (m_isInteger) {
        m_scale.valueMinimum = m_scale.firstPosition = RoundToInt(minimum);
        m_scale.valueMaximum = m_scale.lastPosition = RoundToInt(maximum);
        m_scale.positionsAreValues = true;
        m_numberBox->SetIntRange(m_scale.firstPosition, m_scale.lastPosition);
    } else {
        m_scale.valueMinimum = minimum;
        m_scale.valueMaximum = maximum;
        m_scale.lastPosition = kRealPositions;
        m_scale.firstPosition = 0;
        m_scale.positionsAreValues = false;
        m_numberBox->SetDoubleRange(minimum, maximum);
    }
    // Narrowing the range can move the handle, which would otherwise be reported like an edit: a
    // handle at 80 would report 50 when the range becomes 0..50.
    const QSignalBlocker blocker(m_slider);
    m_slider->setRange(m_scale.firstPosition, m_scale.lastPosition);
}

void SliderControl::SetRange(bool keepValue, double minimum, double maximum)
{
    ApplyRange(minimum, maximum);
    if (!keepValue)
        setToDefault();
}

void SliderControl::setToDefault()
{
    if (ParameterRegistry::IsRegistered(ParameterKey()))
        SetValueAndNotify(ParameterRegistry::DefaultOf(ParameterKey()).toDouble());
    else
        m_slider->setValue(m_scale.ValueToPosition(m_fallbackDefault));
}

double SliderControl::Value() const
{
    return m_scale.PositionToValue(m_slider->value());
}

void SliderControl::SetValueAndNotify(double value)
{
    ShowValue(value);
    EmitValue(value);
}

void SliderControl::SetToolTip(const QString& text)
{
    setToolTip(text);
    m_numberBox->setToolTip(text);
}

void SliderControl::ShowValue(const QVariant& value)
{
    ShowNumber(value.toDouble());
    MoveHandle(value.toDouble());
}

void SliderControl::ShowNumber(double value)
{
    // Unblocked, the new text would move the handle again through textChanged. As ValueToPosition
    // truncates, the handle could slip one position back during a drag.
    const QSignalBlocker blocker(m_numberBox);
    m_numberBox->SetDoubleValue(value);
}

void SliderControl::MoveHandle(double value)
{
    // Unblocked, the handle would replace the number with the value of its position: 0.12345 typed
    // over 0..1 puts it at 123 and would come back as 0.123.
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(m_scale.ValueToPosition(value));
}

void SliderControl::EmitValue(double value)
{
    Report(m_isInteger ? QVariant(RoundToInt(value)) : QVariant(value));
}

void SliderControl::OnSliderValueChanged(int position)
{
    const double value = m_scale.PositionToValue(position);
    ShowNumber(value);
    EmitValue(value);
}

void SliderControl::SliderMouseUp()
{
    // In positions, with integer division: over 0..100 the threshold is 2, so a move of 3 closes a
    // step and a move of 2 does not. Below 50 positions of travel it is 0, and any net move
    // counts.
    const int threshold = (m_slider->maximum() - m_slider->minimum()) / kUndoParts;
    if (m_alwaysEndGesture || std::abs(m_slider->value() - m_pressPosition) > threshold)
        emit AddUndoStep();
}

void SliderControl::keyPressEvent(QKeyEvent* event)
{
    if (const int steps = SliderEditBox::ArrowSteps(*event))
        m_numberBox->StepBy(steps);
}

void SliderControl::keyReleaseEvent(QKeyEvent* event)
{
    // Holding an arrow key can change the value many times; the step is closed on release so that
    // they are undone together.
    if (SliderEditBox::EndsStepping(*event))
        emit AddUndoStep();
    else
        event->ignore();
}

void SliderControl::mouseDoubleClickEvent(QMouseEvent*)
{
    setToDefault();
}

void SliderControl::leaveEvent(QEvent*)
{
    // Only focus on the control itself is dropped, so typing in the number box goes on when the
    // pointer leaves.
    if (hasFocus())
        clearFocus();
}
