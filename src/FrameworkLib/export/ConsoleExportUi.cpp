#include "FrameworkLib/export/ConsoleExportUi.h"

#include "ovlib/system/Logger.h"

#include <QDebug>
#include <QTextStream>

#include <algorithm>

namespace {

/// In double quotes, with what is no printable character escaped, as Qt's debug messages quote a text.
QString Quoted(const QString& text)
{
    QString quoted;
    QDebug(&quoted) << text;
    return quoted.trimmed();
}

bool HoldsControlCharacters(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.category() == QChar::Other_Control; });
}

} // namespace

void ConsoleExportUi::ReportStarting(const QString& target)
{
    LogMessage(Quoted(target));
}

void ConsoleExportUi::ReportWritten(const QString& target)
{
    // One name a line, as the file system has it; only a name that would break the line is quoted.
    QTextStream(stdout) << (HoldsControlCharacters(target) ? Quoted(target) : target) << Qt::endl;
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
