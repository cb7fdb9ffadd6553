#pragma once

#include "UILib/widgets/inputs/PointerCapture.h"

#include <QToolButton>

/// An eyedropper for the preview: after a click on it, the next click picks a colour of the unprocessed picture.
class ColorPickButton : public QToolButton {
    Q_OBJECT

public:
    /// The picture at `iconPath` is also the cursor, with its tip at the lower left.
    ColorPickButton(const QString& iconPath, const QString& toolTip);

signals:
    /// In ProPhoto RGB.
    void colorSelected(QRgb color);
    /// True while picking.
    void ChangeShowOriginal(bool show);

private:
    void Pick(QPoint position);

    PointerCapture m_capture;
};
