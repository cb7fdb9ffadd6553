#pragma once

#include "UILib/widgets/color/ColorCoordinates.h"

#include <QFrame>
#include <QPixmap>

/// The colour dialog's square field, which sets the two components that are not dominant.
class OVColorPicker : public QFrame {
    Q_OBJECT

public:
    explicit OVColorPicker(QWidget* parent = nullptr);

    void SetCoordinates(const ColorCoordinates& coordinates);

signals:
    void picked(const ColorCoordinates& coordinates);

protected:
    void mousePressEvent(QMouseEvent* event) override { mouseMoveEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ColorCoordinates CoordinatesAt(int x, int y) const;

    ColorCoordinates m_coordinates;
    QPixmap m_colors; ///< Null when out of date.
};
