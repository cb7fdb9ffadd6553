/*
 * Carries a run from the parsed command line to its exit code. `Run` turns down what cannot start,
 * then enters the event loop, which calls `Start`: it connects the services, makes the importer,
 * the exporter and the host adapter, imports the launch paths and hands over to one run mode. The
 * mode, the host and termination signals end the run through `onQuitApp`, where the first call
 * decides. The destructor then cancels and waits for work still under way, and takes the parts
 * down so that each goes before what it uses.
 */
#include "standalonelib/StandaloneHostApplication.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/ConsoleExportUi.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/SafeFile.h"
#include "FrameworkLib/tasks/OVThreadPool.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/export/ExportDialogs.h"
#include "UILib/widgets/MainWindowBase.h"
#include "UILib/widgets/theme/Theme.h"
#include "UILib/window/FilterWindow.h"
#include "ovlib/system/Alerts.h"
#include "standalonelib/BulkRun.h"
#include "standalonelib/ExternalEditorRun.h"
#include "standalonelib/PlugInServerRun.h"
#include "standalonelib/StandaloneHostAdapter.h"
#include "standalonelib/TerminationSignals.h"
#include "standalonelib/WindowRun.h"

#include <QFileInfo>
#include <QFileOpenEvent>
#include <QIcon>
#include <QSet>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

namespace {

constexpr int kInvalidCommandLine = 2;
// Added to the signal's number, as shells report it: SIGTERM, 15, gives 143.
constexpr int kEndedBySignal = 128;

void ReportInvalidCommandLine(const QString& reason, bool remind = true)
{
    QTextStream errors(stderr);
    errors << ProductName() << ": " << reason << '\n';
    if (remind)
        errors << CommandLineReminder() << '\n';
    errors.flush();
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {128, 48, 24, 16})
        icon.addFile(QString(":/icons/app_%1.png").arg(size), {size, size});
    return icon;
}

/// A platform that draws nowhere has nobody to answer a message box.
bool ShowsWindowsToSomebody()
{
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

/// Tells the user of the files of other types and of the folders that could not be read, as an open or a drop in
/// the window does. False when the import took everything.
bool TellWhatWasLeftOut(const Importer::Result& imported)
{
    if (!imported.rejected.isEmpty())
        DisplayAlert(ProductName(), Importer::RejectionMessage(imported.rejected));
    if (!imported.unread.isEmpty())
        DisplayAlert(ProductName(), Importer::UnreadMessage(imported.unread));
    return !imported.rejected.isEmpty() || !imported.unread.isEmpty();
}

} // namespace

// The base class is constructed first and takes Qt's own options out, so `arguments()` holds what
// is left; `mid(1)` drops the program's name.
StandaloneHostApplication::StandaloneHostApplication(int& argc, char** argv, Wiring wiring)
    : BaseGraphicsApplication(argc, argv), m_wiring(std::move(wiring)), m_options(ParseCommandLine(arguments().mid(1)))
{
    m_sinceStart.start();
    thread()->setObjectName("MAIN_THREAD");
    // Closing the last window must not leave the event loop by itself: the end goes through
    // `onQuitApp`, which records the session first.
    setQuitOnLastWindowClosed(false);
}

StandaloneHostApplication::~StandaloneHostApplication()
{
    m_quitting = true;
    // `Start` makes the exporter after the services, so without an exporter there is no work to
    // wait for, and `m_services` may be empty.
    if (!m_exporter)
        return;

    // Workers report back through the event loop, and in a plug-in run they read through it.
    m_exporter->OnCancelExport();
    m_services->cache.PauseAndCancelAll();
    // A run that is terminated from outside leaves its pending reports for the next one, and waits for no upload.
    const bool terminated = m_terminatedBy != 0;
    while (m_services->cache.IsBusy())
        processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);

    m_services->notices.Flush();
    // These two point into `m_run` without owning anything, and are cleared first so that a late
    // call finds null. The mode works with the exporter and the services, so it goes before them.
    m_bulkRun = nullptr;
    m_windowRun = nullptr;
    m_run.reset();
    m_exporter.reset();
    m_alertDialogs.reset();
    m_services->tasks.Shutdown();
    QThreadPool::globalInstance()->waitForDone();
    // `deleteLater` relies on an event loop, and the main one has ended, so the objects still
    // waiting for it are deleted here.
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!terminated)
        m_services->usage.flushAtExit();
}

