/*
 * Paints a colour swatch and lets the user change its colour in a modal dialog. Each colour tried
 * there passes through Change, which repaints the swatch before it tells the listeners.
 */
#include "look/ui/controls/ColorBar.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

ColorBar::ColorBar(QWidget* parent) : QWidget(parent)
{
    setFixedSize(48, 16);
}

void ColorBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void ColorBar::mouseReleaseEvent(QMouseEvent* event)
{
    // The dialog runs an event loop of its own, in which clicks could still arrive here; the flag
    // keeps them from opening a second one.
    if (event->button() == Qt::LeftButton && m_pressed && !m_dialogOpen) {
        const QPointer<ColorBar> alive(this); // The window may go while the dialog runs.
        m_dialogOpen = true;
        RunDialog();
        if (!alive)
            return;
        m_dialogOpen = false;
    }
    m_pressed = false;
}

void ColorBar::SetColor(const QColor& color)
{
    m_color = color;
    update();
}

void ColorBar::RunDialog()
{
    const QColor before = m_color;
    // The dialog lives on the stack, so it gets no parent that could delete it.
    QColorDialog dialog(before, nullptr);
    connect(&dialog, &QColorDialog::currentColorChanged, this, [this](const QColor& color) { Change(color, false); });
    const QPointer<ColorBar> alive(this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Cancelling reports the earlier colour with `accepted` false, which takes back the colours
    // tried.
    if (alive)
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
    // At 48 by 16 this is (46, 14): the outline runs along columns 0 and 46, and the fill covers
    // columns 2 to 45 and rows 2 to 13.
    const QPoint last(width() - 2, height() - 2);
    painter.setPen(isEnabled() ? QColor(Qt::black) : QColor(0x99, 0x99, 0x99));
    painter.drawPolygon(QPolygon({{0, 0}, {last.x(), 0}, last, {0, last.y()}}));
    // Inside the outline: one pixel clear of its top and left sides, against its right and bottom ones.
    if (isEnabled())
        painter.fillRect(QRect(QPoint(2, 2), QPoint(width() - 3, height() - 3)), m_color);
}
