#pragma once

#include "installer/CopyEngine.h"
#include "installer/HostModel.h"
#include "installer/OneLineTasksWithOutput.h"
#include "installer/PlugInFilesModel.h"

#include <QProcess>

/// The option with which the installer starts itself to carry out a plan.
inline constexpr char kCarryOutOption[] = "--carry-out-plan";

/// That process: reads a plan from standard input, reports on standard output, and returns its exit status.
int CarryOutPlanFromStandardInput();

/// Whether an authorisation status means that the user refused or cancelled: the codes 5530 to 5540.
bool IsFatalAuthCode(int code);

/// How an installation is carried out.
struct InstallerSetup {
    PlugInFilesModel files;
    QString installerProgram;
    QString rightsTool = "pkexec"; ///< Runs its arguments as the administrator; exits with 126 or 127 on refusal.
    std::function<bool(const InstallPlan&)> needsRights = &InstallPlan::NeedsRights;
    std::function<QStringList()> runningPrograms{};
};

/// Runs one installation in a second process, so that the window stays alive and rights are asked for only once.
class InstallFilesController : public QObject {
    Q_OBJECT

public:
    explicit InstallFilesController(InstallerSetup setup);

    void Start(std::vector<HostModel> hosts);

    bool copyInProgress() const { return m_copyInProgress; }
    bool successfulInstall() const { return !m_copyInProgress && !m_authDenied && m_failures.empty(); }
    bool authDenied() const { return m_authDenied; }

    /// Whether this run installed the plug-ins of the other photo manager, which need a first run of the application.
    /// Those exist for another desktop only, so on this one the first-run step is passed over.
    bool apertureInstalled() const { return m_apertureInstalled; }
    /// The first thing that failed, and every one.
    std::optional<InstallFailure> failure() const
    {
        return m_failures.empty() ? std::nullopt : std::optional(m_failures.front());
    }
    const std::vector<InstallFailure>& failures() const { return m_failures; }
    /// The first failure that no `itemFailed` told of, such as a place that is refused as a whole.
    const std::optional<InstallFailure>& untoldFailure() const { return m_untoldFailure; }

signals:
    void installingFile(const QString& name);
    /// A file that could not be installed, told as each is found; the installation then fails.
    void itemFailed(const QString& path);
    void finished();

private:
    void ReadReports();
    void Fail(InstallFailure failure);
    void FailUntold(InstallFailure failure);
    void Conclude();

    /// The selected hosts that the installation came to, in their order.
    std::vector<HostModel> ReachedHosts() const;

    InstallerSetup m_setup;
    std::vector<HostModel> m_hosts;
    QProcess m_process;
    Authorization m_authorization;
    bool m_copyInProgress = false;
    bool m_authDenied = false;
    bool m_apertureInstalled = false;
    std::vector<InstallFailure> m_failures;
    std::optional<InstallFailure> m_untoldFailure;
};
