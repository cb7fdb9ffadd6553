#pragma once

#include "UILib/widgets/color/ColorCoordinates.h"

#include <QWidget>

/// The colour dialog's upright strip, which sets the dominant component.
class OVColorLuminancePicker : public QWidget {
    Q_OBJECT

public:
    explicit OVColorLuminancePicker(QWidget* parent = nullptr);

    void SetCoordinates(const ColorCoordinates& coordinates);

signals:
    void picked(const ColorCoordinates& coordinates);

protected:
    void mousePressEvent(QMouseEvent* event) override { mouseMoveEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ColorCoordinates CoordinatesAt(int y) const;

    ColorCoordinates m_coordinates;
};
