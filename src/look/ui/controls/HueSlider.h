#pragma once

#include "UILib/widgets/inputs/CustomSlider.h"

/// A slider over the hue circle, 0..359, under a strip of the colours that it leads to.
class HueSlider : public CustomSlider {
    Q_OBJECT

public:
    explicit HueSlider(QWidget* parent = nullptr);

    /// Moves to the colour's hue, without a signal, and keeps its saturation and value.
    void SetColor(const QColor& color);
    QColor Color() const { return ColorOfHue(value()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ColorOfHue(int hue) const { return QColor::fromHsv(hue, m_saturation, m_brightness); }

    int m_saturation = 255;
    int m_brightness = 255;
};
