/*
 * Joins the scene's parts and passes the window's commands and the user's input on to them. The
 * constructor builds the browser, the docks and the parts that work on them, connects their
 * signals, and leaves the first filling to the event loop. From then on, a new current image in
 * the browser's selection drives OnCurrentImageChanged, which turns the preview to it, tells the
 * listeners, sends out its parameters and starts its render. Several parts share m_state, which
 * also decides here whether a zoom command opens a preview or changes the scale, and where the
 * wheel goes.
 */
#include "UILib/scene/MainScene.h"

#include "FrameworkLib/library/DBManager.h"
#include "UILib/scene/BrowserNavigation.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/SceneLayout.h"
#include "UILib/scene/SceneMenu.h"
#include "UILib/scene/SelectionEdits.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/docks/DockItem.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/scene/preview/PreviewStage.h"
#include "UILib/scene/preview/PreviewSwitch.h"
#include "UILib/scene/preview/PreviewZoom.h"

#include <QApplication>
#include <QGraphicsSceneEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

/// The preview lies at 0.
constexpr double kBrowserZ = 1;
// Higher values are drawn on top, so both docks cover the browser and the preview, and the left
// dock covers the right one where they meet.
constexpr double kRightDockZ = 2;
constexpr double kLeftDockZ = 3;

/// A zoom step in doubles the scale; one out halves it.
constexpr double kZoomStep = 2;

} // namespace

// The members are initialised in the order in which the class declares them, not in the order of
// this list. Each part takes references to those before it, so m_state, the browser and the docks
// must be declared first, and the zoom, stage and layout before the switch.
MainScene::MainScene(QGraphicsView& view, const SceneServices& services)
    : m_view(view), m_browser(new BrowserItem(*this, services.cache)), m_leftDock(new DockItem(DockSide::Left, view)),
      m_rightDock(new DockItem(DockSide::Right, view)), m_stage(new PreviewStage(*this, services.cache)),
      m_layout(new SceneLayout(view, *m_browser, *m_leftDock, *m_rightDock, m_state, services.library)),
      m_zoom(new PreviewZoom(*this)),
      m_switch(new PreviewSwitch(*this, view, *m_browser, *m_stage, *m_zoom, *m_layout, m_state, m_animationDuration)),
      m_edits(new SelectionEdits(*m_browser, *m_stage, *m_layout, m_state, services.session)),
      m_navigation(new BrowserNavigation(view, *m_browser, *m_layout, *m_switch, m_state, services.library,
                                         services.notices, services.session))
{
    // Items move and change often here. Without an index they cost no upkeep, but each lookup such
    // as itemAt searches through the items one by one.
    setItemIndexMethod(NoIndex);
    setBackgroundBrush(SceneMenu::StoredBackground());
    m_browser->setZValue(kBrowserZ);
    m_leftDock->setZValue(kLeftDockZ);
    m_rightDock->setZValue(kRightDockZ);
    // From here on the scene owns these three, which is why they are plain pointers that the
    // destructor does not delete.
    addItem(m_browser);
    addItem(m_leftDock);
    addItem(m_rightDock);

    ConnectParts();
    // The library is read when the timer fires, not now. With `this` as the context, the call is
    // dropped if the scene is destroyed before that.
    QTimer::singleShot(0, this,
                       [this, &library = services.library] { InitializeScene(library.GetItems(ItemType::Image)); });
}

// After this body the navigation, the edits and the layout go, in reverse order of declaration;
// the base class then deletes the browser and the docks with the other items.
MainScene::~MainScene()
{
    // The previews go first: they hand back the in-preview controls, and own items of their own in the scene.
    m_switch.reset();
    // The switch was given references to the zoom and the stage, so it had to go before both.
    m_zoom.reset();
    m_stage.reset();
}

