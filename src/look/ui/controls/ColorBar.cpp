#include "look/ui/controls/ColorBar.h"

#include "UILib/widgets/TopLevelWindow.h"

#include <QColorDialog>
#include <QPainter>

ColorBar::ColorBar(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(48, 16);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &ColorBar::RunDialog);
}

void ColorBar::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorBar::RunDialog()
{
    const QColor before = m_color;
    QColorDialog dialog(before, TopLevelWindow(this));
    connect(&dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) { Change(color, false); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    Change(accepted ? dialog.currentColor() : before, accepted);
}

void ColorBar::Change(const QColor& color, bool accepted)
{
    SetColor(color);
    emit colorChanged(color, accepted);
}

void ColorBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(isEnabled() ? QColor(Qt::black) : QColor(0x99, 0x99, 0x99));
    painter.setBrush(isEnabled() ? QBrush(m_color) : QBrush());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -1.5, -0.5), 2.5, 2.5);
}
