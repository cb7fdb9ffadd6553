// What the window's commands and the user's input do to the scene: editing, moving through the images, zooming.

#include "FrameworkLib/library/DBManager.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/SceneMenu.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/scene/preview/PreviewStage.h"
#include "UILib/scene/preview/PreviewZoom.h"
#include "UILib/widgets/IWindowSession.h"

#include <QApplication>
#include <QGraphicsSceneEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

/// A zoom step in doubles the scale; one out halves it.
constexpr double kZoomStep = 2;

} // namespace

void MainScene::OnUIParameterChanged(FourCC key, const QVariant& value)
{
    for (const MediaItemPtr& item : GetSelectedItems()) {
        item->SetValue(key, value);
        // The mark is written only where it is not set yet, so a slider that sends many values
        // sets it once for each image.
        if (!item->GetBoolValue(Key::SettingModified))
            item->SetValue(Key::SettingModified, true);
        setDirty(item);
    }
}

void MainScene::OnDisplayParameterChanged(FourCC key, const QVariant& value)
{
    // The preview and the cells render what the images hold, as for any edit; only their looks stay unmodified.
    for (const MediaItemPtr& item : GetSelectedItems()) {
        // SettingModified is left alone here, which is the one difference from
        // OnUIParameterChanged.
        item->SetValue(key, value);
        setDirty(item);
    }
}

void MainScene::onNewParameters(const MediaParamsPtr& params)
{
    // The flag is set while pasteSetting emits newParametersFromBrowser. A listener that answers
    // by calling this method within the emit is turned away.
    if (m_broadcasting)
        return;
    for (const MediaItemPtr& item : GetSelectedItems()) {
        item->SetRenderParams(*params, false);
        setDirty(item);
    }
}

void MainScene::copySetting()
{
    // With nothing selected, the clipboard and the paste action stay as they were.
    if (!CurrentImage())
        return;
    // Only the current image's set is taken, however many images are selected.
    m_clipboard = CurrentImage()->GetRenderParams();
    if (IWindowSession* session = IWindowSession::Current())
        session->EnablePasteAction();
}

void MainScene::pasteSetting()
{
    IWindowSession* session = IWindowSession::Current();
    for (const MediaItemPtr& item : GetSelectedItems()) {
        // Each image starts from a fresh set, so nothing chosen for the one before is carried
        // over.
        MediaParams pasted;
        if (session)
            session->CopyParametersForPaste(m_clipboard, pasted);
        // Without a session nobody chooses among the values, and the whole clipboard goes to the
        // image.
        item->SetRenderParams(session ? pasted : m_clipboard, false);
        setDirty(item);
    }
    // The window's echo would overwrite what it has just chosen for each image.
    m_broadcasting = true;
    // The flag covers only what happens inside this emit. A receiver on a queued connection would
    // run after it has been cleared.
    emit newParametersFromBrowser(std::make_shared<MediaParams>(m_clipboard));
    m_broadcasting = false;
    // One undo step stands for the whole paste, so it is added after the last image has its new
    // set.
    if (session)
        session->AddStepToUndoStack();
}

void MainScene::removeSelected()
{
    // With no current image the question is not even asked. Any answer but Yes leaves the list and
    // the library untouched.
    if (!CurrentImage() ||
        QMessageBox::question(m_view.window(), tr("Remove Selected"),
                              tr("Are you sure you want to remove the selected images?")) != QMessageBox::Yes)
        return;

    BrowserSelection& selection = m_browser->Selection();
    const MediaList& listed = m_browser->List();
    // The image after the last one removed shows next, or else the last one left; a folder's header is no image.
    MediaItemPtr next;
    // In a list of a header in row 0 and images in rows 1 to 4, with rows 2 and 3 selected and
    // LastSelected() giving 3, the search starts at row 4 and takes that image.
    for (int row = selection.LastSelected() + 1; row < listed.size() && !next; ++row) {
        if (!listed[row]->IsCollection())
            next = listed[row];
    }
    // The selected rows are noted before DeselectEach, after which IsSelected could no longer tell
    // which images to remove.
    std::vector<bool> removed(listed.size());
    for (int row = 0; row < listed.size(); ++row)
        removed[row] = selection.IsSelected(row);
    selection.DeselectEach();
    MediaList remaining;
    for (int row = 0; row < listed.size(); ++row) {
        if (removed[row])
            DBManager::Instance()->RemoveItem(listed[row]);
        else
            remaining << listed[row];
    }
    // This search matters only when no image followed. With rows 3 and 4 of the same example
    // removed, it runs backwards over the header and images 1 and 2, and takes image 2. If only
    // headers are left, `next` stays null.
    for (int row = remaining.size() - 1; row >= 0 && !next; --row) {
        if (!remaining[row]->IsCollection())
            next = remaining[row];
    }
    // `listed` refers to the browser's own list, so the list is replaced only after the last loop
    // over the old rows.
    m_browser->SetList(remaining);
    UpdateLayout();
    selection.TellSelectionChanged();
    // Rows have moved up by now: the image from row 4 stands in row 2 once rows 2 and 3 are gone.
    // So it is looked up by item and not by its old row.
    selection.makeSelected(m_browser->IndexOf(next));
    ShowList(remaining, FirstSelection::Kept);
}