int StandaloneHostApplication::Run(bool hasDisplay)
{
    // Both refusals return before the event loop is entered, so `Start` never runs and the
    // destructor finds no exporter.
    if (!m_options.error.isEmpty()) {
        ReportInvalidCommandLine(m_options.error);
        return kInvalidCommandLine;
    }
    // A server without a display can still replay stored settings.
    if (!hasDisplay && m_options.showWindow && !m_options.serverMode) {
        ReportInvalidCommandLine(tr("There is no display to open the window on."));
        return EXIT_FAILURE;
    }

    // For the programs that this one starts, as for itself: it draws for the screen's pixel ratio.
    qputenv("QT_HIGHDPI_AWARE", "1");
    if (!m_options.IsWindowless()) {
        InitializeTheme();
        setWindowIcon(ApplicationIcon());
        if (hasDisplay && ShowsWindowsToSomebody())
            m_alertDialogs.emplace();
    }
    HandleTerminationSignals(this, [this](int signal) { OnTerminated(signal); });
    // `Start` is left to the event loop because it may end the run at once, and `exit` has no
    // effect on a loop that is not running yet.
    QTimer::singleShot(0, this, &StandaloneHostApplication::Start);
    return RunEventLoop();
}

void StandaloneHostApplication::Start()
{
    ConnectedLayers layers = m_wiring.connectLayers();
    m_facade = std::move(layers.facade);
    const Services& services = m_services.emplace(layers.services);
    m_importer.emplace(services.library);
    const ExportServices exportServices{services.cache, services.library, services.usage};
    if (m_options.IsWindowless())
        m_exporter = std::make_unique<Exporter>(std::make_unique<ConsoleExportUi>(), exportServices);
    else
        m_exporter = std::make_unique<Exporter>(std::make_unique<ExportDialogs>(services.session), exportServices);
    try {
        // The adapter comes before the checks below, since `Fail` calls it. If making it throws,
        // `m_hostAdapter` stays null and `onQuitApp` records no session.
        CreateHostAdapter();
    } catch (const std::exception& error) {
        // The plug-in's link, as the command line names it, cannot be served.
        ReportInvalidCommandLine(tr("Cannot serve the plug-in \"%1\" of process %2: %3")
                                     .arg(m_options.serverName)
                                     .arg(m_options.clientPid)
                                     .arg(QString::fromLocal8Bit(error.what())),
                                 false);
        onQuitApp(kInvalidCommandLine);
        return;
    }

    // The mode is stored in `m_run` before it runs, because `mainWindowPtr` looks for its window
    // there.
    if (!m_facade)
        Fail(tr("General error processing image.  Reinstalling the product may fix the problem. (2)"));
    else if (!ImportLaunchPaths())
        onQuitApp(kInvalidCommandLine);
    else if ((m_run = MakeRunMode()))
        m_run->Run();
    else
        EndRunWithoutWork();
}

std::unique_ptr<RunMode> StandaloneHostApplication::MakeRunMode()
{
    RunControl& control = *this;
    if (!m_options.serverMode && !m_options.showWindow) {
        // Null, for a run with neither a window nor bulk text, sends `Start` to
        // `EndRunWithoutWork`.
        if (!m_options.bulk)
            return nullptr;
        auto bulk = std::make_unique<BulkRun>(*m_options.bulk, *m_importer, *m_exporter, m_services->library, control);
        m_bulkRun = bulk.get();
        return bulk;
    }

    // The function at the end puts off making the window until the mode asks for one, which a
    // plug-in server may do often or not at all.
    WindowRun::Parts parts{
        *m_hostAdapter, *m_exporter, m_services->library, m_services->usage, m_outcome, control, [this] {
            return CreateMainWindow(nullptr, -1);
        }};
    // A window without "-s:" settings looks for paths that another process hands over to open.
    const bool pollsForClients = m_options.settingTextCount == 0;
    std::unique_ptr<WindowRun> window;
    if (m_options.serverMode)
        window = std::make_unique<PlugInServerRun>(std::move(parts));
    else if (m_hostAdapter->GetHostKind() == HostKind::ExternalEditor)
        window = std::make_unique<ExternalEditorRun>(std::move(parts), pollsForClients, m_services->cache);
    else
        window = std::make_unique<WindowRun>(std::move(parts), pollsForClients);
    m_windowRun = window.get();
    return window;
}

