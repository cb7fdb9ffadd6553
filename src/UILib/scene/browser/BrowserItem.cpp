#include "UILib/scene/browser/BrowserItem.h"

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/library/FolderMediaItem.h"
#include "FrameworkLib/product/HostKind.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItemData.h"
#include "UILib/scene/browser/FolderItem.h"
#include "UILib/scene/docks/ResizeGrip.h"
#include "UILib/scene/preview/PreviewGeometry.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

namespace {

/// The film strip's scroll bar is never thicker than this.
constexpr int kStripBarMostHeight = 16;

/// The thumbnails a screen before and after the view are asked for once the view's own are in.
constexpr int kScreensAround = 1;
constexpr int kScrollStep = 40;
/// How far above the middle of the view the cells lie that a relayout of the grid keeps in place.
constexpr int kAnchorAboveMiddle = 30;
/// Where a relayout leaves the items that no filled page uses.
constexpr QPointF kParking{-10000, -10000};

} // namespace

BrowserItem::BrowserItem(MainScene& scene, MediaCache& cache)
    : m_scene(scene), m_content(new QGraphicsRectItem(this)),
      m_rootHeader(new FolderItem(std::make_shared<FolderMediaItem>(QString()), m_content)),
      m_scrollBar(new QScrollBar(Qt::Vertical, scene.view())), m_scrollAnimation(m_scrollBar, "value"),
      m_filmStrip(*this, *scene.view()),
      m_selection({.isUsable = [this](int row) { return !m_isFolder[row] && !m_list.at(row)->IsUnreadable(); },
                   .column = [this](int row) { return row < m_layout.Count() ? m_layout.RectOf(row).x() : 0; }}),
      m_loader({.visibleCells = [this] { return CellsInView(0); },
                .neighbourCells = [this] { return CellsInView(kScreensAround); },
                .preparation = [this](MediaItem& item) { return PreviewPreparation(item); }},
               cache)
{
    m_content->setFlag(ItemHasNoContents);
    m_rootHeader->hide();
    m_scrollBar->setSingleStep(kScrollStep);
    m_scrollBar->hide();

    connect(m_scrollBar, &QScrollBar::valueChanged, this, &BrowserItem::OnScrolled);
    connect(m_scrollBar, &QScrollBar::actionTriggered, &m_scrollAnimation, &QAbstractAnimation::stop);
    connect(&m_selection, &BrowserSelection::selectionChanged, this, &BrowserItem::UpdateMarks);
    connect(&m_selection, &BrowserSelection::currentChanged, this, &BrowserItem::UpdateMarks);
    connect(&m_selection, &BrowserSelection::steppedTo, this, [this](int row) { EnsureVisible(row, true); });
    connect(&m_selection, &BrowserSelection::spanSelected, this, [this] { m_skipEnsureVisible = true; });
    connect(&m_filmStrip, &FilmStrip::ExtentChanged, this, &BrowserItem::ExtentChanged);
    connect(&m_filmStrip, &FilmStrip::ResizeStarted, this, [this](QPointF position) {
        const int along = m_content->mapFromScene(position).toPoint().x();
        m_resizeAnchor = AnchorAt(m_layout.RowsBetween(along, along + 1).first);
    });
    connect(&m_loader, &ThumbnailLoader::thumbnailShown, this, [this](const MediaItemPtr& item) {
        if (item == CurrentImage())
            emit CurrentThumbnailChanged();
    });
}

void BrowserItem::SetList(const MediaList& items)
{
    const MediaList before = std::exchange(m_list, items);
    m_indexOf.clear();
    m_isFolder.clear();
    for (const MediaItemPtr& item : items) {
        m_indexOf.insert(item.get(), static_cast<int>(m_isFolder.size()));
        m_isFolder.push_back(item->IsCollection());
    }
    m_imageCount = static_cast<int>(std::ranges::count(m_isFolder, false));
    // Cells stay for when their images are listed again, but without their pictures, which would otherwise pile up
    // with every folder that is browsed.
    for (BrowserImageItem* cell : std::as_const(m_imageCells)) {
        if (IndexOf(cell->Item()) < 0)
            ReleasePicture(*cell);
    }
    m_layout = {};
    ParkAll();
    m_selection.Remap(items.size(), [&](int oldRow) { return IndexOf(before[oldRow]); });
    m_loader.Restart();
}