void MainScene::setDirty(const MediaItemPtr& item)
{
    // The cell is marked before the redraw is requested, since Redraw refreshes only what has been
    // marked.
    m_browser->MarkDirty(item);
    triggerRedraw();
}

void MainScene::InvalidateItem(const MediaItemPtr& item)
{
    setDirty(item);
    if (m_state == SceneState::SinglePreview && Preview()->Item() == item) {
        // The navigator is about to start over with the new size, and must not take this for the old one.
        m_skipNextRectangle = true;
        // EmitCurrentRectangle drops a rectangle that is reported during this call. Clearing the
        // flag afterwards keeps a reload without a report from costing the next one.
        Preview()->Reload();
        m_skipNextRectangle = false;
    }
}

void MainScene::InvalidateSelectedItems()
{
    // The running render still uses the old state, so it is stopped before anything new is
    // requested.
    ForceAbortRenderingForSelectedImages();
    // The cells are marked directly and not through setDirty, so one redraw request after the loop
    // serves the whole selection: one for 50 images, not 50.
    for (const MediaItemPtr& item : GetSelectedItems())
        m_browser->MarkDirty(item);
    triggerRedraw();
}

void MainScene::RefreshAll()
{
    // A listener may ask for a refresh while pasteSetting emits. It is ignored, because the paste
    // has already marked the images it changed.
    if (m_broadcasting)
        return;
    m_browser->MarkAllCellsDirty();
    UpdateLayout();
    triggerRedraw();
}

void MainScene::ForceAbortRenderingForSelectedImages()
{
    // Only the preview's render is stopped. In the grid there is no preview, and the call does
    // nothing.
    if (Preview())
        Preview()->AbortRendering();
}

void MainScene::triggerRedraw()
{
    m_redraws.Request();
}

void MainScene::Redraw()
{
    // With a preview, only its render is requested; the cells follow when the stage reports
    // Rendered, so that they do not compete with it. A closing preview is about to go, so the
    // cells are refreshed at once.
    if (Preview() && m_state != SceneState::ClosingPreview)
        Preview()->RequestRender();
    else
        m_browser->RefreshInvalidatedCells();
}

void MainScene::selectAll()
{
    m_browser->Selection().selectAll();
}

void MainScene::deselectAll()
{
    m_browser->Selection().deselectAllButMaster();
}

void MainScene::nextImage()
{
    MoveSelection(Qt::Key_Right);
}

void MainScene::previousImage()
{
    MoveSelection(Qt::Key_Left);
}

void MainScene::upImage()
{
    MoveSelection(Qt::Key_Up);
}

void MainScene::downImage()
{
    MoveSelection(Qt::Key_Down);
}

void MainScene::MoveSelection(Qt::Key arrow)
{
    // Moves are dropped, not queued, while a preview opens or closes or the browser is being
    // resized.
    if (!IsSettled() || m_browser->IsResizing())
        return;
    using enum BrowserSelection::Direction;
    const auto direction = arrow == Qt::Key_Right || arrow == Qt::Key_Down ? Forward : Back;
    // Shift is read from the keyboard at this moment, so it extends the selection for the menu's
    // commands as well as for the keys.
    const bool extend = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // Only the grid has lines to move by. There Down calls StepLine forward; beside a preview it
    // steps to the next image, just as Right does.
    if (m_state == SceneState::Grid && (arrow == Qt::Key_Up || arrow == Qt::Key_Down))
        m_browser->Selection().StepLine(direction, extend);
    else
        m_browser->Selection().Step(direction, extend);
}

void MainScene::ZoomToFit()
{
    if (m_state == SceneState::Grid)
        OpenPreview(CurrentImage(), false);
    else
        m_zoom->ZoomToFit();
}

