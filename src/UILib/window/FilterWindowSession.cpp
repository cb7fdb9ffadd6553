/*
 * Passes the calls of controls, presets and scene on to the editor, which holds the current set,
 * its history and any trial. A trial starts with `SaveParameters` and finishes with either
 * `RestoreParameters`, which takes it back, or `DiscardSavedParameters`, which keeps it. Apart
 * from `CurrentParameters`, what reaches for the editor needs it to exist already.
 */
#include "UILib/window/FilterWindow.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/window/FilterWindowPrivate.h"

// The editing session that controls, presets and the scene reach the window through: the current set, its undo
// history, trials under the pointer and the title that names it.

MediaParams FilterWindow::CurrentParameters() const
{
    // Can be asked before the editor is made, and then answers with an empty set.
    return d->editor ? d->editor->Current() : MediaParams();
}

void FilterWindow::SetCurrentValue(FourCC key, const QVariant& value)
{
    d->editor->SetCurrentValue(key, value);
}

MediaParams FilterWindow::GetSavableParameters() const
{
    return d->editor->Savable();
}

void FilterWindow::setModifiedFlag(bool modified)
{
    d->editor->SetModified(modified);
}

void FilterWindow::UpdateWindowTitle()
{
    // A set without a display name leaves the previous title standing.
    if (const QString text = SettingDisplayName("|", d->editor->Current()); !text.isEmpty())
        setWindowTitle(CompanyName() + ' ' + text);
}

void FilterWindow::AddStepToUndoStack()
{
    d->editor->AddUndoStep();
}

void FilterWindow::InitUndoStack(const MediaItemPtr& item)
{
    // With no item the call does nothing, and the editor stays with the history it has.
    if (item)
        d->editor->BeginHistory(*item);
}

bool FilterWindow::IsUndoingOrRedoing() const
{
    return d->editor->IsRestoringHistory();
}

void FilterWindow::SaveParameters()
{
    d->editor->BeginTrial();
}

void FilterWindow::RestoreParameters()
{
    // `closeEvent` calls this on each attempt to close, whether or not a trial is running.
    d->editor->RevertTrial();
}

void FilterWindow::DiscardSavedParameters()
{
    d->editor->KeepTrial();
}

void FilterWindow::CopyParametersForPaste(const MediaParams& source, MediaParams& target)
{
    target = source;
}

void FilterWindow::EnablePasteAction()
{
    d->menus->EnablePaste();
}

void FilterWindow::invalidateThisItem(unsigned rowId)
{
    // A row id that yields no item is passed over silently.
    if (const MediaItemPtr item = DBManager::Instance()->GetItemByRowId(rowId))
        d->frame->Invalidate(item);
}

bool FilterWindow::IsShowingOriginal() const
{
    return d->keys.IsOriginalKeyHeld();
}

void FilterWindow::Undo()
{
    d->editor->StepThroughHistory(UndoHistory::Direction::Back);
}

void FilterWindow::Redo()
{
    d->editor->StepThroughHistory(UndoHistory::Direction::Forward);
}

void FilterWindow::LoadNeutralSettings()
{
    d->editor->LoadNeutral();
}

void FilterWindow::RevertButtonPressed()
{
    CountUsageEvent("RevertPressed");
}

void FilterWindow::Save()
{
    SettingsManager::Instance().SaveCurrent();
}
