#include "standalonelib/remote/RemoteHostAdapter.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UnexpectedError.h"
#include "FrameworkLib/scan/Importer.h"
#include "ovlib/color/OVColor.h"
#include "ovlib/system/Alerts.h"
#include "standalonelib/remote/ParameterExchange.h"
#include "standalonelib/remote/RemoteProgress.h"

#include <QApplication>
#include <QWidget>

using namespace std::chrono_literals;

namespace {

/// The plug-in has little to say while the user is busy in our window, or the final render is.
constexpr auto kBriskPoll = 10ms;
constexpr auto kRelaxedPoll = 100ms;

constexpr auto kSilenceBeforeLivenessTest = 3s;

/// How long the news that the editor has gone waits to be read before the program ends by itself.
constexpr auto kLongestFarewell = 20s;

void BringWindowToFront()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "FilterWindow") {
            widget->raise();
            return widget->activateWindow();
        }
    }
}

OVColor ToColor(const WireColor& color)
{
    return {color[0], color[1], color[2]};
}

} // namespace

RemoteHostAdapter::RemoteHostAdapter(const QString& serverName, int clientProcessId, QString hostDescription,
                                     Importer& importer, Exporter& exporter, const DBManager& library,
                                     MediaCache& cache)
    : m_hostDescription(std::move(hostDescription)),
      m_link(std::make_shared<ClientProxy>(serverName.toStdString(), clientProcessId)),
      m_progress(std::make_shared<RemoteProgress>(m_link)), m_layer(*m_link, [this] {
          m_progress->Abort();
          QMetaObject::invokeMethod(this, &RemoteHostAdapter::onCancel, Qt::QueuedConnection);
      })
{
    MapRequests(importer, exporter, library, cache);
    ServeParameterExchange(*m_link, library);

    connect(&m_pollTimer, &QTimer::timeout, this, [this] { Guarded([this] { processClientMessage(); }); });
    m_pollTimer.start(kBriskPoll);
}

void RemoteHostAdapter::MapRequests(Importer& importer, Exporter& exporter, const DBManager& library, MediaCache& cache)
{
    ClientProxy& link = *m_link;
    link.mapSelectorToFunction<msgSendEnvironment>([this](auto& message) {
        m_environment = message;
        m_hasEnvironment = true;
    });
    link.mapSelectorToFunction<msgApplyingInNewLayer>(
        [this](auto& message) { m_applyingInNewLayer = message.applying; });
    link.mapSelectorToFunction<msgShowUI>([this](auto&) { ProcessShowUI(); });
    link.mapSelectorToFunction<msgHideUI>([this](auto&) { emit hideUI(); });
    link.mapSelectorToFunction<msgBringToFront>([](auto&) { BringWindowToFront(); });
    link.mapSelectorToFunction<msgDetaching>([this](auto& message) { ProcessDetaching(message); });

    link.mapSelectorToFunction<msgSendOneImage>([this, &importer](auto& message) {
        m_layer.Describe(message);
        const IntRect rect = m_layer.Description().imageRect;
        importer.ImportHostImage({rect.Width(), rect.Height()});
    });
    link.mapSelectorToFunction<msgSendOneImage>(
        [this](auto& message) {
            // A layer that is a copy has the pixels that we already hold.
            const NewLayerKind kind = TheGeneralFilter->NewLayerMode();
            if (kind == NewLayerKind::EmptyAbove || kind == NewLayerKind::EmptyBelow)
                m_layer.DescribeEmptyLayer(message);
        },
        msgBase::SendOneImageAttached);

    link.mapSelectorToFunction<msgRenderAll>([this, &exporter, &library, &cache](auto&) {
        m_pollTimer.setInterval(kRelaxedPoll);
        // A run without our window, such as a recorded action's, has nobody to close a message box: what fails goes
        // to standard error, and back to the plug-in as its code. No worker is running yet.
        if (!m_windowAsked)
            SetAlertHook({});
        cache.ResumeQueue();
        exporter.ExportItems(library.GetItems(ItemType::Image), true);
        m_uiShown = true;
    });
    link.mapSelectorToFunction<msgProgressAndAbort>([this](auto&) {
        m_progress->Abort();
        emit cancelled();
    });
    link.mapSelectorToFunction<msgQuit>([this](auto&) {
        CloseLink();
        emit exitApplication();
    });
}

OVColor RemoteHostAdapter::GetForegroundColor() const
{
    return m_hasEnvironment ? ToColor(m_environment.foreground) : OVColor();
}

