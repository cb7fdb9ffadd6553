#include "UILib/scene/browser/BrowserItem.h"

#include "FrameworkLib/cache/MediaCacheJob.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/docks/ResizeGrip.h"
#include "UILib/scene/preview/PreviewGeometry.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>

namespace {

/// Rows get their items this many screens before they come into view, and keep them a little longer.
constexpr int kScreensCreated = 1;
constexpr int kScreensKept = 2;
constexpr int kScrollStep = 40;
constexpr QPoint kHeaderInset{6, 8};

} // namespace

BrowserItem::BrowserItem(MainScene& scene)
    : m_scene(scene), m_content(new QGraphicsRectItem(this)), m_scrollBar(new QScrollBar(Qt::Vertical, scene.view())),
      m_scrollAnimation(m_scrollBar, "value"), m_filmStrip(*this, *scene.view()),
      m_selection({.isUsable = [this](int row) { return !m_isFolder[row] && !m_list.at(row)->IsUnreadable(); },
                   .column = [this](int row) { return row < m_layout.Count() ? m_layout.RectOf(row).x() : 0; }}),
      m_loader({.visibleCells = [this] { return CellsInView(0); },
                .neighbourCells = [this] { return CellsInView(kScreensCreated); },
                .preparation = [this](MediaItem& item) { return PreviewPreparation(item); }})
{
    m_content->setFlag(ItemHasNoContents);
    m_scrollBar->setSingleStep(kScrollStep);
    m_scrollBar->hide();

    connect(m_scrollBar, &QScrollBar::valueChanged, this, &BrowserItem::OnScrolled);
    connect(m_scrollBar, &QScrollBar::actionTriggered, &m_scrollAnimation, &QAbstractAnimation::stop);
    connect(&m_selection, &BrowserSelection::selectionChanged, this, &BrowserItem::UpdateMarks);
    connect(&m_selection, &BrowserSelection::currentChanged, this, &BrowserItem::UpdateMarks);
    connect(&m_selection, &BrowserSelection::steppedTo, this, [this](int row) { EnsureVisible(row, true); });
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
    m_layout = {};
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
    return dynamic_cast<BrowserImageItem*>(m_rowItems.value(item.get()));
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
    m_scrollAnimation.stop();
    m_scrollBar->setOrientation(on ? Qt::Horizontal : Qt::Vertical);
}

int BrowserItem::StripScrollBarHeight(int width) const
{
    // The bar is as thick either way, and may be upright at present.
    const QSize hint = m_scrollBar->sizeHint();
    const int thickness = m_scrollBar->orientation() == Qt::Horizontal ? hint.height() : hint.width();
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
    const int middle = m_scrollBar->value() + ViewLength() / 2;
    return m_scrollBar->value() > 0 ? AnchorAt(m_layout.RowsBetween(middle, middle + 1).first) : Anchor();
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
        m_scrollBar->setRange(0, std::max(m_layout.Length() - ViewLength(), 0));
        m_scrollBar->setPageStep(ViewLength());
        if (anchor.index >= 0 && anchor.index < m_layout.Count())
            m_scrollBar->setValue(m_layout.StartOf(anchor.index) - anchor.offset);
        OnScrolled();
    }
    PlaceControls();
}

