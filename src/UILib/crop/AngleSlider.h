#pragma once

#include "UILib/widgets/controls/SliderControl.h"
#include "ovlib/geometry/CropAndRotationParameters.h"

/// The crop's angle in degrees. It stands for no parameter, and every release or reset ends a gesture.
class AngleSlider : public DoubleSliderControl {
public:
    explicit AngleSlider(const QString& toolTip)
        : DoubleSliderControl({}, {}, toolTip, 0, -CropAndRotationParameters::kLargestAngle,
                              CropAndRotationParameters::kLargestAngle, 0.5)
    {
        SetAlwaysEndGesture(true);
    }

    /// Without a signal.
    void ShowAngle(double angle) { ShowValue(angle); }

    void setToDefault() override
    {
        SetValueAndNotify(0);
        emit AddUndoStep();
    }
};
