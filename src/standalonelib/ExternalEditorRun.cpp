#include "standalonelib/ExternalEditorRun.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/usage/SessionRecords.h"
#include "UILib/widgets/MainWindowBase.h"

ExternalEditorRun::ExternalEditorRun(Parts parts, bool pollsForClients, MediaCache& cache)
    : WindowRun(std::move(parts), pollsForClients), m_cache(cache)
{}

void ExternalEditorRun::Accepted(bool first)
{
    if (first && !m_parts.control.IsQuitting())
        SaveInPlace();
}

void ExternalEditorRun::SaveInPlace()
{
    m_savingDone = connect(&m_parts.exporter, &Exporter::FinishedRendering, this, &ExternalEditorRun::AfterSave);
    m_cache.ResumeQueue();
    // Never the photographs already saved: they hold their rendering now.
    const MediaList items =
        m_unsaved.isEmpty() ? m_parts.library.GetItems(ItemType::Image) : std::exchange(m_unsaved, {});
    m_parts.exporter.ExportItems(items, true);
}

void ExternalEditorRun::AfterSave(OVResult result)
{
    disconnect(m_savingDone);
    m_unsaved = m_parts.exporter.UnwrittenForLackOfSpace();
    if (m_unsaved.isEmpty() || m_parts.control.IsQuitting() || !m_window) {
        m_parts.control.Quit(result.Succeeded() ? RunControl::End::Succeeded : RunControl::End::Failed);
        return;
    }
    // A full disk ends nothing: the user can make room and save again, with every adjustment as it was.
    for (const MediaItemPtr& item : std::as_const(m_unsaved))
        item->SetValue(Key::UnsavedChanges, true);
    m_parts.outcome.accepted = false;
    m_window->Reopen();
}
