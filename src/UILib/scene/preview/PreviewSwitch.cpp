/*
 * Drives the scene between grid and single preview by pairing each state change with a flight of
 * the preview item. Open and Close set an intermediate state, work out the start and target
 * geometry and hand both to the transition; its end leads to FinishOpening or FinishClosing, which
 * settle the final state. Stage, zoom and layout are shared with the rest of the scene, so the
 * order in which they are updated decides what the geometry is computed from. ShowCurrent swaps
 * the image inside an open preview without a flight.
 */
#include "UILib/scene/preview/PreviewSwitch.h"

#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/SceneLayout.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/scene/preview/PreviewStage.h"
#include "UILib/scene/preview/PreviewZoom.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace {

QPixmap ThumbnailOf(const BrowserImageItem* cell)
{
    return cell ? cell->Thumbnail() : QPixmap();
}

/// Where the preview covers the cell's thumbnail; `otherwise` without a cell.
PreviewGeometry GeometryOver(const BrowserImageItem* cell, const PreviewItem& preview, const PreviewGeometry& otherwise)
{
    if (!cell || preview.ImageSize().isEmpty())
        return otherwise;
    const QRectF thumbnail = cell->mapRectToScene(cell->ThumbnailRect());
    // The scale is scene width per image pixel: a thumbnail 200 wide over an image of 4000 pixels
    // gives 0.05. The empty size was ruled out above, since it would divide by zero.
    return {thumbnail.topLeft(), thumbnail.width() / preview.ImageSize().width()};
}

/// Where the preview covers the whole cell, as a closing ends; `otherwise` without a cell.
PreviewGeometry GeometryOfCell(const BrowserImageItem* cell, const PreviewItem& preview,
                               const PreviewGeometry& otherwise)
{
    if (!cell || preview.boundingRect().isEmpty())
        return otherwise;
    return {cell->scenePos(), cell->boundingRect().width() / preview.boundingRect().width()};
}

/// An open tool holds the images' crops, and writes them back when its panel folds.
void CollapseOpenTool()
{
    if (IActiveTool* tool = IActiveTool::Open())
        tool->collapseParentPanel();
}

} // namespace

PreviewSwitch::PreviewSwitch(QGraphicsScene& scene, QGraphicsView& view, BrowserItem& browser, PreviewStage& stage,
                             PreviewZoom& zoom, SceneLayout& layout, SceneState& state, const int& milliseconds)
    : m_scene(scene), m_view(view), m_browser(browser), m_stage(stage), m_zoom(zoom), m_layout(layout), m_state(state),
      m_milliseconds(milliseconds), m_transition(scene, browser)
{
    // The state, not the plan, picks the ending. That is how TurnOpeningToClosing can redirect a
    // running flight: it changes the state, and the same `finished` then leads to FinishClosing.
    connect(&m_transition, &PreviewTransition::finished, this,
            [this] { m_state == SceneState::OpeningPreview ? FinishOpening() : FinishClosing(); });
}

PreviewSwitch::~PreviewSwitch()
{
    // The override cursor belongs to the whole application and would outlast this object.
    RestoreCursor();
}

void PreviewSwitch::ShowPreviewOrGrid(const MediaItemPtr& image)
{
    if (CurrentHostKind() == HostKind::PlugIn || (image && image->IsUnreadable()))
        return;
    // In the single preview, any image but the shown one closes it, null included. During a
    // closing the call has no effect.
    if (m_state == SceneState::Grid)
        Open(image, false);
    else if (m_state == SceneState::OpeningPreview && !image)
        TurnOpeningToClosing();
    else if (m_state == SceneState::SinglePreview && image != m_stage.Current()->Item())
        Close();
}

void PreviewSwitch::Open(const MediaItemPtr& image, bool atOneToOne)
{
    const int row = m_browser.IndexOf(image);
    // Asking for the size is what finds out that a file cannot be read.
    if (m_state != SceneState::Grid || row < 0 || image->GetPixelSize().isEmpty() || image->IsUnreadable())
        return;
    m_browser.Selection().Click(row, Qt::NoModifier);

    m_state = SceneState::OpeningPreview;
    m_zoom.SetFitMode(!atOneToOne);
    const BrowserImageItem* cell = m_browser.CellOf(image);
    PreviewItem& preview = m_stage.Show(image, ThumbnailOf(cell), false);
    const PreviewGeometry target = atOneToOne ? m_zoom.OneToOneGeometry(preview) : m_zoom.FitGeometry(preview);
    // The render is asked for at the target's geometry, so it can arrive during the flight;
    // FinishOpening must resume the tracking.
    preview.SuspendGeometryTracking(target);

    // The mask reaches from the top of the tool bar's final place to the bottom of the view: with
    // a view 900 high and the bar at 700, it is 200 high. It is plain background, and moves along
    // below the bar.
    const QRect toolBar = m_layout.ToolBarRect(true);
    QPixmap mask(toolBar.width(), m_view.height() - toolBar.top());
    mask.fill(m_scene.backgroundBrush().color());
    m_transition.Start({true, &preview, GeometryOver(cell, preview, target), target, m_layout.ToolBar(),
                        m_layout.ToolBarRect(false), toolBar, mask},
                       m_milliseconds);
}

