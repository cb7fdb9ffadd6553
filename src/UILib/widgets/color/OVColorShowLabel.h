#pragma once

#include "ovlib/color/OVColor.h"

#include <QFrame>

/// The new colour above the starting one. Colours can be dragged out of it and dropped onto it; a click on the starting
/// colour asks to go back to it.
class OVColorShowLabel : public QFrame {
    Q_OBJECT

public:
    explicit OVColorShowLabel(const OVColor& startingColor, QWidget* parent = nullptr);

    const OVColor& StartingColor() const { return m_startingColor; }
    void SetNewColor(const OVColor& color);

signals:
    void colorDropped(QRgb color);
    void colorReverted(const OVColor& startingColor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    /// Where the starting colour is shown.
    QRect LowerHalf() const;

    OVColor m_newColor;
    OVColor m_startingColor;
    bool m_pressed = false;
    QPoint m_pressPosition;
};