int BrowserItem::IndexOf(const MediaItemPtr& item) const
{
    return m_indexOf.value(item.get(), -1);
}

MediaList BrowserItem::GetSelectedItems() const
{
    MediaList items;
    for (const int row : m_selection.Selected())
        items << m_list[row];
    return items;
}

BrowserImageItem* BrowserItem::CellOf(const MediaItemPtr& item) const
{
    const int index = IndexOf(item);
    const auto cell = index >= 0 && index < static_cast<int>(m_itemsByIndex.size())
                          ? dynamic_cast<BrowserImageItem*>(m_itemsByIndex[index])
                          : nullptr;
    return cell && cell->Item() == item ? cell : nullptr;
}

int BrowserItem::IndexAt(QPointF scenePoint) const
{
    const bool inside = isVisible() && sceneBoundingRect().contains(scenePoint);
    return inside ? m_layout.IndexAt(m_content->mapFromScene(scenePoint).toPoint()) : -1;
}

MediaItemPtr BrowserItem::ItemAt(QPointF scenePoint) const
{
    return m_list.value(IndexAt(scenePoint));
}

void BrowserItem::SetFilmStripMode(bool on)
{
    if (std::exchange(m_filmStripMode, on) == on)
        return;
    m_layout = {};
    ParkAll();
    m_scrollAnimation.stop();
    m_scrollBar->setOrientation(on ? Qt::Horizontal : Qt::Vertical);
    // Either way the browser starts at its beginning; bringing the current image into view is the scene's.
    m_scrollBar->setValue(0);
}

int BrowserItem::StripScrollBarHeight(int width) const
{
    // The bar is as thick either way, and may be upright at present.
    const QSize hint = m_scrollBar->sizeHint();
    const int thickness =
        std::min(m_scrollBar->orientation() == Qt::Horizontal ? hint.height() : hint.width(), kStripBarMostHeight);
    return qint64{m_filmStrip.CellSize()} * m_imageCount > width ? thickness : 0;
}

int BrowserItem::FilmStripExtent(int width) const
{
    return m_filmStrip.Extent(StripScrollBarHeight(width));
}

BrowserItem::Anchor BrowserItem::AnchorAt(int index) const
{
    if (index >= m_layout.Count())
        return {};
    return {index, m_layout.StartOf(index) - m_scrollBar->value()};
}

BrowserItem::Anchor BrowserItem::GridAnchor() const
{
    if (const int selected = m_selection.FirstSelected(); RowsInView(0).Contains(selected))
        return AnchorAt(selected);
    // Otherwise the cells a little above the middle of the view stay where they are, at the top of the list too.
    const int middle = m_scene.view()->viewport()->height() / 2 - m_area.top() + m_scrollBar->value();
    const BrowserLayout::Range band =
        m_layout.RowsBetween(middle - kAnchorAboveMiddle, middle - kAnchorAboveMiddle + 6);
    for (int row = band.first; row < band.end; ++row) {
        if (!m_isFolder[row])
            return AnchorAt(row);
    }
    return {};
}

