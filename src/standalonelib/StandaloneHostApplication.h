#pragma once

#include "FrameworkLib/scan/Importer.h"
#include "FrameworkLib/usage/SessionRecords.h"
#include "ovlib/system/OVResult.h"
#include "standalonelib/AlertDialogs.h"
#include "standalonelib/BaseGraphicsApplication.h"
#include "standalonelib/LaunchOptions.h"
#include "standalonelib/Wiring.h"

#include <QElapsedTimer>
#include <QTimer>

/// The application object. It runs the program in the mode that the command line asks for: standalone, as a photo
/// manager's external editor, as the plug-in's server, or in bulk without a window.
class StandaloneHostApplication : public BaseGraphicsApplication {
    Q_OBJECT

public:
    StandaloneHostApplication(int& argc, char** argv, Wiring wiring);

    /// Writes what is pending and ends every thread, while all that they use still exists.
    ~StandaloneHostApplication() override;

    /// Returns the exit code when the run has ended.
    int Run(bool hasDisplay);

    std::shared_ptr<MainWindowBase> CreateMainWindow(QWidget* parent, int kind) override;
    QWidget* mainWindow() const override;
    std::shared_ptr<MainWindowBase> mainWindowPtr() const override { return m_mainWindow; }
    IHostAdapter* hostAdapter() const override { return m_hostAdapter.get(); }

protected:
    /// Imports the files that the desktop asks the running program to open.
    bool event(QEvent* event) override;

private:
    void Start();
    void CreateHostAdapter();
    bool ImportLaunchPaths();
    void RunBulk();
    /// For a run without a window and without bulk work.
    void EndRunWithoutWork();
    /// Ends the run that a signal from outside terminates.
    void OnTerminated(int signal);

    void RunUI();
    void ShowFileOpenIfNeeded();
    /// Called every second while a window without "-s:" settings runs, for paths that another process hands over to
    /// open; none does.
    void CheckForClients();
    void onMainWindowClose();
    void onOK();
    void onCancel();
    void FailWindow(const QString& message);

    /// Ends a bulk run once its export has finished: as failed when anything failed or a file ended early.
    void QuitAfterExport();
    /// The external editor's OK: replaces the photographs by their renderings, then ends the run.
    void SaveInPlace();
    void AfterSave(OVResult result);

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
    MediaList m_unsaved; ///< After a save that ran out of disk space, what is still to be saved. Empty: everything.
    QMetaObject::Connection m_savingDone;
    QTimer m_clientsTimer;

    // Each may use those above it.
    std::optional<AlertDialogs> m_alertDialogs;
    OwnedGeneralFilter m_facade;
    std::optional<Services> m_services;
    std::optional<Importer> m_importer;
    std::unique_ptr<Exporter> m_exporter;
    std::unique_ptr<IHostAdapter> m_hostAdapter;
    std::shared_ptr<MainWindowBase> m_mainWindow;
};
