#include "standalonelib/WindowRun.h"

#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/product/IHostAdapter.h"
#include "FrameworkLib/usage/Analytics.h"
#include "FrameworkLib/usage/SessionRecords.h"
#include "UILib/widgets/MainWindowBase.h"

#include <QCoreApplication>

using namespace std::chrono_literals;

namespace {

constexpr auto kFileOpenDelay = 1000ms;
constexpr auto kClientsInterval = 1000ms;
constexpr auto kWindowPollInterval = 5ms;

} // namespace

WindowRun::WindowRun(Parts parts, bool pollsForClients) : m_parts(std::move(parts))
{
    if (pollsForClients) {
        connect(&m_clientsTimer, &QTimer::timeout, this, &WindowRun::CheckForClients);
        m_clientsTimer.start(kClientsInterval);
    }
}

void WindowRun::Run()
{
    OpenWindow();
}

void WindowRun::OpenWindow()
{
    if (m_parts.control.IsQuitting())
        return;
    try {
        m_parts.usage.startSession();
        m_window.reset(); // The plug-in may ask again; there is never more than one.
        m_window = m_parts.makeWindow();
        connect(m_window.get(), &MainWindowBase::mainWindowClosed, this, &WindowRun::OnWindowClosed);
        m_window->Initialize();
        m_window->show();
        QTimer::singleShot(kFileOpenDelay, m_window.get(), [this] { OfferToOpenImages(); });
    } catch (const std::exception&) {
        m_window.reset();
        m_parts.control.Fail(QCoreApplication::translate("StandaloneHostApplication", "The operation failed."));
    }
}

void WindowRun::OfferToOpenImages()
{
    if (m_window && !m_parts.control.IsQuitting() && m_parts.host.IsStandalone() &&
        m_parts.library.GetItems(ItemType::Image).isEmpty())
        m_window->OfferToOpenImages();
}

void WindowRun::CheckForClients()
{
    // Further paths would come in a block of memory that another process shares with this one. Nothing makes such
    // a block, so there is never one to read, and the check ends here.
}

void WindowRun::OnWindowClosed()
{
    if (!m_window)
        return;
    // A cancelled export may still be finishing a file, and the exporter takes no other until then.
    if (m_window->isVisible() || m_parts.exporter.IsExporting()) {
        QTimer::singleShot(kWindowPollInterval, m_window.get(), [this] { OnWindowClosed(); });
    } else if (m_parts.host.IsStandalone() || !m_window->WasCancelled()) {
        // A standalone run has nothing to cancel: its edits are kept as they are made.
        OnOk();
    } else {
        OnCancel();
    }
}

void WindowRun::OnOk()
{
    const bool first = !std::exchange(m_parts.outcome.accepted, true);
    m_parts.host.onOK();
    Accepted(first);
}

void WindowRun::Accepted(bool /*first*/)
{
    m_parts.control.Quit(RunControl::End::Succeeded);
}

void WindowRun::Cancelled()
{
    m_parts.outcome.cancelled = true;
    m_parts.host.onCancel();
    m_parts.control.Quit(RunControl::End::Succeeded);
}