void BrowserItem::recalculateLayout(const QRect& area)
{
    const Anchor anchor = !m_filmStripMode ? GridAnchor() : IsResizing() ? m_resizeAnchor : Anchor();
    const int viewLength = ViewLength();

    prepareGeometryChange();
    m_area = area;
    if (m_filmStripMode)
        m_area.setTop(area.bottom() + 1 - FilmStripExtent(area.width()));
    setPos(m_area.topLeft());

    BrowserLayout layout =
        m_filmStripMode ? BrowserLayout::Strip(m_isFolder, m_filmStrip.CellSize(), ResizeGrip::kThickness)
                        : BrowserLayout::Grid(m_isFolder, area.width() - m_scrollBar->sizeHint().width(), m_thumbSize);
    if (layout != m_layout || ViewLength() != viewLength) {
        m_layout = std::move(layout);
        ParkAll();
        const int range = std::max(m_layout.Length() - ViewLength(), 0);
        m_scrollBar->setRange(0, range);
        m_scrollBar->setPageStep(PageStep(range));
        // The pages that hold the ends of the selection and the anchor are filled, wherever they are.
        for (const int row : {m_selection.FirstSelected(), m_selection.LastSelected(), anchor.index}) {
            const auto& pages = m_layout.Pages();
            const auto page = std::ranges::upper_bound(pages, row, {}, &BrowserLayout::Page::firstIndex);
            if (row >= 0 && row < m_layout.Count() && page != pages.begin())
                FillPage(static_cast<int>(page - pages.begin()) - 1);
        }
        if (anchor.index >= 0 && anchor.index < m_layout.Count())
            m_scrollBar->setValue(m_layout.StartOf(anchor.index) - anchor.offset);
        OnScrolled();
    }
    PlaceControls();
}

int BrowserItem::PageStep(int range) const
{
    // Long lists page by more than a view, so that the bar's handle keeps a size to take hold of.
    if (m_filmStripMode)
        return std::max(int(qint64{range} * 20 / std::max(ViewLength(), 1)), ViewLength());
    const int previewHeight = std::max(m_scene.PreviewRect().height(), 1);
    return std::max(m_scene.view()->height(), int(range * 20.0 / previewHeight));
}

void BrowserItem::ParkAll()
{
    for (QGraphicsItem* item : std::as_const(m_imageCells)) {
        item->hide();
        item->setPos(kParking);
    }
    for (QGraphicsItem* item : std::as_const(m_folderHeaders)) {
        item->hide();
        item->setPos(kParking);
    }
    m_itemsByIndex.assign(m_list.size(), nullptr);
    m_pageFilled.assign(m_layout.Pages().size(), false);
    m_firstNearPage = m_lastNearPage = -1;
}

void BrowserItem::FillInVisiblePages()
{
    const auto& pages = m_layout.Pages();
    const int length = ViewLength();
    const int from = m_scrollBar->value() - length;
    const int to = m_scrollBar->value() + 2 * length;
    const auto isNear = [&](int along) { return along >= from && along <= to; };
    for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
        const QRect area = pages[index].area;
        const int start = m_layout.IsStrip() ? area.left() : area.top();
        const int end = m_layout.IsStrip() ? area.right() : area.top() + BrowserLayout::kPageLength;
        if (isNear(start) || isNear(end)) {
            m_firstNearPage = m_firstNearPage < 0 ? index : std::min(m_firstNearPage, index);
            m_lastNearPage = std::max(m_lastNearPage, index);
            FillPage(index);
        }
        if (start > to)
            break;
    }
    // One page more on either side, but page 0 only when it is near itself.
    if (m_firstNearPage >= 2)
        FillPage(m_firstNearPage - 1);
    if (m_lastNearPage >= 0)
        FillPage(m_lastNearPage + 1);
}

void BrowserItem::FillPage(int page)
{
    if (page < 0 || page >= static_cast<int>(m_pageFilled.size()) || m_pageFilled[page])
        return;
    const BrowserLayout::Page& record = m_layout.Pages()[page];
    FolderItem* header = record.folderIndex >= 0 ? HeaderOf(m_list[record.folderIndex]) : m_rootHeader;
    for (int row = record.firstIndex; row < m_layout.PageEnd(page); ++row) {
        const QRect rect = m_layout.RectOf(row);
        QGraphicsItem* item = nullptr;
        if (m_isFolder[row]) {
            header = HeaderOf(m_list[row]);
            header->setVisible(!m_filmStripMode);
            item = header;
        } else {
            BrowserImageItem* cell = CellUnder(m_list[row], header);
            cell->SetCellSize(rect.width());
            cell->show();
            item = cell;
        }
        item->setPos(rect.topLeft());
        item->setData(BrowserItemData::kListIndex, row);
        m_itemsByIndex[row] = item;
    }
    m_pageFilled[page] = true;
    UpdateMarks();
}

