#include "UILib/scene/MainScene.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/SceneMenu.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/docks/DockItem.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/scene/preview/PreviewStage.h"
#include "UILib/scene/preview/PreviewTransition.h"
#include "UILib/scene/preview/PreviewZoom.h"
#include "UILib/widgets/IWindowSession.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsView>

namespace {

/// The preview lies at 0.
constexpr double kBrowserZ = 1;
constexpr double kRightDockZ = 2;
constexpr double kLeftDockZ = 3;

/// The folder's row, which shows as a header, and its images.
MediaList FolderWithImages(const MediaItemPtr& folder)
{
    return folder ? MediaList{folder} + folder->GetChildren(ItemType::Image) : MediaList();
}

/// The images under a header for each folder, the folders in the order of their first image.
MediaList GroupedByFolder(const MediaList& images)
{
    QStringList order;
    QHash<QString, MediaList> byFolder;
    for (const MediaItemPtr& image : images) {
        const QString folder = QFileInfo(image->Path()).absolutePath();
        if (!byFolder.contains(folder))
            order << folder;
        byFolder[folder] << image;
    }
    MediaList list;
    for (const QString& folder : std::as_const(order)) {
        bool created = false;
        list << DBManager::Instance()->GetOrAddFolderItem(folder, created) << byFolder.value(folder);
    }
    return list;
}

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

} // namespace

MainScene::MainScene(QGraphicsView& view)
    : m_view(view), m_browser(new BrowserItem(*this)), m_leftDock(new DockItem(DockSide::Left, view)),
      m_rightDock(new DockItem(DockSide::Right, view)),
      m_scanNotices(std::make_shared<ItemResponder>(ChangeMask({ChangeKind::ImagesAdded}))),
      m_stage(new PreviewStage(*this)), m_zoom(new PreviewZoom(*this)),
      m_transition(new PreviewTransition(*this, *m_browser)), m_redraws([this] { Redraw(); })
{
    setItemIndexMethod(NoIndex);
    setBackgroundBrush(SceneMenu::StoredBackground());
    m_browser->setZValue(kBrowserZ);
    m_leftDock->setZValue(kLeftDockZ);
    m_rightDock->setZValue(kRightDockZ);
    addItem(m_browser);
    addItem(m_leftDock);
    addItem(m_rightDock);

    ConnectParts();
    QTimer::singleShot(0, this, [this] { InitializeScene(DBManager::Instance()->GetItems(ItemType::Image)); });
}

MainScene::~MainScene()
{
    RestoreCursor();
    // The previews go first: they hand back the in-preview controls, and own items of their own in the scene.
    m_transition.reset();
    m_zoom.reset();
    m_stage.reset();
}

void MainScene::ConnectParts()
{
    ItemDispatcher::Instance()->AddResponder(m_scanNotices);
    connect(m_scanNotices.get(), &ItemResponder::NewItems, this, &MainScene::onNewItems, Qt::QueuedConnection);
    for (const DockItem* dock : {m_leftDock, m_rightDock})
        connect(dock, &DockItem::WidthChanged, this, &MainScene::UpdateLayout);
    connect(m_browser, &BrowserItem::ExtentChanged, this, &MainScene::UpdateLayout);
    connect(m_browser, &BrowserItem::CurrentThumbnailChanged, this, [this] {
        if (m_state == SceneState::Grid)
            emit NewRenderedImageOfSelectedItem();
    });

    const BrowserSelection* selection = &m_browser->Selection();
    connect(selection, &BrowserSelection::currentChanged, this, &MainScene::OnCurrentImageChanged);
    connect(selection, &BrowserSelection::selectionChanged, this, &MainScene::browserSelectionChanged);
    connect(selection, &BrowserSelection::rowSelected, this, [this](int row) {
        if (IWindowSession* session = IWindowSession::Current())
            session->InitUndoStack(m_browser->List().at(row));
    });
    connect(selection, &BrowserSelection::aboutToReplaceCurrent, this, [] {
        if (IActiveTool* tool = IActiveTool::Open())
            tool->sendNewValue();
    });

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
    connect(m_transition.get(), &PreviewTransition::finished, this,
            [this] { m_state == SceneState::OpeningPreview ? FinishOpening() : FinishClosing(); });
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
    m_toolBar = toolBar;
    toolBar->setParent(&m_view);
    toolBar->show();
    UpdateLayout();
}

