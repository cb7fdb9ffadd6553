#include "ovlib/system/Logger.h"

#include <QFile>

#include <csignal>
#include <cstring>
#include <syslog.h>

namespace {

/// Where Qt's messages went before, which keeps all but the debug messages.
QtMessageHandler qtHandler = nullptr;

[[maybe_unused]] void RouteQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Qt's messages come without a line end; each stands on a line of its own, as it would on a terminal.
    if (type == QtDebugMsg)
        Logger::Instance().WriteLineToFile(message.toUtf8());
    else if (qtHandler)
        qtHandler(type, context, message);
}

} // namespace

Logger::Logger() : m_assertionHook(DefaultAssertionAlert)
{
    const QByteArray path = qgetenv("HOME") + "/velumine.log";
    if (qEnvironmentVariableIsSet("HOME") && QFile::exists(QFile::decodeName(path)))
        m_file.reset(std::fopen(path, "we"));
}

Logger& Logger::Instance()
{
    static Logger logger;
    return logger;
}

void Logger::Write(const char* text)
{
    syslog(LOG_USER | LOG_DEBUG, "%s", text);
    WriteToFile(text);
}

void Logger::WriteToFile(const char* text)
{
    const std::lock_guard lock(m_fileMutex);
    Append(text);
}

void Logger::WriteLineToFile(const QByteArray& text)
{
    const std::lock_guard lock(m_fileMutex);
    if (!m_atLineStart)
        Append("\n");
    Append(text + '\n');
}

void Logger::Append(const char* text)
{
    if (m_file && *text != '\0') {
        std::fputs(text, m_file.get());
        std::fflush(m_file.get());
        m_atLineStart = text[std::strlen(text) - 1] == '\n';
    }
}

void Logger::SetAssertionHook(AssertionHook hook)
{
    const std::lock_guard lock(m_mutex);
    m_assertionHook = std::move(hook);
}

void Logger::ReportAssertion(const char* file, unsigned line, const char* function)
{
    std::unique_lock lock(m_mutex);
    const AssertionHook hook = m_assertionHook;
    lock.unlock();
    if (hook)
        hook(file, line, function);
}

void LogMessage(const QString& text)
{
    Logger::Instance().Write(text.toUtf8());
}

void SystemLogMessage(const QString& text)
{
    syslog(LOG_USER | LOG_INFO, "%s", text.toUtf8().constData());
}

void DefaultAssertionAlert(const char* file, unsigned line, const char* function)
{
    // Standard error takes no answer, so the question stands as the alert's heading and every report is shown.
    std::fprintf(
        stderr,
        "Assertion failed. Continue displaying assertions?\nAssertion failed on line %u in file %s (function %s)\n",
        line, file, function);
}

void BreakIntoDebugger()
{
    // Without a tracer the signal would end the process.
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly) && !status.readAll().contains("TracerPid:\t0\n"))
        std::raise(SIGTRAP);
}

void RouteQtMessages()
{
#ifdef NDEBUG
    Logger::Instance();
    qtHandler = qInstallMessageHandler(RouteQtMessage);
#endif
}