FolderItem* BrowserItem::HeaderOf(const MediaItemPtr& folder)
{
    FolderItem*& header = m_folderHeaders[folder->RowId()];
    if (!header || header->Folder() != folder)
        header = new FolderItem(folder, m_content);
    return header;
}

BrowserImageItem* BrowserItem::CellUnder(const MediaItemPtr& image, FolderItem* header)
{
    // A cell laid out under another header stays behind, hidden.
    BrowserImageItem*& cell = m_imageCells[image->RowId()];
    if (!cell || cell->Item() != image || cell->data(BrowserItemData::kFolder).value<void*>() != header) {
        if (cell)
            ReleasePicture(*cell);
        cell = new BrowserImageItem(image, m_content);
        cell->setData(BrowserItemData::kFolder, QVariant::fromValue(static_cast<void*>(header)));
    }
    return cell;
}

void BrowserItem::PlaceControls()
{
    if (m_filmStripMode) {
        const int height = StripScrollBarHeight(m_area.width());
        const int top = m_area.top() + ResizeGrip::kThickness + m_filmStrip.CellSize();
        m_scrollBar->setGeometry(m_area.left(), top, m_area.width(), height);
        m_scrollBar->setVisible(isVisible() && height > 0);
    } else {
        // Its right edge one pixel in from the area's.
        const int width = m_scrollBar->sizeHint().width();
        m_scrollBar->setGeometry(m_area.right() - width, m_area.top(), width, m_area.height());
        // Shown for a grid taller than the whole view; a grid that only reaches under the tool bar is scrolled by the
        // wheel alone.
        m_scrollBar->setVisible(isVisible() && m_layout.Length() > m_scene.view()->height());
    }
    if (m_filmStripMode && isVisible())
        m_filmStrip.Show(m_area);
    else
        m_filmStrip.Hide();
}

void BrowserItem::SetShown(bool shown)
{
    setVisible(shown);
    PlaceControls();
}

BrowserLayout::Range BrowserItem::RowsInView(int screensAround) const
{
    const int around = screensAround * ViewLength();
    return m_layout.RowsBetween(m_scrollBar->value() - around, m_scrollBar->value() + ViewLength() + around);
}

ThumbnailLoader::Cells BrowserItem::CellsInView(int screensAround) const
{
    ThumbnailLoader::Cells cells;
    const BrowserLayout::Range rows = RowsInView(screensAround);
    for (int row = rows.first; row < rows.end; ++row) {
        if (BrowserImageItem* cell = CellOf(m_list[row]))
            cells << cell;
    }
    return cells;
}

MediaCacheJob BrowserItem::PreviewPreparation(MediaItem& item) const
{
    if (!m_filmStripMode)
        return {.kind = JobKind::PreloadSource};
    // The fitted size on the scene, each side rounded, times the whole part of the device pixel ratio.
    const QSize image = item.GetPixelSize();
    const double ratio = DevicePixelRatio();
    const double scale = PreviewGeometry::Fit(image, m_scene.PreviewRect(), ratio).scale;
    const int whole = static_cast<int>(ratio);
    const QSize size(qRound(image.width() * scale) * whole, qRound(image.height() * scale) * whole);
    return {.kind = JobKind::PreloadFitPreview, .size = size.expandedTo({1, 1})};
}

void BrowserItem::OnScrolled()
{
    const int offset = -m_scrollBar->value();
    m_content->setPos(m_filmStripMode ? QPoint(offset, 0) : QPoint(0, offset));
    FillInVisiblePages();
    m_loader.Restart();
}

