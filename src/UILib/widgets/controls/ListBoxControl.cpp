/*
 * Stores an int as each entry's data and reports that data, not the index, when the current entry
 * changes.
 */
#include "UILib/widgets/controls/ListBoxControl.h"

#include "UILib/widgets/inputs/ComboBox.h"

#include <QHBoxLayout>
#include <QLabel>

ListBoxControl::ListBoxControl(FourCC key, const QString& label, const QString& toolTip)
    : SingleKeyControl(key), m_comboBox(new ComboBoxKeyReject)
{
    auto* caption = new QLabel(label);
    caption->setToolTip(toolTip);
    m_comboBox->setToolTip(toolTip);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(caption, 1);
    layout->addWidget(m_comboBox, 3);

    connect(m_comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        // The index is -1 when no entry is current. Adding the first entry makes it current, so
        // its value is reported.
        if (index >= 0)
            Report(m_comboBox->itemData(index));
    });
    // `activated` comes from the user's choice alone, after the index has changed.
    connect(m_comboBox, qOverload<int>(&QComboBox::activated), this, &ParameterControl::AddUndoStep);
}

void ListBoxControl::AddItem(int value, const QString& text)
{
    m_comboBox->addItem(text, value);
}

void ListBoxControl::ShowValue(const QVariant& value)
{
    // Keeps a pushed value from being reported back.
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->setCurrentIndex(std::max(0, m_comboBox->findData(value.toInt())));
}
