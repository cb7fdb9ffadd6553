#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// Why a tool run did not go cleanly.
struct TaskError {
    /// The domain of every error of these runs.
    static constexpr char kDomain[] = "com.apple.NSTask.OneLineTasksWithOutput";
    /// The tool could not be started; `description` says why.
    static constexpr int kNotStarted = -1;
    /// The tool wrote to its error output, which `standardError` holds.
    static constexpr int kWroteErrors = -2;

    int code = 0;
    QString description{};
    QString standardError{};
};

/// Runs standard command-line tools and hands back what they print.
class OneLineTasksWithOutput {
public:
    /// Runs `tool` with `arguments` as this process's user and returns its whole standard output, read as UTF-8,
    /// once the tool has ended. The output comes back also when the tool wrote errors; `error` (when given) then
    /// tells so, and is cleared after a clean run. The tool's exit status is not judged. Keeps the event loop of the
    /// calling thread running while it waits.
    static QString StringByLaunchingPath(const QString& tool, const QStringList& arguments,
                                         std::optional<TaskError>* error = nullptr);
};