void BrowserItem::ReleasePicture(BrowserImageItem& cell)
{
    m_loader.Cancel(cell);
    cell.ReleaseThumbnail();
}

void BrowserItem::UpdateMarks()
{
    using enum BrowserImageItem::Mark;
    for (int row = 0; row < static_cast<int>(m_itemsByIndex.size()); ++row) {
        if (auto* cell = dynamic_cast<BrowserImageItem*>(m_itemsByIndex[row]))
            cell->SetMark(row == m_selection.Current() ? Current : m_selection.IsSelected(row) ? Selected : None);
    }
}

void BrowserItem::ScrollByWheel(int delta)
{
    // A strip without its bar is not scrolled by the wheel, even where its gaps make it a little longer than the view.
    if (m_filmStripMode && m_scrollBar->isHidden())
        return;
    m_scrollAnimation.stop();
    m_wheel.Scroll(*m_scrollBar, delta);
}

void BrowserItem::EnsureVisible(int index, bool animate)
{
    if (index < 0 || index >= m_layout.Count() || std::exchange(m_skipEnsureVisible, false))
        return;
    m_scrollAnimation.stop();
    // The cell's place in the view, which shows the scene without a transform.
    const int scroll = m_scrollBar->value();
    const QRect cell =
        m_layout.RectOf(index).translated(m_area.topLeft() - (m_filmStripMode ? QPoint(scroll, 0) : QPoint(0, scroll)));
    int target = 0;
    if (m_filmStripMode) {
        const QRect browser = m_scene.BrowserRect();
        if (cell.left() >= browser.left() && cell.right() <= browser.right())
            return;
        // The cell's middle to the middle of the browser.
        target = scroll - ((browser.left() + browser.right()) / 2 - (cell.left() + cell.width() / 2));
    } else {
        const int height = m_scene.view()->viewport()->height();
        if (cell.top() >= 0 && cell.bottom() < height)
            return;
        // The cell's top edge to the middle of the view.
        target = scroll - ((height - 1) / 2 - cell.top());
    }

    m_scrollAnimation.setDuration(animate ? m_scene.AnimationDuration() : 0);
    m_scrollAnimation.setEndValue(qBound(0, target, m_scrollBar->maximum()));
    m_scrollAnimation.start();
}

void BrowserItem::MarkDirty(const MediaItemPtr& item)
{
    if (BrowserImageItem* cell = CellOf(item)) {
        m_loader.Cancel(*cell);
        cell->MarkDirty();
        m_invalidated.insert(cell);
    }
}

void BrowserItem::MarkAllCellsDirty()
{
    // A request under way was made with the old preferences: its picture would pass for a new one.
    for (QGraphicsItem* item : m_itemsByIndex) {
        if (auto* cell = dynamic_cast<BrowserImageItem*>(item)) {
            m_loader.Cancel(*cell);
            cell->MarkDirty();
        }
    }
    m_loader.Restart();
}

void BrowserItem::RefreshInvalidatedCells()
{
    if (CurrentHostKind() == HostKind::PlugIn)
        return;
    ThumbnailLoader::Cells cells;
    for (BrowserImageItem* cell : std::as_const(m_invalidated)) {
        if (CellOf(cell->Item()) == cell)
            cells << cell;
    }
    m_invalidated.clear();
    m_loader.LoadNow();
    m_loader.Refresh(cells);
}

void BrowserItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->fillRect(boundingRect(), m_scene.backgroundBrush());
}

void BrowserItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    const int row = IndexAt(event->scenePos());
    if (event->button() == Qt::LeftButton && row >= 0 && !m_isFolder[row] && m_scene.IsSettled())
        m_selection.Click(row, event->modifiers());
}

void BrowserItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    // Only a cell opens its image; a header is no image.
    const int row = IndexAt(event->scenePos());
    if (event->button() == Qt::LeftButton && row >= 0 && !m_isFolder[row] && m_scene.State() == SceneState::Grid)
        m_scene.ShowPreviewOrGrid(m_list[row]);
}