void MainScene::ConnectParts()
{
    // The zoom refits the preview before anybody hears that its area may have changed.
    connect(m_layout.get(), &SceneLayout::LaidOut, this, [this] { m_zoom->Place(std::nullopt); });
    // Qt calls the receivers of a signal in the order of connection. Swapped with the line above,
    // listeners would ask for the visible part while the preview still had its old fit.
    connect(m_layout.get(), &SceneLayout::LaidOut, this, &MainScene::LaidOut);
    // In the grid the thumbnail is the only picture of the current image, so a new one counts as
    // its render. With a preview open, the stage's Rendered tells of it instead.
    connect(m_browser, &BrowserItem::CurrentThumbnailChanged, this, [this] {
        if (m_state == SceneState::Grid)
            emit NewRenderedImageOfSelectedItem();
    });

    const BrowserSelection* selection = &m_browser->Selection();
    connect(selection, &BrowserSelection::currentChanged, this, &MainScene::OnCurrentImageChanged);
    connect(selection, &BrowserSelection::selectionChanged, this, &MainScene::browserSelectionChanged);
    // The open tool has to write its edit while the old image is still current, because
    // OnCurrentImageChanged later starts the tool over on the new one.
    connect(selection, &BrowserSelection::aboutToReplaceCurrent, this, [] {
        if (IActiveTool* tool = IActiveTool::Open())
            tool->sendNewValue();
    });
    connect(m_edits.get(), &SelectionEdits::ParametersChanged, this, &MainScene::newParametersFromBrowser);

    // This goes through EmitCurrentRectangle rather than straight to the signal, so that
    // m_skipNextRectangle can hold a report back. The switch's reports below take the same way.
    connect(m_stage.get(), &PreviewStage::VisiblePartChanged, this, &MainScene::EmitCurrentRectangle);
    connect(m_stage.get(), &PreviewStage::Rendered, this, [this] {
        // A render that lands while the preview opens or closes is for nobody: the navigator and the dirty cells wait
        // for the preview that stays.
        if (m_state != SceneState::SinglePreview)
            return;
        emit NewRenderedImageOfSelectedItem();
        // Only now, so that the preview never queues behind thumbnails.
        m_browser->RefreshInvalidatedCells();
    });
    connect(m_zoom.get(), &PreviewZoom::StepZoom, this, &MainScene::StepZoom);
    connect(m_zoom.get(), &PreviewZoom::ZoomWasFit, this, &MainScene::ZoomWasFit);
    connect(m_zoom.get(), &PreviewZoom::ZoomWasSetToOneToOne, this, &MainScene::ZoomWasSetToOneToOne);
    connect(m_switch.get(), &PreviewSwitch::StateSettled, this, &MainScene::currentStateChanged);
    connect(m_switch.get(), &PreviewSwitch::Opened, this, &MainScene::animationIsDone);
    connect(m_switch.get(), &PreviewSwitch::VisiblePartChanged, this, &MainScene::EmitCurrentRectangle);
    connect(m_switch.get(), &PreviewSwitch::ZoomWasFit, this, &MainScene::ZoomWasFit);
    connect(m_switch.get(), &PreviewSwitch::ZoomWasSetToOneToOne, this, &MainScene::ZoomWasSetToOneToOne);
}

// The order matters: the preview turns to the image first, then listeners hear of it, then its
// parameters go out, and only then is the render requested.
void MainScene::OnCurrentImageChanged()
{
    const MediaItemPtr image = CurrentImage();
    // With nothing selected, listeners get null and an empty thumbnail, and neither parameters nor
    // a rectangle follow.
    if (!image) {
        emit currentImageChanged(nullptr, {});
        return;
    }
    // This comes first because the tool and the rectangle below work with what Preview() returns.
    if (m_state == SceneState::SinglePreview)
        m_switch->ShowCurrent();
    const BrowserImageItem* cell = m_browser->CellOf(image);
    emit currentImageChanged(image, cell ? cell->Thumbnail() : QPixmap());

    m_edits->Broadcast(*image);
    // Taking the parameters stops what the preview had begun, so it starts again with them.
    if (m_state == SceneState::SinglePreview && Preview())
        Preview()->RequestRender();

    if (IActiveTool* tool = IActiveTool::Open(); tool && Preview())
        tool->onStart();
    // Without a preview the whole image counts as visible: one of 6000 x 4000 pixels gives the
    // rectangle from (0, 0) with that size.
    EmitCurrentRectangle(Preview() ? Preview()->Geometry().VisiblePart(Preview()->ImageSize(), PreviewRect())
                                   : QRectF({}, image->GetPixelSize()));
}

void MainScene::EmitCurrentRectangle(const QRectF& visible)
{
    // Reading the flag also clears it, so setting it once swallows one report at most; the second
    // goes out.
    if (!std::exchange(m_skipNextRectangle, false))
        emit CurrentRectangleChanged(visible);
}

void MainScene::InvalidateItem(const MediaItemPtr& item)
{
    m_edits->MarkDirty(item);
    // An item that is not in the open preview is only marked dirty. SinglePreview is taken to mean
    // that Preview() is not null.
    if (m_state == SceneState::SinglePreview && Preview()->Item() == item) {
        // The navigator is about to start over with the new size, and must not take this for the old one.
        const QScopedValueRollback skip(m_skipNextRectangle, true);
        // The guard puts the flag back when the block ends, so a reload that reports no rectangle
        // does not cost a later report.
        Preview()->Reload();
    }
}