// This and the calls down to `onCancel` pass on to the current mode. Where the mode is of the
// other sort, has not been made yet or is being taken down, the pointer is null and the call does
// nothing.
void StandaloneHostApplication::RunBulk()
{
    if (m_bulkRun)
        m_bulkRun->Run();
}

void StandaloneHostApplication::RunUI()
{
    if (m_windowRun)
        m_windowRun->OpenWindow();
}

void StandaloneHostApplication::ShowFileOpenIfNeeded()
{
    if (m_windowRun)
        m_windowRun->OfferToOpenImages();
}

void StandaloneHostApplication::CheckForClients()
{
    if (m_windowRun)
        m_windowRun->CheckForClients();
}

void StandaloneHostApplication::onMainWindowClose()
{
    if (m_windowRun)
        m_windowRun->OnWindowClosed();
}

void StandaloneHostApplication::onOK()
{
    if (m_windowRun)
        m_windowRun->OnOk();
}

void StandaloneHostApplication::onCancel()
{
    if (m_windowRun)
        m_windowRun->OnCancel();
}

std::shared_ptr<MainWindowBase> StandaloneHostApplication::CreateMainWindow(QWidget* parent, int kind)
{
    // Both values give the window that the wiring supplies, -1 being what `MakeRunMode` passes;
    // any other number gives a `FilterWindow`.
    if (kind == -1 || kind == 100)
        return m_wiring.createMainWindow(*m_services, parent, *m_importer, *m_exporter);
    return std::make_shared<FilterWindow>(*m_importer, *m_exporter, WindowServicesOf(*m_services), parent);
}

QWidget* StandaloneHostApplication::mainWindow() const
{
    return mainWindowPtr().get();
}

std::shared_ptr<MainWindowBase> StandaloneHostApplication::mainWindowPtr() const
{
    return m_run ? m_run->Window() : nullptr;
}

void StandaloneHostApplication::CreateHostAdapter()
{
    if (m_options.serverMode)
        m_hostAdapter = m_wiring.createRemoteAdapter(*m_services, m_options.serverName, m_options.clientPid,
                                                     *m_importer, *m_exporter);
    else
        m_hostAdapter = std::make_unique<StandaloneHostAdapter>(m_options.RequestedHostKind());
    // This hands out a plain pointer; `m_hostAdapter` remains the owner.
    SetCurrentHostAdapter(m_hostAdapter.get());
    connect(m_hostAdapter.get(), &IHostAdapter::exitApplication, this, [this] { onQuitApp(EXIT_SUCCESS); });
}

bool StandaloneHostApplication::ImportLaunchPaths()
{
    // The standalone window keeps edits in sidecars, and must know what they hold before it writes one.
    m_importer->SetReadsMetaData(m_hostAdapter->IsStandalone() && m_options.showWindow);

    // A size of 1 means that only the program's name was given. Then the photo manager's list,
    // empty when there is none, takes the place of the paths in the options.
    const QStringList paths = arguments().size() == 1 ? ReadPhotoManagerFileList() : m_options.paths;
    // What a run killed while it saved these photographs left beside them.
    QSet<QString> folders;
    // The set has each folder cleaned once: 200 photographs in one folder make one entry.
    for (const QString& path : paths)
        folders.insert(QFileInfo(path).absolutePath());
    for (const QString& folder : std::as_const(folders))
        RemoveInterruptedWrites(folder);

    if (arguments().size() == 1) {
        // A photo manager's lines of other types are passed over; a folder whose photographs would be missing is not.
        Importer::Result imported = m_importer->ImportFiles(paths);
        imported.rejected.clear();
        m_launchPathsLeftOut = TellWhatWasLeftOut(imported);
        return true;
    }

    const Importer::Result imported = m_importer->ImportFiles(m_options.paths);
    // One text serves all the images, so the count must agree only from two on: three texts with
    // two images added are refused, even when a third path was given but rejected.
    if (m_options.settingTextCount >= 2 && m_options.settingTextCount != imported.added.size()) {
        ReportInvalidCommandLine(tr("\"-s:\" is given %1 times, but the number of images is %2.")
                                     .arg(m_options.settingTextCount)
                                     .arg(imported.added.size()));
        return false;
    }
    m_launchPathsLeftOut = TellWhatWasLeftOut(imported);
    return true;
}

