/*
 * Restores the last valid entry when a combo box loses its selection, and leaves the wheel and
 * some keys to what surrounds it.
 */
#include "UILib/widgets/inputs/ComboBox.h"

#include "UILib/widgets/inputs/KeyForwarding.h"

#include <QWheelEvent>

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &ComboBox::sanitize);
}

void ComboBox::sanitize(int index)
{
    if (index < 0) {
        // Once the entry is restored, `currentIndexChanged` runs this slot again, and that run
        // emits the signal.
        setCurrentIndex(m_lastIndex);
        return;
    }
    m_lastIndex = index;
    emit sanitizedCurrentIndexChanged(index);
}

ComboNoWheel::ComboNoWheel(QWidget* parent) : ComboBox(parent) {}

void ComboNoWheel::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}

ComboBoxKeyReject::ComboBoxKeyReject(QWidget* parent) : ComboNoWheel(parent)
{
    ForwardWindowKeys(this, WindowKeys::ChoiceList, 1);
}