void MainScene::FitPreview()
{
    if (m_state == SceneState::Grid)
        OpenPreview(CurrentImage(), false);
    else
        m_zoom->FitAtOnce();
}

void MainScene::ZoomOneToOne()
{
    if (m_state == SceneState::Grid)
        OpenPreview(CurrentImage(), true);
    else
        m_zoom->ZoomOneToOne();
}

void MainScene::ZoomIn()
{
    m_zoom->ApplyZoomStep(kZoomStep);
}

void MainScene::ZoomOut()
{
    m_zoom->ApplyZoomStep(1 / kZoomStep);
}

void MainScene::ZoomGrid()
{
    if (m_state == SceneState::SinglePreview)
        ShowPreviewOrGrid(nullptr);
}

void MainScene::SetZoomLevel(bool animate, double scale)
{
    m_zoom->SetZoomLevel(animate, scale);
}

void MainScene::recenterView(double x, double y)
{
    m_zoom->Recenter({x, y});
}

void MainScene::SetSplitMode(SplitMode mode)
{
    m_stage->SetSplitMode(mode);
}

void MainScene::setShowOriginal(bool show)
{
    if (m_state == SceneState::SinglePreview)
        m_stage->SetShowOriginal(show);
}

QPointF MainScene::MapGlobalToImage(double x, double y) const
{
    const QPointF point = m_view.mapFromGlobal(QPointF(x, y).toPoint());
    if (m_state == SceneState::SinglePreview && !Preview()->ImageSize().isEmpty()) {
        const QPointF inImage = Preview()->mapFromScene(point);
        // For an image of 4000 x 3000 pixels, the point (3000, 750) gives (0.75, 0.25).
        return {inImage.x() / Preview()->ImageSize().width(), inImage.y() / Preview()->ImageSize().height()};
    }
    const MediaItemPtr item = m_state == SceneState::Grid ? m_browser->ItemAt(point) : nullptr;
    const BrowserImageItem* cell = m_browser->CellOf(item);
    if (cell && m_browser->Selection().IsSelected(m_browser->IndexOf(item)))
        return cell->MapSceneToThumbnail(point);
    return {0.5, 0.5};
}

bool MainScene::IsPreviewAt(QPointF position) const
{
    return Preview() && itemAt(position, {}) == Preview();
}

void MainScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (QApplication::applicationState() != Qt::ApplicationActive)
        return;
    const QPointF position = event->scenePos();
    // Both tests are needed: a zoomed image can reach beyond the preview's area, below the browser
    // or the docks, and a small one does not fill it.
    const bool onPreview = m_state == SceneState::SinglePreview && PreviewRect().contains(position.toPoint()) &&
                           Preview()->sceneBoundingRect().contains(position);
    const MediaItemPtr clicked = onPreview ? Preview()->Item() : m_browser->ItemAt(position);

    // The menu acts on the previewed image alone when that was clicked, and otherwise on the whole
    // selection. With three images selected, a click in the browser gives all three and one on the
    // preview gives one. With nothing selected, the clicked item stands alone in the list, and it
    // may be null.
    auto* menu = new SceneMenu(*this, clicked, onPreview || !CurrentImage() ? MediaList{clicked} : GetSelectedItems());
    // popup() returns while the menu is still open, so the menu lives on the heap and deletes
    // itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->screenPos() + QPoint(1, 1));
    event->accept();
}

void MainScene::keyPressEvent(QKeyEvent* event)
{
    // Qt numbers the four arrows in a row. Other keys travel on to the window.
    event->setAccepted(event->key() >= Qt::Key_Left && event->key() <= Qt::Key_Down);
    if (event->isAccepted())
        MoveSelection(Qt::Key(event->key()));
}

void MainScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    m_zoom->OnPress(event->scenePos(), IsPreviewAt(event->scenePos()));
}

void MainScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    // The preview is looked up again at the point of release, so a drag that ends over a dock is
    // told as a release off the preview.
    m_zoom->OnRelease(event->scenePos(), IsPreviewAt(event->scenePos()));
}

void MainScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    m_zoom->OnPress(event->scenePos(), false);
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void MainScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    if (m_state == SceneState::SinglePreview && PreviewRect().contains(event->scenePos().toPoint()))
        m_zoom->Wheel(event->scenePos(), event->delta());
    else if (IsSettled())
        m_browser->ScrollByWheel(event->delta());
    event->accept();
}