void MainScene::SetNoticeWidget(QWidget* notices)
{
    m_notices = notices;
    notices->setParent(&m_view);
    notices->installEventFilter(this);
    UpdateLayout();
}

bool MainScene::eventFilter(QObject* watched, QEvent* event)
{
    // Shown, hidden or given a message of another height: the browser makes room or takes it back.
    const QEvent::Type type = event->type();
    const bool heightChanged = watched == m_notices && type == QEvent::LayoutRequest && !m_notices->isHidden() &&
                               NoticeHeight(m_notices->width()) != m_notices->height();
    if (watched == m_notices && (type == QEvent::ShowToParent || type == QEvent::HideToParent || heightChanged))
        QTimer::singleShot(0, this, [this] {
            UpdateLayout();
            // Everything below the bar has moved; drawn only where the items went, the view would keep rows of the
            // picture where it lay before, between the bar and the picture.
            m_view.viewport()->update();
        });
    return QGraphicsScene::eventFilter(watched, event);
}

void MainScene::SetFolderTree(FolderView* tree)
{
    m_folderTree = tree;
    connect(tree, &FolderView::SelectionChanged, this, &MainScene::ShowFolderSelection);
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

MediaItemPtr MainScene::GetCurrentItem() const
{
    return CurrentImage() ? CurrentImage() : std::make_shared<MediaItem>();
}

void MainScene::InitializeScene(const MediaList& imported)
{
    if (CurrentHostKind() != HostKind::Standalone) {
        ShowHostImages();
    } else if (!imported.isEmpty()) {
        if (m_folderTree)
            m_folderTree->Deselect();
        m_shownFolder.reset();
        // The files that were opened or dropped, each under its folder's row.
        ShowList(GroupedByFolder(imported), FirstSelection::FirstUsable);
    }
    emit currentStateChanged();
}

void MainScene::ShowHostImages()
{
    ShowList(DBManager::Instance()->GetItems(ItemType::Image), FirstSelection::TopRow);
    const MediaItemPtr image = CurrentImage();
    if (!image || Preview())
        return;
    if (IWindowSession* session = IWindowSession::Current(); session && CurrentHostKind() == HostKind::PlugIn)
        session->AddStepToUndoStack();

    m_stage->Show(image, {}, false);
    m_zoom->SetFitMode(true);
    m_state = SceneState::SinglePreview;
    UpdateLayout();
    Preview()->RequestRender();
    emit ZoomWasFit(Preview()->scale());
}

void MainScene::ShowFolderSelection(const MediaList& selection)
{
    m_shownFolder = selection.value(0);
    m_browser->Selection().clearSelection();
    ShowList(FolderWithImages(m_shownFolder), FirstSelection::Kept);
    ShowPreviewOrGrid(nullptr);
    m_browser->ScrollBar().setValue(0);
}

void MainScene::onNewItems()
{
    if (m_scanNotices->TakeItems().contains({ChangeKind::ImagesAdded, m_shownFolder}))
        ShowList(FolderWithImages(m_shownFolder), FirstSelection::Kept);
}

void MainScene::ShowList(const MediaList& items, FirstSelection first)
{
    m_browser->SetList(items);
    UpdateLayout();
    if (first != FirstSelection::Kept)
        m_browser->ScrollBar().setValue(0);
    if (first == FirstSelection::TopRow)
        m_browser->Selection().selectFirstImage();
    else if (first == FirstSelection::FirstUsable)
        m_browser->Selection().SelectFirstUsableImage();
    if (!CurrentImage() && Preview() && m_browser->IndexOf(Preview()->Item()) < 0)
        ShowPreviewOrGrid(nullptr);
}

void MainScene::OnCurrentImageChanged()
{
    const MediaItemPtr image = CurrentImage();
    if (!image) {
        emit currentImageChanged(nullptr, {});
        return;
    }
    if (m_state == SceneState::SinglePreview)
        PreviewCurrentImage();
    emit currentImageChanged(image, ThumbnailOf(m_browser->CellOf(image)));

    MediaParams params = image->GetRenderParams();
    m_broadcasting = true;
    emit newParametersFromBrowser(std::make_shared<MediaParams>(MediaParams::WithDefaults(params)));
    m_broadcasting = false;
    // Taking the parameters stops what the preview had begun, so it starts again with them.
    if (m_state == SceneState::SinglePreview && Preview())
        Preview()->RequestRender();

    if (IActiveTool* tool = IActiveTool::Open(); tool && Preview())
        tool->onStart();
    EmitCurrentRectangle(Preview() ? Preview()->Geometry().VisiblePart(Preview()->ImageSize(), PreviewRect())
                                   : QRectF({}, image->GetPixelSize()));
}

void MainScene::PreviewCurrentImage()
{
    const MediaItemPtr image = CurrentImage();
    if (!image || image == Preview()->Item())
        return;
    const PreviewZoom::Focus focus = m_zoom->CurrentFocus();
    const bool toolEditsSeveral = IActiveTool::Open() && m_browser->Selection().Selected().size() > 1;
    m_zoom->Stop();
    m_stage->Show(image, ThumbnailOf(m_browser->CellOf(image)), toolEditsSeveral);
    m_zoom->Place(focus);
    m_browser->EnsureVisible(m_browser->Selection().Current(), true);
    if (m_zoom->IsFitMode())
        emit ZoomWasFit(Preview()->scale());
}

void MainScene::EmitCurrentRectangle(const QRectF& visible)
{
    if (!std::exchange(m_skipNextRectangle, false))
        emit CurrentRectangleChanged(visible);
}

QRect MainScene::BrowserRect() const
{
    const int width = std::max(m_view.width() - m_leftDock->Width() - m_rightDock->Width(), 1);
    const int top = NoticeHeight(width);
    return {m_leftDock->Width(), top, width, std::max(m_view.height() - top, 1)};
}

int MainScene::NoticeHeight(int width) const
{
    if (!m_notices || m_notices->isHidden())
        return 0;
    const int height = m_notices->hasHeightForWidth() ? m_notices->heightForWidth(width) : -1;
    return std::min(height >= 0 ? height : m_notices->sizeHint().height(), m_view.height() / 2);
}

bool MainScene::IsFilmStripWanted() const
{
    const bool hasOthers = m_browser->ImageCount() > 1 || DBManager::Instance()->GetItems(ItemType::All, 2).size() > 1;
    return hasOthers && CurrentHostKind() != HostKind::PlugIn;
}

QRect MainScene::ToolBarRect(bool aboveFilmStrip) const
{
    const QRect area = BrowserRect();
    const int strip = aboveFilmStrip && IsFilmStripWanted() ? m_browser->FilmStripExtent(area.width()) : 0;
    const int height = m_toolBar ? std::max(m_toolBar->sizeHint().height(), 0) : 0;
    return {area.left(), area.bottom() + 1 - strip - height, area.width(), height};
}

QRect MainScene::PreviewRect() const
{
    QRect area = BrowserRect();
    if (m_state == SceneState::OpeningPreview || m_state == SceneState::SinglePreview)
        area.setBottom(ToolBarRect(true).top() - 1);
    return area;
}

void MainScene::UpdateLayout()
{
    m_leftDock->Relayout();
    m_rightDock->Relayout();

    const bool single = m_state == SceneState::SinglePreview;
    const QRect toolBar = ToolBarRect(single);
    QRect browserArea = BrowserRect();
    if (!single)
        browserArea.setBottom(toolBar.top() - 1);
    m_browser->SetFilmStripMode(single);
    m_browser->recalculateLayout(browserArea);
    m_browser->SetShown(!single || IsFilmStripWanted());

    if (m_toolBar && IsSettled())
        m_toolBar->setGeometry(toolBar);
    if (m_notices && !m_notices->isHidden())
        m_notices->setGeometry(browserArea.left(), 0, browserArea.width(), browserArea.top());
    m_zoom->Place(std::nullopt);
    emit LaidOut();
}

void MainScene::OnViewResized()
{
    // The view has its new size already; the scene's rectangle still tells the old one.
    const QPointF shift = QPointF(m_view.width() - width(), m_view.height() - height()) / 2;
    setSceneRect(m_view.rect());
    if (m_state == SceneState::SinglePreview && !m_zoom->IsFitMode())
        Preview()->SetGeometry({Preview()->pos() + shift, Preview()->scale()});
    UpdateLayout();
}

void MainScene::ThumbSizeChanged(int size)
{
    m_browser->SetThumbSize(size);
    UpdateLayout();
}

void MainScene::ShowPreviewOrGrid(const MediaItemPtr& image)
{
    if (CurrentHostKind() == HostKind::PlugIn || (image && image->IsUnreadable()))
        return;
    if (m_state == SceneState::Grid)
        OpenPreview(image, false);
    else if (m_state == SceneState::OpeningPreview && !image)
        TurnOpeningToClosing();
    else if (m_state == SceneState::SinglePreview && image != Preview()->Item())
        ClosePreview();
}

void MainScene::OpenPreview(const MediaItemPtr& image, bool atOneToOne)
{
    const int row = m_browser->IndexOf(image);
    // Asking for the size is what finds out that a file cannot be read.
    if (m_state != SceneState::Grid || row < 0 || image->GetPixelSize().isEmpty() || image->IsUnreadable())
        return;
    m_browser->Selection().Click(row, Qt::NoModifier);

    m_state = SceneState::OpeningPreview;
    m_zoom->SetFitMode(!atOneToOne);
    const BrowserImageItem* cell = m_browser->CellOf(image);
    PreviewItem& preview = m_stage->Show(image, ThumbnailOf(cell), false);
    const PreviewGeometry target = atOneToOne ? m_zoom->OneToOneGeometry(preview) : m_zoom->FitGeometry(preview);
    preview.SuspendGeometryTracking(target);

    const QRect toolBar = ToolBarRect(true);
    QPixmap mask(toolBar.width(), m_view.height() - toolBar.top());
    mask.fill(backgroundBrush().color());
    m_transition->Start(
        {true, &preview, GeometryOver(cell, preview, target), target, m_toolBar, ToolBarRect(false), toolBar, mask},
        m_animationDuration);
}

void MainScene::FinishOpening()
{
    Preview()->ResumeGeometryTracking();
    const bool croppedMeanwhile = Preview()->ImageSize() != Preview()->Item()->GetPixelSize();
    SetState(SceneState::SinglePreview);
    if (croppedMeanwhile)
        Preview()->Reload();
    PreviewCurrentImage();
    m_browser->ClearEnsureVisible();
    m_browser->EnsureVisible(m_browser->Selection().Current(), false);
    if (m_zoom->IsFitMode())
        emit ZoomWasFit(Preview()->scale());
    else
        emit ZoomWasSetToOneToOne();
    emit animationIsDone();
}

void MainScene::TurnOpeningToClosing()
{
    // The preview flies on as it was going, but fades out, and the grid that it was leaving fades back in.
    m_state = SceneState::ClosingPreview;
    if (IActiveTool* tool = IActiveTool::Open())
        tool->collapseParentPanel();
    m_transition->TurnToClosing();
}

void MainScene::ClosePreview()
{
    const QRect toolBar = ToolBarRect(true);
    const QRect strip(toolBar.bottomLeft() + QPoint(0, 1), BrowserRect().bottomRight());
    const QPixmap mask = strip.isEmpty() ? QPixmap() : m_view.grab(strip);

    m_zoom->Stop();
    m_state = SceneState::ClosingPreview;
    if (IActiveTool* tool = IActiveTool::Open())
        tool->collapseParentPanel();
    UpdateLayout();
    m_browser->ClearEnsureVisible();
    m_browser->EnsureVisible(m_browser->Selection().Current(), false);

    PreviewItem& preview = *Preview();
    const PreviewGeometry start = preview.Geometry();
    preview.SuspendGeometryTracking(start);
    preview.AbortRendering();
    const PreviewGeometry target = GeometryOfCell(m_browser->CellOf(preview.Item()), preview, start);
    m_transition->Start({false, &preview, start, target, m_toolBar, toolBar, ToolBarRect(false), mask},
                        m_animationDuration);
}

void MainScene::FinishClosing()
{
    m_stage->Clear();
    if (const MediaItemPtr image = CurrentImage())
        EmitCurrentRectangle(QRectF({}, image->GetPixelSize()));
    m_browser->RefreshInvalidatedCells();
    SetState(SceneState::Grid);

    // The pointer may rest where the preview's cursor was: it shows the browser's until it moves.
    if (std::exchange(m_restoreCursorOnMove, true))
        QApplication::changeOverrideCursor(m_browser->cursor());
    else
        QApplication::setOverrideCursor(m_browser->cursor());
}

void MainScene::RestoreCursor()
{
    if (std::exchange(m_restoreCursorOnMove, false))
        QApplication::restoreOverrideCursor();
}

void MainScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    RestoreCursor();
    QGraphicsScene::mouseMoveEvent(event);
}

void MainScene::SetState(SceneState state)
{
    m_state = state;
    CountUsageEvent("GridPreviewToggled");
    // First, since the window changes its tool bar with the state.
    emit currentStateChanged();
    UpdateLayout();
}
