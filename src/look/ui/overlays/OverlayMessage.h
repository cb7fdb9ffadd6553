#pragma once

#include <QMessageBox>

/// Shows a message that may quote a name from a file, and so is never taken for markup. True when answered with OK.
inline bool ShowOverlayMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                               QMessageBox::StandardButtons buttons = QMessageBox::Ok)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    return box.exec() == QMessageBox::Ok;
}
