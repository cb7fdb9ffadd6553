/*
 * Wraps a checkable button whose `toggled` signal reports the parameter's value. The private
 * constructor does the wiring, while the public ones supply the button and choose the signal that
 * adds an undo step.
 */
#include "UILib/widgets/controls/CheckboxControl.h"

#include <QCheckBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* MakeIconSwitch(const QIcon& icon)
{
    auto* button = new QToolButton;
    button->setObjectName("ToolButtonCheckbox");
    button->setAutoRaise(true);
    button->setCheckable(true);
    button->setIcon(icon);
    return button;
}

} // namespace

CheckboxControl::CheckboxControl(FourCC key, QAbstractButton* button, const QString& toolTip)
    : SingleKeyControl(key), m_button(button), m_toolTip(toolTip)
{
    setToolTip(toolTip);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(button);
    connect(button, &QAbstractButton::toggled, this, [this](bool checked) {
        if (m_enableDisableToolTip)
            UpdateToolTip();
        Report(checked);
    });
}

CheckboxControl::CheckboxControl(FourCC key, const QString& label, const QString& toolTip)
    : CheckboxControl(key, new QCheckBox(label), toolTip)
{
    // Qt emits `clicked` after `toggled`, so the value is reported before the undo step.
    // `setChecked` emits no `clicked`, so a pushed value adds no step.
    connect(m_button, &QAbstractButton::clicked, this, &ParameterControl::AddUndoStep);
}

CheckboxControl::CheckboxControl(FourCC key, const QIcon& icon, const QString& toolTip)
    : CheckboxControl(key, MakeIconSwitch(icon), toolTip)
{
    // Connected after the delegated constructor's handler, so here too the report comes first.
    connect(m_button, &QAbstractButton::toggled, this, &ParameterControl::AddUndoStep);
}

bool CheckboxControl::IsChecked() const
{
    return m_button->isChecked();
}

void CheckboxControl::SetEnableDisableToolTip(bool on)
{
    m_enableDisableToolTip = on;
    UpdateToolTip();
}

void CheckboxControl::UpdateToolTip()
{
    const bool offersDisabling = m_enableDisableToolTip && IsChecked();
    // The replacement works on a copy, so "Enable blur" becomes "Disable blur" and the original
    // text is there again when switched off.
    setToolTip(offersDisabling ? QString(m_toolTip).replace(tr("Enable"), tr("Disable")) : m_toolTip);
}

void CheckboxControl::ShowValue(const QVariant& value)
{
    m_button->setChecked(value.toBool());
}
