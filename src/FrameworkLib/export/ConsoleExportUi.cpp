#include "FrameworkLib/export/ConsoleExportUi.h"

#include <QTextStream>

void ConsoleExportUi::ReportWritten(const QString& target)
{
    QTextStream(stdout) << target << Qt::endl;
}

void ConsoleExportUi::ReportSkipped(const QString&, const QString& reason)
{
    // The reason names the file.
    ReportFailure(reason);
}

void ConsoleExportUi::ReportFailure(const QString& message)
{
    QTextStream(stderr) << QString(message).remove('\n') << Qt::endl;
}
