#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QProcess;

/// The statuses of an authorisation that the user cancelled or refused, as the platform's codes read in 16 bits.
inline constexpr int kAuthorizationCancelled = 5530;
inline constexpr int kAuthorizationDenied = 5531;

/// The authorisation status that the exit status of the rights tool stands for: cancelled, denied, or 0 for any
/// other end, which the files themselves then judge. Only tests call it.
int AuthorizationCode(int rightsToolStatus);

/// How tools get the administrator's rights: through a rights tool that asks the user once and runs its argument
/// vector as the administrator, or directly when this process already has them.
struct Authorization {
    QString rightsTool = "pkexec"; ///< Exits with 126 when its question was dismissed, 127 when refused.
    bool permitted = false;        ///< This process may already do what the tools do.
};

/// The null-terminated vector of an argument list's UTF-8 forms that a tool is started with.
class ArgumentVector {
public:
    explicit ArgumentVector(const QStringList& arguments);
    ArgumentVector(const ArgumentVector&) = delete;
    ArgumentVector& operator=(const ArgumentVector&) = delete;

    /// One entry per argument, then the terminating null entry.
    char* const* data() const { return m_entries.data(); }
    std::size_t size() const { return m_entries.size(); }

private:
    std::vector<QByteArray> m_texts;
    std::vector<char*> m_entries;
};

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

    /// Runs `tool` with `arguments` as the administrator and returns its whole standard output, read as UTF-8.
    /// Blocks until the tool has ended: the rights tool gives its answer only then. When the rights could not be
    /// had, or the tool could not be started, returns nothing and sets `error` (when given) to the authorisation
    /// status truncated to 16 bits, 5530 to 5540 for a refusal; else clears it. The tool's own exit status is not
    /// judged.
    static QString StringByLaunchingPathWithAuthorization(const QString& tool, const QStringList& arguments,
                                                          const Authorization& authorization,
                                                          std::optional<TaskError>* error = nullptr);

    /// The same, for a tool whose output nobody reads: it is discarded.
    static void AuthorizedLaunchPath(const QString& tool, const QStringList& arguments,
                                     const Authorization& authorization, std::optional<TaskError>* error = nullptr);

    /// Starts `tool` with `arguments` as the administrator in `task` and returns at once, for a caller that feeds
    /// the tool and reads it while its window lives on. Once `task` has ended, `AuthorizationError` judges it.
    static void AuthorizedLaunchPath(QProcess& task, const QString& tool, const QStringList& arguments,
                                     const Authorization& authorization);

    /// Why an ended `task`, started as above, did not get the rights or did not start, or nothing.
    static std::optional<TaskError> AuthorizationError(const QProcess& task, const Authorization& authorization);
};
