/*
 * Shows one colour and lets a click replace it through a modal dialog. The swatch takes the
 * dialog's result in either case, but ColorPicked is emitted only if it was not cancelled.
 */
#include "UILib/widgets/color/ColorControlSwatch.h"

#include "UILib/widgets/color/OVColorDialog.h"

#include <QApplication>
#include <QPainter>

ColorControlSwatch::ColorControlSwatch(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(32, 24);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &ColorControlSwatch::OpenColorDialog);
}

void ColorControlSwatch::SetColor(const OVColor& color)
{
    m_color = color;
    update();
}

void ColorControlSwatch::OpenColorDialog()
{
    OVColorDialog dialog(m_color, QApplication::activeWindow());
    SetColor(dialog.RunModal());
    if (!dialog.WasCancelled())
        emit ColorPicked(GetColor());
}

void ColorControlSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(isEnabled() ? QColor(Qt::black) : QColor(0x999999));
    // The half-pixel inset centres the one-pixel pen on the outermost pixels; the 32 x 24
    // rectangle runs from 0.5 to 31.5 across.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (isEnabled())
        painter.fillRect(rect().adjusted(2, 2, -2, -2), m_color.ToQColor());
}
