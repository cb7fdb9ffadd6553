/*
 * Edits go straight into the selected images, which are marked dirty in the browser, and a
 * throttled redraw follows. That redraw goes either to the preview or to the browser's dirty
 * cells. In the other direction, `ParametersChanged` carries a set to the window, whose controls
 * may answer with an edit of their own. `m_broadcasting` is set during the signal, and `Merge` and
 * `RefreshAll` do nothing meanwhile, so the answer does not reach the images.
 */
#include "UILib/scene/SelectionEdits.h"

#include "FrameworkLib/params/Keys.h"
#include "UILib/scene/SceneLayout.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/scene/preview/PreviewStage.h"
#include "UILib/widgets/WindowSessionLink.h"

#include <QScopedValueRollback>

SelectionEdits::SelectionEdits(BrowserItem& browser, PreviewStage& stage, SceneLayout& layout, const SceneState& state,
                               const WindowSessionLink& session)
    : m_browser(browser), m_stage(stage), m_layout(layout), m_state(state), m_session(session),
      m_redraws([this] { Redraw(); })
{
    // Each newly selected row restarts the window's undo stack with its image.
    connect(&m_browser.Selection(), &BrowserSelection::rowSelected, this, [this](int row) {
        if (IWindowSession* window = m_session.Window())
            window->InitUndoStack(m_browser.List().at(row));
    });
}

void SelectionEdits::SetValue(FourCC key, const QVariant& value)
{
    for (const MediaItemPtr& item : m_browser.GetSelectedItems()) {
        item->SetValue(key, value);
        if (!item->GetBoolValue(Key::SettingModified))
            item->SetValue(Key::SettingModified, true);
        MarkDirty(item);
    }
}

void SelectionEdits::SetDisplayValue(FourCC key, const QVariant& value)
{
    // The preview and the cells render what the images hold, as for any edit; only their looks stay unmodified.
    for (const MediaItemPtr& item : m_browser.GetSelectedItems()) {
        item->SetValue(key, value);
        MarkDirty(item);
    }
}

void SelectionEdits::Merge(const MediaParams& params)
{
    // Catches the echo only if it arrives while the signal is being emitted; a queued one would
    // come after the flag is reset and be merged.
    if (m_broadcasting)
        return;
    for (const MediaItemPtr& item : m_browser.GetSelectedItems()) {
        item->SetRenderParams(params, false);
        MarkDirty(item);
    }
}

void SelectionEdits::Copy(const MediaItemPtr& current)
{
    if (!current)
        return;
    m_clipboard = current->GetRenderParams();
    if (IWindowSession* window = m_session.Window())
        window->EnablePasteAction();
}

void SelectionEdits::Paste()
{
    IWindowSession* window = m_session.Window();
    for (const MediaItemPtr& item : m_browser.GetSelectedItems()) {
        // A fresh set for each image, so that nothing chosen for one carries over to the next, and
        // the clipboard stays as it was copied.
        MediaParams pasted;
        if (window)
            window->CopyParametersForPaste(m_clipboard, pasted);
        item->SetRenderParams(window ? pasted : m_clipboard, false);
        MarkDirty(item);
    }
    {
        // The window's echo would overwrite what it has just chosen for each image.
        const QScopedValueRollback broadcasting(m_broadcasting, true);
        // Sends a copy, so a later `Copy` does not change a set that a receiver still holds.
        emit ParametersChanged(std::make_shared<MediaParams>(m_clipboard));
    }
    // One undo step for the whole paste, added once all the images hold their new values.
    if (window)
        window->AddStepToUndoStack();
}

void SelectionEdits::Broadcast(const MediaItem& image)
{
    // The defaults complete a copy; the image keeps its own set as it is.
    MediaParams params = image.GetRenderParams();
    const QScopedValueRollback broadcasting(m_broadcasting, true);
    emit ParametersChanged(std::make_shared<MediaParams>(MediaParams::WithDefaults(params)));
}

void SelectionEdits::MarkDirty(const MediaItemPtr& item)
{
    // Marked before the request, because `Request` may redraw at once, and the item must be dirty
    // by then.
    m_browser.MarkDirty(item);
    m_redraws.Request();
}

void SelectionEdits::InvalidateSelected()
{
    // Stops the preview's rendering first, since what it works on is about to be out of date.
    AbortRendering();
    for (const MediaItemPtr& item : m_browser.GetSelectedItems())
        m_browser.MarkDirty(item);
    m_redraws.Request();
}

void SelectionEdits::RefreshAll()
{
    if (m_broadcasting)
        return;
    // The redraw is requested last: it can run inside the call, and should find the cells dirty
    // and the layout current.
    m_browser.MarkAllCellsDirty();
    m_layout.Update();
    m_redraws.Request();
}

void SelectionEdits::AbortRendering()
{
    if (PreviewItem* preview = m_stage.Current())
        preview->AbortRendering();
}

void SelectionEdits::Redraw()
{
    // While the preview closes it may still exist, but the cells are refreshed instead, as the
    // grid is what comes next.
    if (PreviewItem* preview = m_stage.Current(); preview && m_state != SceneState::ClosingPreview)
        preview->RequestRender();
    else
        m_browser.RefreshInvalidatedCells();
}
