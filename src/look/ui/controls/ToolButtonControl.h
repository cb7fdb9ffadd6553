#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <map>

class QHBoxLayout;
class QToolButton;

/// A row of buttons, one for each int value, of which the current value's is checked.
class ToolButtonControl : public SingleKeyControl {
    Q_OBJECT

public:
    explicit ToolButtonControl(FourCC key);

    void AddButton(int value, const QString& text, const QString& toolTip);

protected:
    void ShowValue(const QVariant& value) override;

private:
    QHBoxLayout* m_row;
    std::map<int, QToolButton*> m_buttons;
};
