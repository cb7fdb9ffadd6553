/*
 * Offers a choice among int values as a row of checkable buttons, with the map from value to
 * button deciding which one is checked.
 */
#include "look/ui/controls/ToolButtonControl.h"

#include <QBoxLayout>
#include <QToolButton>

ToolButtonControl::ToolButtonControl(FourCC key) : SingleKeyControl(key), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    // The two stretches keep the buttons centred.
    m_row->addStretch();
    m_row->addStretch();
}

void ToolButtonControl::AddButton(int value, const QString& text, const QString& toolTip)
{
    auto* button = new QToolButton;
    button->setObjectName("NavigatorZoomButton");
    button->setText(text);
    button->setToolTip(toolTip);
    button->setCheckable(true);
    m_buttons[value] = button;
    // Goes in front of the last stretch: the first button at index 1, the second at 2.
    m_row->insertWidget(m_row->count() - 1, button, 0, Qt::AlignLeft | Qt::AlignVCenter);

    connect(button, &QToolButton::clicked, this, [this, value] {
        // A click on the checked button unchecks it; this checks it again.
        ShowValue(value);
        Report(value);
        emit AddUndoStep();
    });
}

void ToolButtonControl::ShowValue(const QVariant& value)
{
    for (const auto& [buttonValue, button] : m_buttons)
        button->setChecked(buttonValue == value.toInt());
}
