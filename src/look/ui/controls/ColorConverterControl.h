#pragma once

#include "UILib/widgets/controls/ParameterControl.h"

#include <array>

class SliderControl;

/// The channel mixer of the black-and-white conversion. Its value is the text of six percentages, such as
/// "0 40 -10 0 -40 10": reds, yellows, greens, cyans, blues, magentas.
class ColorConverterControl : public SingleKeyControl {
    Q_OBJECT

public:
    explicit ColorConverterControl(FourCC key);
    ~ColorConverterControl() override;

protected:
    /// Ignores a text that has not exactly six parts.
    void ShowValue(const QVariant& value) override;

private:
    static constexpr int kRanges = 6;

    void OnSliderValueChanged(FourCC index, const QVariant& value);

    std::array<int, kRanges> m_values{};
    std::array<SliderControl*, kRanges> m_sliders{}; ///< Each has its index for a key.
};
