#pragma once

#include "support/ProgramRun.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

/// Runs programs as a user other than the superuser, in folders outside the test's home that such a user can reach,
/// so that a file or folder without rights is closed to them even when the tests run as the superuser. The program's
/// home, settings, data, caches and temporary files are folders of its own here.
class AnotherUsersRun {
public:
    AnotherUsersRun()
    {
        if (!m_shared.isValid())
            return;
        MakeFolder("");
        for (const char* folder : {"home", "config", "data", "cache", "run", "tmp"})
            MakeFolder(folder);
        // Qt takes a runtime folder only of its own user.
        ::chmod(QFile::encodeName(Path("run")), 0700);
        if (::geteuid() == 0)
            m_valid = m_valid && ::chown(QFile::encodeName(Path("run")), kNobody, kNobody) == 0;

        m_environment = ProgramEnvironment();
        for (const auto& [variable, folder] :
             std::initializer_list<std::pair<QString, QString>>{{"HOME", "home"},
                                                                {"XDG_CONFIG_HOME", "config"},
                                                                {"XDG_DATA_HOME", "data"},
                                                                {"XDG_CACHE_HOME", "cache"},
                                                                {"XDG_RUNTIME_DIR", "run"},
                                                                {"TMPDIR", "tmp"}})
            m_environment.insert(variable, Path(folder));
        const QString leaks = Path("known-leaks");
        m_valid = m_valid && QFile::copy(HomePath("known-leaks"), leaks);
        m_environment.insert("LSAN_OPTIONS", "print_suppressions=0:fast_unwind_on_malloc=0:suppressions=" + leaks);
    }

    /// False when the folders could not be made.
    bool IsValid() const { return m_valid; }

    /// A path below the shared folder.
    QString Path(const QString& relative) const { return m_shared.filePath(relative); }

    /// Makes a folder below the shared folder that everybody may use, with its parents.
    void MakeFolder(const QString& relative)
    {
        m_valid = m_valid && QDir().mkpath(Path(relative)) && ::chmod(QFile::encodeName(Path(relative)), 0777) == 0;
    }

    /// Gives a file that the test made to the other user, as if that user had made it.
    bool GiveAway(const QString& path) const
    {
        return ::geteuid() != 0 || ::chown(QFile::encodeName(path), kNobody, kNobody) == 0;
    }

    QProcessEnvironment Environment() const { return m_environment; }

    /// Runs the program as the other user to its end, with the shared folders and `extra` in its environment.
    ProgramRun Run(const QString& program, const QStringList& arguments,
                   const QList<std::pair<QString, QString>>& extra = {}) const
    {
        QProcessEnvironment environment = m_environment;
        for (const auto& [variable, value] : extra)
            environment.insert(variable, value);
        if (::geteuid() != 0)
            return RunProgram(program, arguments, environment);
        return RunProgram("setpriv",
                          QStringList{"--reuid=" + QString::number(kNobody), "--regid=" + QString::number(kNobody),
                                      "--clear-groups", program} +
                              arguments,
                          environment);
    }

private:
    static constexpr uid_t kNobody = 65534;
    QTemporaryDir m_shared{"/tmp/velumine-rights-XXXXXX"};
    bool m_valid = m_shared.isValid();
    QProcessEnvironment m_environment;
};
