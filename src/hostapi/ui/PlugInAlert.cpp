/*
 * Alerts go through Qt widgets only if the process holds a QApplication.
 */
#include "hostapi/ui/PlugInAlert.h"

#include "ovlib/system/Alerts.h"

#include <QApplication>
#include <QMessageBox>

bool HostHasWidgets()
{
    // The cast also gives null when no application object exists or it is a plain
    // QCoreApplication.
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ShowPlugInAlert(const QString& title, const QString& text)
{
    if (HostHasWidgets())
        QMessageBox::critical(QApplication::activeWindow(), title, text);
    else
        DisplayAlert(title, text);
}
