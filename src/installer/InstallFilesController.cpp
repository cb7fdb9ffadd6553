/*
 * Holds both ends of an installation that runs in a second process. Start plans the work, launches
 * the installer again and sends the plan as JSON to its standard input;
 * CarryOutPlanFromStandardInput checks and executes it there, reporting one JSON object per line.
 * ReadReports turns these lines into signals and recorded failures. Conclude then settles the
 * outcome from the failures, the exit status and the authorisation result, does the work left for
 * the user's side, and emits finished.
 */
#include "installer/InstallFilesController.h"

#include "installer/InstallPlanner.h"
#include "installer/OneLineTasksWithOutput.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>

namespace {

constexpr int kFirstRefusalCode = 5530;
constexpr int kLastRefusalCode = 5540;

void Report(const QJsonObject& report)
{
    // Compact JSON has no line breaks, and puts adds one, so each report is one line, as
    // ReadReports expects. Without the flush, reports into a pipe would wait in the buffer and
    // progress would show late.
    std::puts(QJsonDocument(report).toJson(QJsonDocument::Compact));
    std::fflush(stdout);
}

/// Tells the desktop which files the new entry opens; a desktop without the tool finds out by itself.
void RefreshDesktopDatabase(const InstallPlan& plan)
{
    const QString tool = QStandardPaths::findExecutable("update-desktop-database");
    for (const InstallPlan::Item& item : plan.items) {
        if (!tool.isEmpty() && item.destination.endsWith(".desktop"))
            OneLineTasksWithOutput::StringByLaunchingPath(tool, {"--quiet", QFileInfo(item.destination).path()});
    }
}

} // namespace

bool IsFatalAuthCode(int code)
{
    return code >= kFirstRefusalCode && code <= kLastRefusalCode;
}

int CarryOutPlanFromStandardInput()
{
    // Neither a vanished wizard nor a size limit may stop the work half done.
    std::signal(SIGPIPE, SIG_IGN);
    // With the signals ignored, the write itself fails, with EPIPE or EFBIG, and the process lives
    // on to handle that.
    std::signal(SIGXFSZ, SIG_IGN);

    QFile input;
    // Unreadable input ends without a report; Conclude then takes the reason from the exit status
    // and standard error.
    auto plan = input.open(stdin, QIODevice::ReadOnly) ? InstallPlan::FromJson(input.readAll()) : std::nullopt;
    if (!plan)
        return EXIT_FAILURE;

    const auto reportFailure = [](const InstallFailure& failure) {
        Report({{"failed", failure.path}, {"reason", failure.reason}});
    };
    // The plan may come from anyone: it is held against what this installer carries before anything changes.
    if (auto refusal = AdmitPlan(*plan, PlugInFilesModel::OwnPayloadRoot())) {
        reportFailure(*refusal);
        return EXIT_FAILURE;
    }
    const std::vector<InstallFailure> failures = CarryOutPlan(
        *plan,
        [](const InstallPlan::Item& item) {
            // Called before the item is copied, so exists() still tells whether something is being
            // replaced.
            const QFileInfo destination(item.destination);
            Report({{"installing", destination.fileName()}, {"replacing", destination.exists()}});
        },
        reportFailure);
    RefreshDesktopDatabase(*plan);
    return failures.empty() ? EXIT_SUCCESS : EXIT_FAILURE;
}

InstallFilesController::InstallFilesController(InstallerSetup setup) : m_setup(std::move(setup))
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &InstallFilesController::ReadReports);
    connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &InstallFilesController::Conclude);
    connect(
        &m_process, &QProcess::errorOccurred, this,
        [this](QProcess::ProcessError error) {
            // QProcess emits no finished signal when the program fails to start, so this handler
            // concludes the run. After a crash that signal does come, and concluding here as well
            // would end the run twice.
            if (error != QProcess::FailedToStart)
                return;
            FailUntold({m_process.program(), m_process.errorString()});
            Conclude();
        },
        Qt::QueuedConnection);
}

