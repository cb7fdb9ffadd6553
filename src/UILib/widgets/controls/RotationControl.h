#pragma once

#include "UILib/widgets/controls/ParameterControl.h"
#include "UILib/widgets/inputs/RotationCanvas.h"

class SliderEditBox;

/// An angle in whole degrees, set with a dial or in a number box: 0..359, or 0..90 with the quarter dial.
class RotationControl : public SingleKeyControl {
    Q_OBJECT

public:
    RotationControl(FourCC key, const QString& label, const QString& toolTip, DialShape shape = DialShape::Round);

protected:
    void ShowValue(const QVariant& value) override;

private:
    int NormaliseAngle(int degrees) const;
    void Commit(int degrees);

    DialShape m_shape;
    RotationCanvas* m_dial;
    SliderEditBox* m_numberBox;
};
