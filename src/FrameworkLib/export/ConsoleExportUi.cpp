#include "FrameworkLib/export/ConsoleExportUi.h"

#include <QCoreApplication>
#include <QTextStream>

void ConsoleExportUi::ReportWritten(const QString& target)
{
    QTextStream(stdout) << target << Qt::endl;
}

void ConsoleExportUi::ReportSkipped(const QString& target, const QString& reason)
{
    ReportFailure(QCoreApplication::translate("Exporter", "Skipped %1: %2").arg(target, reason));
}

void ConsoleExportUi::ReportFailure(const QString& message)
{
    QTextStream(stderr) << QString(message).remove('\n') << Qt::endl;
}