void InstallFilesController::Start(std::vector<HostModel> hosts)
{
    m_hosts = std::move(hosts);
    m_copyInProgress = true;
    m_authDenied = false;
    m_apertureInstalled = false;
    m_failures.clear();
    m_untoldFailure.reset();

    // Renewing the factory data there would replace the user's own presets and textures.
    if (const QString folder = m_setup.files.productAppSupportPath(); m_setup.files.IsUserFolder(folder)) {
        FailUntold({folder, tr("This folder holds your own presets. Please install somewhere else.")});
        // Queued, so that finished reaches the caller after Start has returned. The untold failure
        // makes Conclude skip the user's part.
        QMetaObject::invokeMethod(this, &InstallFilesController::Conclude, Qt::QueuedConnection);
        return;
    }

    const InstallPlan plan = PlanInstallation(m_setup.files, m_hosts);
    // The whole plan runs in one process, so that the user is asked for the rights at most once.
    m_authorization = {m_setup.rightsTool, !m_setup.needsRights(plan)};
    OneLineTasksWithOutput::AuthorizedLaunchPath(m_process, m_setup.installerProgram, {kCarryOutOption},
                                                 m_authorization);
    // A process that failed to start is not open, and the error handler deals with it. Closing the
    // channel gives the other side the end of input that its readAll waits for.
    if (m_process.isOpen()) {
        m_process.write(plan.ToJson());
        m_process.closeWriteChannel();
    }
}

void InstallFilesController::ReadReports()
{
    // An incomplete line stays in the buffer until the rest has arrived.
    while (m_process.canReadLine()) {
        const QJsonDocument report = QJsonDocument::fromJson(m_process.readLine());
        if (report["installing"].isString()) {
            emit installingFile(report["installing"].toString());
            if (report["replacing"].toBool())
                qInfo("removing existing file...");
        } else if (report["failed"].isString()) {
            Fail({report["failed"].toString(), report["reason"].toString()});
        }
    }
}

void InstallFilesController::Fail(InstallFailure failure)
{
    qWarning("Could not install file: %s", qPrintable(failure.path));
    m_failures.push_back(std::move(failure));
    // The path is taken from the list, since the argument has been moved from.
    emit itemFailed(m_failures.back().path);
}

void InstallFilesController::FailUntold(InstallFailure failure)
{
    if (!m_untoldFailure)
        m_untoldFailure = failure;
    m_failures.push_back(std::move(failure));
}

void InstallFilesController::Conclude()
{
    // Reports may still be unread when the process ends, and the decisions below depend on a
    // complete list of failures.
    ReadReports();
    const int status = m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : EXIT_FAILURE;
    const std::optional<TaskError> authorizationError =
        OneLineTasksWithOutput::AuthorizationError(m_process, m_authorization);
    // A reported failure outweighs a refusal code: the run then counts as failed, not as denied.
    m_authDenied = m_failures.empty() && authorizationError && IsFatalAuthCode(authorizationError->code);
    // The process failed without naming an item, so the failure is recorded under the prefix with
    // the text from standard error.
    if (m_failures.empty() && !m_authDenied && status != EXIT_SUCCESS)
        FailUntold({m_setup.files.prefix, QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed()});

    // Once the plan has been carried out, in whole or in part.
    if (!m_authDenied && !m_untoldFailure) {
        if (const QString unwritten = FinishInstallationForUser(m_setup.files, ReachedHosts()); !unwritten.isEmpty())
            Fail({unwritten, tr("The file could not be written")});
    }
    m_copyInProgress = false;
    emit finished();
}

std::vector<HostModel> InstallFilesController::ReachedHosts() const
{
    const auto failedBelow = [this](const QString& folder) {
        // The added slash keeps "/opt/Plug-Ins2/a" from counting as below "/opt/Plug-Ins".
        return std::ranges::any_of(
            m_failures, [&](const InstallFailure& failure) { return failure.path.startsWith(folder + '/'); });
    };
    const auto isHostsOwn = [this](const InstallFailure& failure) {
        return std::ranges::any_of(m_hosts, [&](const HostModel& host) {
            return host.hostIsSelected && !host.plugInPath.isEmpty() &&
                   failure.path.startsWith(QDir::cleanPath(host.plugInPath) + '/');
        });
    };

    // The first host goes on whatever failed before it; each other one waits for all before it to have succeeded.
    bool failed = !std::ranges::all_of(m_failures, isHostsOwn);
    std::vector<HostModel> reached;
    for (const HostModel& host : m_hosts) {
        if (!host.hostIsSelected)
            continue;
        // Take hosts A, B and C. A failure in B's folder gives A and B, since B was begun; a
        // failure outside all their folders gives A alone.
        if (failed && !reached.empty())
            break;
        reached.push_back(host);
        failed = failed || (!host.plugInPath.isEmpty() && failedBelow(QDir::cleanPath(host.plugInPath)));
    }
    return reached;
}
