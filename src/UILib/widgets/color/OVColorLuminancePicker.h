#pragma once

#include "UILib/widgets/color/DominantComponentId.h"

#include <QWidget>

#include <memory>

/// The colour dialog's upright strip, which sets the dominant component from 255 at the top to 0 at the bottom for the
/// two other components it was given. An arrow on its right marks the current value.
class OVColorLuminancePicker : public QWidget {
    Q_OBJECT

public:
    explicit OVColorLuminancePicker(QWidget* parent = nullptr);
    ~OVColorLuminancePicker() override;

    /// The colour of a strip value 0..255 with the other two components; invalid for no component.
    QColor ColorForValue(int value) const;

signals:
    void newColor(const QColor& color);
    /// A hue in degrees, anything else 0..255.
    void newDominantValue(int value);
    void needCurrentColor();

public slots:
    void setDominantColorComponent(DominantComponentId id);
    void setDominantValue(int value);
    void setNonDominantComponentValues(OVColorComponentValue first, OVColorComponentValue second);
    void setCurrentColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    /// The value at a height in the widget, above 255 and below 0 outside its margins of 6 pixels.
    int ValueAt(int y) const;
    void SetFromY(int y);
    void DropPixmap();

    int m_value = 100; ///< 0..255; a hue is scaled from 360 degrees.
    OVColorComponentValue m_first{0, 100};
    OVColorComponentValue m_second{1, 100};
    std::unique_ptr<QPixmap> m_pixmap; ///< What the strip painted last; null when out of date.
    DominantComponentId m_dominant = DominantComponentId::Brightness;
};