void MainScene::InitializeScene(const MediaList& imported)
{
    m_navigation->ShowImported(imported);
    emit currentStateChanged();
}

QPointF MainScene::MapGlobalToImage(double x, double y) const
{
    // The view's coordinates are used as scene coordinates below. This relies on OnViewResized
    // keeping the scene's rectangle equal to the view's.
    const QPointF point = m_view.mapFromGlobal(QPointF(x, y).toPoint());
    if (m_state == SceneState::SinglePreview && !Preview()->ImageSize().isEmpty()) {
        const QPointF inImage = Preview()->mapFromScene(point);
        // The preview's own coordinates are image pixels: (1500, 1000) in an image of 6000 x 4000
        // gives (0.25, 0.25). Nothing is clamped, so a point beside the image gives values below 0
        // or above 1. The check for an empty size keeps the division from meeting a zero.
        return {inImage.x() / Preview()->ImageSize().width(), inImage.y() / Preview()->ImageSize().height()};
    }
    const MediaItemPtr item = m_state == SceneState::Grid ? m_browser->ItemAt(point) : nullptr;
    const BrowserImageItem* cell = m_browser->CellOf(item);
    // A thumbnail that is not selected does not count, even right under the point; the middle is
    // returned for it.
    if (cell && m_browser->Selection().IsSelected(m_browser->IndexOf(item)))
        return cell->MapSceneToThumbnail(point);
    return {0.5, 0.5};
}

void MainScene::OnViewResized()
{
    // The view has its new size already; the scene's rectangle still tells the old one.
    const QPointF shift = QPointF(m_view.width() - width(), m_view.height() - height()) / 2;
    // The shift had to be taken before this line, since width() and height() are the scene's. When
    // the view grows from 1000 x 800 to 1200 x 900, the shift is (100, 50), which is how far the
    // middle moves.
    setSceneRect(m_view.rect());
    // The zoom learns of the shift before the layout runs, because LaidOut makes it place the
    // preview again.
    m_zoom->FollowResize(shift);
    UpdateLayout();
}

void MainScene::SetLeftDockWidget(QWidget* panel)
{
    m_leftDock->SetWidget(panel);
}

void MainScene::SetRightDockWidget(QWidget* panel)
{
    m_rightDock->SetWidget(panel);
}

void MainScene::SetToolBarWidget(QWidget* toolBar)
{
    m_layout->SetToolBar(toolBar);
}

void MainScene::SetNoticeWidget(QWidget* notices)
{
    m_layout->SetNotices(notices);
}

void MainScene::SetFolderTree(FolderView* tree)
{
    m_navigation->SetFolderTree(tree);
}

void MainScene::AddInPreviewControl(QGraphicsItem* control)
{
    m_stage->AddControl(control);
}

PreviewItem* MainScene::Preview() const
{
    return m_stage->Current();
}

MediaList MainScene::GetSelectedItems() const
{
    return m_browser->GetSelectedItems();
}

MediaItemPtr MainScene::CurrentImage() const
{
    return m_browser->CurrentImage();
}

QRect MainScene::BrowserRect() const
{
    return m_layout->BrowserRect();
}

QRect MainScene::PreviewRect() const
{
    return m_layout->PreviewRect();
}

void MainScene::UpdateLayout()
{
    m_layout->Update();
}

void MainScene::ThumbSizeChanged(int size)
{
    m_layout->SetThumbSize(size);
}

void MainScene::OnUIParameterChanged(FourCC key, const QVariant& value)
{
    m_edits->SetValue(key, value);
}

void MainScene::OnDisplayParameterChanged(FourCC key, const QVariant& value)
{
    m_edits->SetDisplayValue(key, value);
}

void MainScene::onNewParameters(const MediaParamsPtr& params)
{
    // The set is dereferenced at once, so `params` must not be null; an empty set is what resets
    // the images.
    m_edits->Merge(*params);
}

void MainScene::copySetting()
{
    m_edits->Copy(CurrentImage());
}

void MainScene::pasteSetting()
{
    m_edits->Paste();
}

void MainScene::removeSelected()
{
    m_navigation->RemoveSelected();
}

void MainScene::onNewItems()
{
    m_navigation->OnNewItems();
}

