#pragma once

#include "FrameworkLib/product/WebAddresses.h"

#include <QMessageBox>

// Modal message boxes, titled with the product's name. They show plain text, since many quote names of files.

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

/// The same under a title of its own.
QMessageBox::StandardButton ShowTitledMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok);

struct MessageChoice {
    QString text;
    QMessageBox::ButtonRole role;
};

/// Gives the role of the chosen button. Escape chooses the one that rejects. Each button gets the style sheet, when
/// one is given.
QMessageBox::ButtonRole AskUser(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                std::initializer_list<MessageChoice> choices, const QString& buttonStyleSheet = {});

/// The help page installed with the program on the subject of the address; empty when there is none.
QString InstalledHelpPage(WebAddress address);

/// Opens the page on the subject of the address in the browser: the address when one is configured, else the help page
/// installed with the program. Says why not when it cannot.
void OpenWebPage(QWidget* parent, WebAddress address);
