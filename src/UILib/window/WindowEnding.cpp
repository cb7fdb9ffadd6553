/*
 * Decides when the main window may close and whether that counts as accepted. In a hosted run OK
 * and Cancel set the accepted flag and then close the window, whose close event has to pass
 * MayClose and then Close. The busy flag turns away OK, Cancel and closing while a question or the
 * help page is being opened. MayClose leaves rendering stopped when it returns true, so Reopen has
 * to start it again.
 */
#include "UILib/window/WindowEnding.h"

#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/WindowFrame.h"
#include "UILib/window/consent/UsageConsent.h"
#include "UILib/window/editing/WindowSession.h"
#include "UILib/window/panes/ButtonRow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto kCloseRetryDelay = 5ms;

QString Translated(const char* text)
{
    return QCoreApplication::translate("FilterWindow", text);
}

bool IsStandalone()
{
    return CurrentHostKind() == HostKind::Standalone;
}

/// An open tool holds the images' crops, and writes them back only when it closes.
void ApplyOpenTool()
{
    if (IActiveTool* tool = IActiveTool::Open())
        tool->collapseParentPanel();
}

/// Disables buttons and actions for as long as it lives, then gives each the state it had.
class DisabledMeanwhile {
public:
    DisabledMeanwhile() = default;
    DisabledMeanwhile(const DisabledMeanwhile&) = delete;
    DisabledMeanwhile& operator=(const DisabledMeanwhile&) = delete;
    ~DisabledMeanwhile()
    {
        for (const auto& restore : m_restore)
            restore();
    }

    template <class Item>
    void Add(Item* item)
    {
        if (!item)
            return;
        // The state is read before the item is disabled. Add each item once: a second entry would
        // record false and, restored last, leave it disabled. The items have to outlive this
        // object.
        m_restore.push_back([item, wasEnabled = item->isEnabled()] { item->setEnabled(wasEnabled); });
        item->setEnabled(false);
    }

private:
    std::vector<std::function<void()>> m_restore;
};

bool MayDiscardChanges(QWidget* parent)
{
    // The images are searched for changes only when the warning is on; with it off, closing goes
    // ahead without a question.
    if (!Pref::UnsavedWarningEnabled.Get() || !TheGeneralFilter->AnyImageHasUnsavedChanges())
        return true;
    return AskUser(parent, QMessageBox::Warning,
                   Translated("There are unsaved changes. Are you sure you want to exit? (You can turn off this "
                              "warning in the Preferences panel.)"),
                   {{Translated("Continue Working"), QMessageBox::RejectRole},
                    {Translated("Discard Changes"), QMessageBox::AcceptRole}},
                   MakeFontStyleSheet("QPushButton", FontRole::Heading)) == QMessageBox::AcceptRole;
}

} // namespace

WindowEnding::WindowEnding(QWidget& window, Exporter& exporter, MainScene& scene, const WindowFrame& frame,
                           WindowSession& session)
    : m_window(window), m_exporter(exporter), m_scene(scene), m_frame(frame), m_session(session)
{}

void WindowEnding::Ok()
{
    if (m_busy)
        return;
    ApplyOpenTool();
    if (IsStandalone())
        m_exporter.ExportItems(m_scene.GetSelectedItems(), true);
    m_session.SetCurrentValue(Key::UnsavedChanges, false);
    // Set before close(), which delivers the close event before it returns: MayClose reads the
    // flag there to skip the question about unsaved changes.
    m_accepted = true;
    if (!IsStandalone())
        m_window.close();
}

void WindowEnding::Export()
{
    if (CurrentHostKind() != HostKind::ExternalEditor)
        Ok();
    else if (!m_busy)
        m_exporter.ExportItems(m_scene.GetSelectedItems(), false);
}

void WindowEnding::Cancel()
{
    if (m_busy || !m_window.isVisible())
        return;
    // Standalone, every way of quitting keeps what an export earlier in the run made of it, as the title bar's button
    // does: the look that was exported is filed among the recent ones.
    if (!IsStandalone())
        m_accepted = false;
    m_window.close();
}

void WindowEnding::ExportItems(const MediaList& items)
{
    ApplyOpenTool();
    m_exporter.ExportItems(items, false);
}

void WindowEnding::OpenHelp(QAction* exportAction)
{
    CountUsageEvent("HelpInvoked");
    const QScopedValueRollback busy = Busy();

    DisabledMeanwhile ending;
    for (QPushButton* button : m_frame.buttons->EndingButtons())
        ending.Add(button);
    ending.Add(exportAction);
    OpenWebPage(&m_window, WebAddress::Documentation);
}

bool WindowEnding::MayClose(QCloseEvent& event)
{
    // Ignored first, so that each early return keeps the window open. Even when this returns true,
    // the event stays ignored until Close accepts it.
    event.ignore();
    if (m_busy || !m_window.isVisible())
        return false;

    // A look that is only being tried under the pointer must not reach the files.
    m_session.RevertTrial();
    ApplyOpenTool();
    if (!m_frame.StopRendering()) {
        // The workers report back through the event loop, so this must return instead of waiting.
        // The retry brings a new close event, which goes through all these steps again.
        QTimer::singleShot(kCloseRetryDelay, &m_window, &QWidget::close);
        return false;
    }
    // Another close may arrive while the question is open; the busy flag turns it away until the
    // answer is in.
    if (const QScopedValueRollback asking = Busy(); !m_accepted && !MayDiscardChanges(&m_window)) {
        m_frame.ResumeRendering();
        return false;
    }
    return true;
}

void WindowEnding::Close(QCloseEvent& event)
{
    UsageCounters()["UndoStackSize"] = m_session.History().ImageCount();
    RecordUserFolderKind();
    // Standalone, an OK earlier in the run left the flag set; it is cleared so that WasAccepted
    // tells of hosted runs only.
    m_accepted = m_accepted && !IsStandalone();
    event.accept();
}

void WindowEnding::Reopen()
{
    m_accepted = false;
    m_frame.ResumeRendering();
    m_window.show();
}