void MainScene::triggerRedraw()
{
    m_edits->RequestRedraw();
}

void MainScene::setDirty(const MediaItemPtr& item)
{
    m_edits->MarkDirty(item);
}

void MainScene::InvalidateSelectedItems()
{
    m_edits->InvalidateSelected();
}

void MainScene::RefreshAll()
{
    m_edits->RefreshAll();
}

void MainScene::ForceAbortRenderingForSelectedImages()
{
    m_edits->AbortRendering();
}

void MainScene::selectAll()
{
    m_navigation->SelectAll();
}

void MainScene::deselectAll()
{
    m_navigation->DeselectAll();
}

void MainScene::nextImage()
{
    // This command and the three below take the same path as the arrow keys in keyPressEvent, so
    // both follow the same rules.
    m_navigation->Step(Qt::Key_Right);
}

void MainScene::previousImage()
{
    m_navigation->Step(Qt::Key_Left);
}

void MainScene::upImage()
{
    m_navigation->Step(Qt::Key_Up);
}

void MainScene::downImage()
{
    m_navigation->Step(Qt::Key_Down);
}

void MainScene::ShowPreviewOrGrid(const MediaItemPtr& image)
{
    m_switch->ShowPreviewOrGrid(image);
}

void MainScene::ZoomToFit()
{
    // Only the settled grid opens a preview. In the other states, transitions included, the
    // command goes to the zoom. The `false` asks for a fitted preview, where ZoomOneToOne passes
    // `true`.
    if (m_state == SceneState::Grid)
        m_switch->Open(CurrentImage(), false);
    else
        m_zoom->ZoomToFit();
}

void MainScene::FitPreview()
{
    if (m_state == SceneState::Grid)
        m_switch->Open(CurrentImage(), false);
    else
        m_zoom->FitAtOnce();
}

void MainScene::ZoomOneToOne()
{
    if (m_state == SceneState::Grid)
        m_switch->Open(CurrentImage(), true);
    else
        m_zoom->ZoomOneToOne();
}

void MainScene::ZoomIn()
{
    m_zoom->ApplyZoomStep(kZoomStep);
}

void MainScene::ZoomOut()
{
    // The factor is the reciprocal, 0.5, so a step in and a step out together multiply the scale
    // by 1.
    m_zoom->ApplyZoomStep(1 / kZoomStep);
}

void MainScene::ZoomGrid()
{
    // Nothing happens in the grid or while a preview opens or closes.
    if (m_state == SceneState::SinglePreview)
        m_switch->ShowPreviewOrGrid(nullptr);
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

bool MainScene::IsPreviewAt(QPointF position) const
{
    // itemAt gives the topmost item, so the answer is false where a dock, the browser or an
    // in-preview control lies over the preview.
    return Preview() && itemAt(position, {}) == Preview();
}

void MainScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (QApplication::applicationState() == Qt::ApplicationActive)
        SceneMenu::PopUp(*this, *event);
}

void MainScene::keyPressEvent(QKeyEvent* event)
{
    // Qt numbers the four arrows in a row. Other keys travel on to the window.
    event->setAccepted(event->key() >= Qt::Key_Left && event->key() <= Qt::Key_Down);
    if (event->isAccepted())
        m_navigation->Step(Qt::Key(event->key()));
}

void MainScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mousePressEvent(event);
    // The items have had the press by now, so the test for the preview sees the scene as they left
    // it.
    m_zoom->OnPress(event->scenePos(), IsPreviewAt(event->scenePos()));
}

void MainScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    m_switch->RestoreCursor();
    QGraphicsScene::mouseMoveEvent(event);
}

void MainScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsScene::mouseReleaseEvent(event);
    m_zoom->OnRelease(event->scenePos(), IsPreviewAt(event->scenePos()));
}

void MainScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Qt sends a double click in place of the second press. The zoom is told of a press off the
    // preview, so the release that follows is not paired with one on it. This is done before the
    // items get the event, as they may change what is shown.
    m_zoom->OnPress(event->scenePos(), false);
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void MainScene::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    // Over the open preview the wheel goes to the zoom. Elsewhere it scrolls the browser, as a
    // grid or as a strip, but not during a transition.
    if (m_state == SceneState::SinglePreview && PreviewRect().contains(event->scenePos().toPoint()))
        m_zoom->Wheel(event->scenePos(), event->delta());
    else if (IsSettled())
        m_browser->ScrollByWheel(event->delta());
    // The event is accepted even when nothing used it, or the view would go on to scroll itself.
    event->accept();
}
