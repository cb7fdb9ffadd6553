#pragma once

#include "UILib/widgets/inputs/CustomSlider.h"

#include <QImage>

/// A slider over the hue circle, 0..359, over a strip of the colours that it leads to.
class HueSlider : public CustomSlider {
    Q_OBJECT

public:
    explicit HueSlider(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

    /// Moves to the colour's hue, without a signal, and keeps its saturation and value for the strip.
    void SetColor(const QColor& color);
    QColor Color() const { return ColorOfHue(value()); }

    /// Fills the strip, one pixel per hue, from the stored saturation and value.
    void RebuildGradient();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ColorOfHue(int hue) const { return QColor::fromHsv(hue, m_saturation, m_brightness); }

    QImage m_gradient;
    int m_saturation = 255;
    int m_brightness = 255;
};
