#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

class QComboBox;

/// A labelled choice among int values. A pushed value that no entry has shows the first entry.
class ListBoxControl : public SingleKeyControl {
    Q_OBJECT

public:
    ListBoxControl(FourCC key, const QString& label, const QString& toolTip);

    void AddItem(int value, const QString& text);

protected:
    void ShowValue(const QVariant& value) override;

private:
    QComboBox* m_comboBox;
};