void PreviewSwitch::ShowAtOnce(const MediaItemPtr& image)
{
    // No transition runs, so Settle is bypassed and `StateSettled` is not emitted.
    m_stage.Show(image, {}, false);
    m_zoom.SetFitMode(true);
    m_state = SceneState::SinglePreview;
    m_layout.Update();
    m_stage.Current()->RequestRender();
    emit ZoomWasFit(m_stage.Current()->scale());
}

void PreviewSwitch::ShowCurrent()
{
    const MediaItemPtr image = m_browser.CurrentImage();
    if (!image || image == m_stage.Current()->Item())
        return;
    // Taken before Show makes another item current, since Place has to carry the old item's zoom
    // and middle over to the new one.
    const PreviewZoom::Focus focus = m_zoom.CurrentFocus();
    const bool toolEditsSeveral = IActiveTool::Open() && m_browser.Selection().Selected().size() > 1;
    m_zoom.Stop();
    m_stage.Show(image, ThumbnailOf(m_browser.CellOf(image)), toolEditsSeveral);
    m_zoom.Place(focus);
    m_browser.EnsureVisible(m_browser.Selection().Current(), true);
    if (m_zoom.IsFitMode())
        emit ZoomWasFit(m_stage.Current()->scale());
}

void PreviewSwitch::FinishOpening()
{
    PreviewItem& preview = *m_stage.Current();
    preview.ResumeGeometryTracking();
    // The item holds the size it took earlier, while the image may have been cropped during the
    // flight. A difference means the item must be fitted and rendered anew.
    const bool croppedMeanwhile = preview.ImageSize() != preview.Item()->GetPixelSize();
    Settle(SceneState::SinglePreview);
    if (croppedMeanwhile)
        m_stage.Current()->Reload();
    ShowCurrent();
    m_browser.ClearEnsureVisible();
    m_browser.EnsureVisible(m_browser.Selection().Current(), false);
    if (m_zoom.IsFitMode())
        emit ZoomWasFit(m_stage.Current()->scale());
    else
        emit ZoomWasSetToOneToOne();
    emit Opened();
}

void PreviewSwitch::TurnOpeningToClosing()
{
    // The preview flies on as it was going, but fades out, and the grid that it was leaving fades back in.
    m_state = SceneState::ClosingPreview;
    CollapseOpenTool();
    m_transition.TurnToClosing();
}

void PreviewSwitch::Close()
{
    const QRect toolBar = m_layout.ToolBarRect(true);
    // Grabbed before the state and layout change, while the view still looks like the open
    // preview. QRect's bottom is its last row inside, hence the added 1: a bar at 700 and 40 high
    // has its bottom at 739, and the strip starts at 740.
    const QRect strip(toolBar.bottomLeft() + QPoint(0, 1), m_layout.BrowserRect().bottomRight());
    const QPixmap mask = strip.isEmpty() ? QPixmap() : m_view.grab(strip);

    m_zoom.Stop();
    m_state = SceneState::ClosingPreview;
    CollapseOpenTool();
    m_layout.Update();
    // The browser scrolls to the current cell before the target is computed, because the target is
    // read from the cell's place in the scene.
    m_browser.ClearEnsureVisible();
    m_browser.EnsureVisible(m_browser.Selection().Current(), false);

    PreviewItem& preview = *m_stage.Current();
    const PreviewGeometry start = preview.Geometry();
    preview.SuspendGeometryTracking(start);
    // Must follow SuspendGeometryTracking, which itself asks for a render; a preview that is about
    // to vanish needs none.
    preview.AbortRendering();
    const PreviewGeometry target = GeometryOfCell(m_browser.CellOf(preview.Item()), preview, start);
    m_transition.Start({false, &preview, start, target, m_layout.ToolBar(), toolBar, m_layout.ToolBarRect(false), mask},
                       m_milliseconds);
}

void PreviewSwitch::FinishClosing()
{
    m_stage.Clear();
    if (const MediaItemPtr image = m_browser.CurrentImage())
        emit VisiblePartChanged(QRectF({}, image->GetPixelSize()));
    m_browser.RefreshInvalidatedCells();
    Settle(SceneState::Grid);

    // The pointer may rest where the preview's cursor was: it shows the browser's until it moves.
    if (std::exchange(m_restoreCursorOnMove, true))
        QApplication::changeOverrideCursor(m_browser.cursor());
    else
        QApplication::setOverrideCursor(m_browser.cursor());
}

MediaItemPtr PreviewSwitch::Shown() const
{
    return m_stage.Current() ? m_stage.Current()->Item() : nullptr;
}

void PreviewSwitch::RestoreCursor()
{
    // Clearing the flag along with the test keeps Qt's stack of override cursors balanced: further
    // calls pop nothing.
    if (std::exchange(m_restoreCursorOnMove, false))
        QApplication::restoreOverrideCursor();
}

void PreviewSwitch::Settle(SceneState state)
{
    m_state = state;
    CountUsageEvent("GridPreviewToggled");
    // First, since the window changes its tool bar with the state.
    emit StateSettled();
    m_layout.Update();
}
