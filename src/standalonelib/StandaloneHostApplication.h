#pragma once

#include "FrameworkLib/scan/Importer.h"
#include "FrameworkLib/usage/SessionRecords.h"
#include "standalonelib/AlertDialogs.h"
#include "standalonelib/BaseGraphicsApplication.h"
#include "standalonelib/LaunchOptions.h"
#include "standalonelib/RunMode.h"
#include "standalonelib/Wiring.h"

#include <QElapsedTimer>

class BulkRun;
class WindowRun;

/// The application object. It reads the command line, builds what every run needs, runs the program in the mode that
/// the command line asks for (`RunMode`), and ends it with the exit code. The exit codes are those of `RunApplication`.
class StandaloneHostApplication : public BaseGraphicsApplication, private RunControl {
    Q_OBJECT

public:
    StandaloneHostApplication(int& argc, char** argv, Wiring wiring);

    /// Writes what is pending and ends every thread, while all that they use still exists.
    ~StandaloneHostApplication() override;

    /// Returns the exit code when the run has ended.
    int Run(bool hasDisplay);

    std::shared_ptr<MainWindowBase> CreateMainWindow(QWidget* parent, int kind) override;
    QWidget* mainWindow() const override;
    std::shared_ptr<MainWindowBase> mainWindowPtr() const override;
    IHostAdapter* hostAdapter() const override { return m_hostAdapter.get(); }

protected:
    /// Imports the files that the desktop asks the running program to open.
    bool event(QEvent* event) override;

private:
    void Start();
    void CreateHostAdapter();
    bool ImportLaunchPaths();
    /// The mode that the command line asks for; null for a run without a window and without bulk work.
    std::unique_ptr<RunMode> MakeRunMode();
    void EndRunWithoutWork();
    /// Ends the run that a signal from outside terminates.
    void OnTerminated(int signal);

    // The steps of a run, each passed on to the mode that takes it. Nothing happens in a mode without that step.
    void RunBulk();
    void RunUI();
    void ShowFileOpenIfNeeded();
    void CheckForClients();
    void onMainWindowClose();
    void onOK();
    void onCancel();

    void Quit(End end) override;
    void Fail(const QString& message) override;
    bool IsQuitting() const override { return m_quitting; }

    /// Records the session, unless the run was terminated from outside, and leaves the event loop. Only the first call
    /// counts.
    void onQuitApp(int exitCode);

    const Wiring m_wiring;
    LaunchOptions m_options;
    QElapsedTimer m_sinceStart;
    SessionOutcome m_outcome;
    bool m_quitting = false;
    int m_terminatedBy = 0;            ///< The signal that terminated the run; 0 for none.
    bool m_launchPathsLeftOut = false; ///< A path of the launch was of another type, or a folder could not be read.

    // Each may use those above it.
    std::optional<AlertDialogs> m_alertDialogs;
    OwnedGeneralFilter m_facade;
    std::optional<Services> m_services;
    std::optional<Importer> m_importer;
    std::unique_ptr<Exporter> m_exporter;
    std::unique_ptr<IHostAdapter> m_hostAdapter;
    std::unique_ptr<RunMode> m_run;
    /// The run's mode as what it is; null when it is another.
    BulkRun* m_bulkRun = nullptr;
    WindowRun* m_windowRun = nullptr;
};