void StandaloneHostApplication::EndRunWithoutWork()
{
    const int count = static_cast<int>(m_services->library.GetItems(ItemType::Image).size());
    const QString reason = count == 0   ? tr("Without a window there is nothing to do.")
                           : count == 1 ? tr("Without a window nothing is done with the image given.")
                                        : tr("Without a window nothing is done with the %1 images given.").arg(count);
    QTextStream(stderr) << ProductName() << ": " << reason << ' '
                        << tr("To render images without one: -bulk=INPUT:PRESET_FOLDER:OUTPUT_FOLDER") << Qt::endl;
    // Having nothing to do is no failure, but a path that could not be taken is.
    onQuitApp(m_launchPathsLeftOut ? EXIT_FAILURE : EXIT_SUCCESS);
}

// The signal is stored before any call to `onQuitApp`, which then makes the exit code from it and
// ignores the one passed.
void StandaloneHostApplication::OnTerminated(int signal)
{
    // Nothing of the run is recorded. An export is cancelled first: a file that is put in place is still named, and
    // one that is being written is taken back.
    m_terminatedBy = signal;
    if (m_exporter && m_exporter->IsExporting()) {
        // Connected before the cancel, so that a finish reported from inside that call still ends
        // the run.
        connect(m_exporter.get(), &Exporter::FinishedRendering, this, [this] { onQuitApp(EXIT_SUCCESS); });
        m_exporter->OnCancelExport();
    } else {
        onQuitApp(EXIT_SUCCESS);
    }
}

void StandaloneHostApplication::Quit(End end)
{
    switch (end) {
    case End::Succeeded:
        onQuitApp(EXIT_SUCCESS);
        return;
    case End::Failed:
        onQuitApp(EXIT_FAILURE);
        return;
    case End::InvalidCommandLine:
        onQuitApp(kInvalidCommandLine);
        return;
    }
}

void StandaloneHostApplication::Fail(const QString& message)
{
    DisplayAlert(ProductName(), message);
    m_outcome.cancelled = true;
    m_hostAdapter->onCancel();
    onQuitApp(EXIT_FAILURE);
}

void StandaloneHostApplication::onQuitApp(int exitCode)
{
    // The host, the mode and a signal can each ask for the end; a second pass would record the
    // session twice and could change the exit code.
    if (std::exchange(m_quitting, true))
        return;

    if (m_terminatedBy != 0) {
        // `exit` is Qt's member function here. It makes the event loop return, so `Run` hands the
        // code back and the destructor still does its work.
        exit(kEndedBySignal + m_terminatedBy);
        return;
    }
    // Bulk and "-no-ui" runs record no session here, nor does a run that ended before it had a
    // host.
    if (m_hostAdapter && m_hostAdapter->IsUIShown() && !m_options.IsWindowless()) {
        // A standalone run keeps its edits as they are made, so it always ends as accepted.
        if (m_hostAdapter->IsStandalone()) {
            m_outcome.accepted = true;
            m_outcome.cancelled = false;
        }
        m_outcome.length = std::chrono::milliseconds(m_sinceStart.elapsed());
        RecordUIUsage(m_services->usage);
        RecordSession(m_services->usage, *m_hostAdapter, m_outcome);
    }
    exit(exitCode);
}

bool StandaloneHostApplication::event(QEvent* event)
{
    if (event->type() != QEvent::FileOpen || m_options.serverMode)
        return BaseGraphicsApplication::event(event);

    // `Start` makes the importer before the host adapter, so where there is an adapter the
    // importer can be used.
    if (m_hostAdapter) {
        TellWhatWasLeftOut(m_importer->ImportFiles({static_cast<QFileOpenEvent*>(event)->file()}));
    }
    return true;
}
