/*
 * Keeps a dial and a number box on the same angle and reports it under one key. An edit in either
 * goes to Commit, which normalises the angle, shows it in both and reports it. Undo steps are
 * passed on separately from the two inputs, so one gesture can report many angles and still make a
 * single step.
 */
#include "UILib/widgets/controls/RotationControl.h"

#include "UILib/widgets/inputs/SliderEditBox.h"

#include <QGridLayout>
#include <QLabel>

namespace {

constexpr int kFullTurn = 360;
constexpr int kQuarterTurn = 90;

} // namespace

RotationControl::RotationControl(FourCC key, const QString& label, const QString& toolTip, DialShape shape)
    : SingleKeyControl(key), m_shape(shape), m_dial(new RotationCanvas(shape)), m_numberBox(new SliderEditBox)
{
    setToolTip(toolTip);
    // The round box accepts 360 as well, which NormaliseAngle then turns into 0.
    m_numberBox->SetIntRange(0, shape == DialShape::Round ? kFullTurn : kQuarterTurn);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins({});
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(m_dial, 0, 0, 2, 1);
    layout->addWidget(new QLabel(label), 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    layout->addWidget(m_numberBox, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    setMinimumSize(100, 60);

    connect(m_numberBox, qOverload<int>(&SliderEditBox::valueChanged), this, &RotationControl::Commit);
    connect(m_numberBox, &QLineEdit::editingFinished, this, &ParameterControl::AddUndoStep);
    connect(m_dial, &RotationCanvas::newRotation, this, &RotationControl::Commit);
    connect(m_dial, &RotationCanvas::sendUndoStep, this, &ParameterControl::AddUndoStep);
}

int RotationControl::NormaliseAngle(int degrees) const
{
    // A full turn wraps: 360 becomes 0 and 450 becomes 90. The quarter dial splits the angles
    // beyond it at 225, halfway between 90 and 360, so 100 and 225 give 90 while 226 gives 0.
    if (m_shape == DialShape::Round)
        return degrees % kFullTurn;
    // Outside its quarter the dial rests at the nearer end.
    return degrees > (kQuarterTurn + kFullTurn) / 2 ? 0 : std::min(degrees, kQuarterTurn);
}

void RotationControl::ShowValue(const QVariant& value)
{
    const int degrees = NormaliseAngle(value.toInt());
    m_dial->SetAngle(degrees);
    m_numberBox->SetIntValue(degrees);
}

void RotationControl::Commit(int degrees)
{
    ShowValue(degrees);
    Report(NormaliseAngle(degrees));
}
