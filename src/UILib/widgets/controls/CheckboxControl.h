#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

class QAbstractButton;

/// A switch for a bool parameter: a labelled check box, or a checkable icon.
class CheckboxControl : public SingleKeyControl {
    Q_OBJECT

public:
    CheckboxControl(FourCC key, const QString& label, const QString& toolTip);
    CheckboxControl(FourCC key, const QIcon& icon, const QString& toolTip);

    bool IsChecked() const;

    /// Lets the tool tip say "Disable" for "Enable" while the switch is on.
    void SetEnableDisableToolTip(bool on);

protected:
    void ShowValue(const QVariant& value) override;

private:
    CheckboxControl(FourCC key, QAbstractButton* button, const QString& toolTip);
    void UpdateToolTip();

    QAbstractButton* m_button;
    QString m_toolTip;
    bool m_enableDisableToolTip = false;
};