OVColor RemoteHostAdapter::GetBackgroundColor() const
{
    return m_hasEnvironment ? ToColor(m_environment.background) : OVColor();
}

void RemoteHostAdapter::onOK()
{
    m_pollTimer.setInterval(kBriskPoll);
    Guarded([this] { m_link->sendMessage(msgOnOK{}); });
}

void RemoteHostAdapter::onCancel()
{
    Guarded([this] { m_link->sendMessage(msgOnCancel{}); });
}

void RemoteHostAdapter::onFinishedRendering(int imageId, int result)
{
    msgFinishedRenderingImage message;
    message.imageId = imageId;
    message.result = m_layer.InputResult().Succeeded() ? result : m_layer.InputResult().code;
    Guarded([&] { m_link->sendMessage(message); });
}

void RemoteHostAdapter::processClientMessage()
{
    // One request a tick, so that a burst of them never holds the window up for long.
    const bool wasWaiting = !m_keepAlive.isForever();
    if (m_link->CheckAndServeOneRequest(0ms)) {
        // Any request but the one that sets the deadline shows that the plug-in has come back.
        if (wasWaiting)
            m_keepAlive = QDeadlineTimer::Forever;
        m_nextLivenessTest.setRemainingTime(kSilenceBeforeLivenessTest);
        return;
    }

    if (m_keepAlive.hasExpired()) {
        CloseLink();
        emit exitApplication();
    } else if (m_nextLivenessTest.hasExpired() && m_pollTimer.isActive()) {
        m_nextLivenessTest.setRemainingTime(kSilenceBeforeLivenessTest);
        if (!m_link->isRemoteProcessRunning())
            End(ProductName(), tr("An unexpected error has occurred.  The filter will now exit."), EXIT_SUCCESS);
    }
}

void RemoteHostAdapter::ProcessShowUI()
{
    m_uiShown = m_windowAsked = true;
    m_pollTimer.setInterval(kRelaxedPoll);
    const OVResult input = m_layer.InputResult();
    if (input.Succeeded() && m_layer.Description().IsValid()) {
        // From the event loop, so that serving goes on while the window asks its first questions.
        QMetaObject::invokeMethod(this, &IHostAdapter::showUI, Qt::QueuedConnection);
    } else if (input.code != OVResult::Aborted) {
        // No window opens on a layer that we could not read or cannot render, and the plug-in's own window waits for
        // an OK or a cancel from ours: the editor would hang. A read that the host cancelled has said so already.
        onCancel();
    }
}

void RemoteHostAdapter::ProcessDetaching(const msgDetaching& message)
{
    // The run that attaches next, the layer automation's, comes without the window.
    m_windowAsked = false;
    m_link->adoptIncomingChannel();
    m_keepAlive = message.seconds > 0 ? QDeadlineTimer(std::chrono::seconds(message.seconds))
                                      : QDeadlineTimer(QDeadlineTimer::Forever);
}

void RemoteHostAdapter::Guarded(const std::function<void()>& work)
{
    if (!m_pollTimer.isActive())
        return;
    try {
        work();
    } catch (...) {
        // As the program's entry would tell of it, once the link is over.
        End(CompanyName(), UnexpectedErrorMessage(std::current_exception()), kUnexpectedErrorExitCode);
    }
}

void RemoteHostAdapter::End(const QString& title, const QString& message, int exitCode)
{
    CloseLink();
    if (m_link->isRemoteProcessRunning())
        WatchForTheHostsEnd(exitCode);
    else
        EndAfterFarewell(exitCode);
    DisplayAlert(title, message);
    QCoreApplication::exit(exitCode);
}

void RemoteHostAdapter::WatchForTheHostsEnd(int exitCode)
{
    // The alert may wait for somebody who is not there; the host's end must not.
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this, watch, exitCode] {
        if (!m_link->isRemoteProcessRunning()) {
            watch->stop();
            EndAfterFarewell(exitCode);
        }
    });
    watch->start(kRelaxedPoll);
}

void RemoteHostAdapter::EndAfterFarewell(int exitCode)
{
    m_link->removeAllLinkFiles();
    // Nobody may be there to close the message, and nobody is left to serve.
    QTimer::singleShot(kLongestFarewell, qApp, [exitCode] { QCoreApplication::exit(exitCode); });
}

void RemoteHostAdapter::CloseLink()
{
    m_pollTimer.stop();
    m_progress->Abort();
    m_link->markBroken();
}
