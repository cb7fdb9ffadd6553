#include "UILib/window/FilterWindow.h"

#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/FilterWindowPrivate.h"
#include "UILib/window/consent/UsageConsent.h"

#include <QCloseEvent>
#include <QScopedValueRollback>
#include <QTimer>

// What OK, the export request, Cancel and closing mean for each kind of host.

using namespace std::chrono_literals;

namespace {

constexpr auto kCloseRetryDelay = 5ms;

bool MayDiscardChanges(QWidget* parent)
{
    if (!Pref::UnsavedWarningEnabled.Get() || !TheGeneralFilter->AnyImageHasUnsavedChanges())
        return true;
    return AskUser(parent, QMessageBox::Warning,
                   FilterWindow::tr("There are unsaved changes. Are you sure you want to exit? (You can turn off this "
                                    "warning in the Preferences panel.)"),
                   {{FilterWindow::tr("Continue Working"), QMessageBox::RejectRole},
                    {FilterWindow::tr("Discard Changes"), QMessageBox::AcceptRole}},
                   MakeFontStyleSheet("QPushButton", FontRole::Heading)) == QMessageBox::AcceptRole;
}

} // namespace

void FilterWindow::OnOk()
{
    if (d->busy)
        return;
    Private::ApplyOpenTool();
    if (Private::IsStandalone())
        d->exporter.ExportItems(d->frame->scene->GetSelectedItems(), true);
    SetCurrentValue(Key::UnsavedChanges, false);
    d->accepted = true;
    if (!Private::IsStandalone())
        close();
}

void FilterWindow::onExport()
{
    if (CurrentHostKind() != HostKind::ExternalEditor)
        OnOk();
    else if (!d->busy)
        d->exporter.ExportItems(d->frame->scene->GetSelectedItems(), false);
}

void FilterWindow::OnCancel()
{
    if (d->busy || !isVisible())
        return;
    // Standalone, every way of quitting keeps what an export earlier in the run made of it, as the title bar's button
    // does: the look that was exported is filed among the recent ones.
    if (!Private::IsStandalone())
        d->accepted = false;
    close();
}

bool FilterWindow::WasCancelled() const
{
    return !d->accepted;
}

void FilterWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (d->busy || !isVisible())
        return;

    // A look that is only being tried under the pointer must not reach the files.
    RestoreParameters();
    Private::ApplyOpenTool();
    if (!d->frame->StopRendering()) {
        QTimer::singleShot(kCloseRetryDelay, this, &QWidget::close);
        return;
    }
    if (const QScopedValueRollback asking(d->busy, true); !d->accepted && !MayDiscardChanges(this)) {
        d->frame->ResumeRendering();
        return;
    }

    SaveSettings();
    UsageCounters()["UndoStackSize"] = d->editor->History().ImageCount();
    RecordUserFolderKind();
    d->accepted = d->accepted && !Private::IsStandalone();
    event->accept();
    emit mainWindowClosed();
}

void FilterWindow::Reopen()
{
    d->accepted = false;
    d->frame->ResumeRendering();
    show();
}