void BrowserItem::PlaceControls()
{
    if (m_filmStripMode) {
        const int height = StripScrollBarHeight(m_area.width());
        const int top = m_area.top() + ResizeGrip::kThickness + m_filmStrip.CellSize();
        m_scrollBar->setGeometry(m_area.left(), top, m_area.width(), height);
        m_scrollBar->setVisible(isVisible() && height > 0);
    } else {
        const int width = m_scrollBar->sizeHint().width();
        m_scrollBar->setGeometry(m_area.right() + 1 - width, m_area.top(), width, m_area.height());
        m_scrollBar->setVisible(isVisible() && m_scrollBar->maximum() > 0);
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
    const QSize image = item.GetPixelSize();
    const double ratio = DevicePixelRatio();
    const double scale = PreviewGeometry::Fit(image, m_scene.PreviewRect(), ratio).scale;
    return {.kind = JobKind::PreloadFitPreview, .size = (image * (scale * ratio)).expandedTo({1, 1})};
}

void BrowserItem::OnScrolled()
{
    const int offset = -m_scrollBar->value();
    m_content->setPos(m_filmStripMode ? QPoint(offset, 0) : QPoint(0, offset));
    SyncItems();
    m_loader.Restart();
}

void BrowserItem::SyncItems()
{
    const BrowserLayout::Range kept = RowsInView(kScreensKept);
    for (auto entry = m_rowItems.begin(); entry != m_rowItems.end();) {
        if (kept.Contains(m_indexOf.value(entry.key(), -1))) {
            ++entry;
            continue;
        }
        if (const auto* cell = dynamic_cast<BrowserImageItem*>(*entry))
            m_loader.Cancel(*cell);
        delete *entry;
        entry = m_rowItems.erase(entry);
    }

    const BrowserLayout::Range created = RowsInView(kScreensCreated);
    for (int row = kept.first; row < kept.end; ++row) {
        const MediaItemPtr& item = m_list.at(row);
        QGraphicsItem* rowItem = m_rowItems.value(item.get());
        if (!rowItem && !created.Contains(row))
            continue;
        if (!rowItem)
            rowItem = m_rowItems[item.get()] = MakeRowItem(item);

        const QRect rect = m_layout.RectOf(row);
        rowItem->setPos(rect.topLeft() + (m_isFolder[row] ? kHeaderInset : QPoint()));
        rowItem->setVisible(!rect.isEmpty());
        if (!m_isFolder[row])
            static_cast<BrowserImageItem*>(rowItem)->SetCellSize(rect.width());
    }
    UpdateMarks();
}

QGraphicsItem* BrowserItem::MakeRowItem(const MediaItemPtr& item)
{
    if (!item->IsCollection())
        return new BrowserImageItem(item, m_content);
    auto* header = new QGraphicsSimpleTextItem(item->Path(), m_content);
    header->setBrush(Qt::lightGray);
    return header;
}

void BrowserItem::UpdateMarks()
{
    using enum BrowserImageItem::Mark;
    for (auto entry = m_rowItems.cbegin(); entry != m_rowItems.cend(); ++entry) {
        const int row = m_indexOf.value(entry.key(), -1);
        if (auto* cell = dynamic_cast<BrowserImageItem*>(*entry); cell && row >= 0)
            cell->SetMark(row == m_selection.Current() ? Current : m_selection.IsSelected(row) ? Selected : None);
    }
}

void BrowserItem::ScrollByWheel(int delta)
{
    m_scrollAnimation.stop();
    m_wheel.Scroll(*m_scrollBar, delta);
}

void BrowserItem::EnsureVisible(int index, bool animate)
{
    if (index < 0 || index >= m_layout.Count())
        return;
    m_scrollAnimation.stop();
    const int start = m_layout.StartOf(index);
    const int end = m_layout.EndOf(index);
    if (start >= m_scrollBar->value() && end <= m_scrollBar->value() + ViewLength())
        return;

    m_scrollAnimation.setDuration(animate ? m_scene.AnimationDuration() : 0);
    m_scrollAnimation.setEndValue(qBound(0, (start + end - ViewLength()) / 2, m_scrollBar->maximum()));
    m_scrollAnimation.start();
}

void BrowserItem::MarkDirty(const MediaItemPtr& item)
{
    if (BrowserImageItem* cell = CellOf(item)) {
        m_loader.Cancel(*cell);
        cell->MarkDirty();
    }
}

void BrowserItem::MarkAllCellsDirty()
{
    for (const BrowserImageItem* cell : CellsInView(kScreensKept))
        MarkDirty(cell->Item());
    m_loader.Restart();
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
    const MediaItemPtr item = ItemAt(event->scenePos());
    if (event->button() == Qt::LeftButton && item && m_scene.State() == SceneState::Grid)
        m_scene.ShowPreviewOrGrid(item);
}
