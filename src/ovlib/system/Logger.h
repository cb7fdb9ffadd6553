#pragma once

#include <QString>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

/// The log file and the way in which failed assertions are reported. Thread-safe.
///
/// The log is "velumine.log" in the home folder. It is written only when the user has made that file, and every run
/// starts it empty.
class Logger {
public:
    using AssertionHook = std::function<void(const char* file, unsigned line, const char* function)>;

    static Logger& Instance();

    /// Writes the text as it stands, with no line end or time added, to the system log and to the log file.
    void Write(const char* text);

    /// Writes the text as it stands to the log file alone: nowhere when the user has made none.
    void WriteToFile(const char* text);

    /// Writes the text to the log file alone as a line of its own, beginning a new line first when the text before
    /// did not end one.
    void WriteLineToFile(const QByteArray& text);

    /// The first hook is DefaultAssertionAlert; an empty one silences the reports.
    void SetAssertionHook(AssertionHook hook);
    void ReportAssertion(const char* file, unsigned line, const char* function);

private:
    Logger();

    /// Under the file's lock.
    void Append(const char* text);

    std::mutex m_mutex;
    std::mutex m_fileMutex;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file{nullptr, std::fclose};
    bool m_atLineStart = true; ///< Whether the log is empty or its last text ended a line.
    AssertionHook m_assertionHook;
};

void LogMessage(const QString& text);
void SystemLogMessage(const QString& text);

/// In a release build, Qt's debug messages go to the log file when the user has made it, else nowhere, and to no
/// terminal; its other messages go where Qt would show them. A build for debugging shows them all as Qt does. Call
/// once, before the application object is made.
void RouteQtMessages();

/// Reports on standard error, for runs without windows: the alert's question, then where the assertion failed.
void DefaultAssertionAlert(const char* file, unsigned line, const char* function);

/// Stops in the debugger when one is attached.
void BreakIntoDebugger();
