#pragma once

#include "ovlib/color/OVColor.h"

#include <QAbstractButton>

/// A patch of colour that opens the colour dialog when clicked.
class ColorControlSwatch : public QAbstractButton {
    Q_OBJECT

public:
    explicit ColorControlSwatch(QWidget* parent = nullptr);

    OVColor GetColor() const { return m_color; }
    void SetColor(const OVColor& color);

signals:
    /// The dialog was accepted; the swatch already shows its colour.
    void ColorPicked(const OVColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void OpenColorDialog();

    OVColor m_color;
};
