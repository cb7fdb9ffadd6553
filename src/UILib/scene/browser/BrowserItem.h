#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/WheelAccumulator.h"
#include "UILib/scene/browser/BrowserLayout.h"
#include "UILib/scene/browser/BrowserSelection.h"
#include "UILib/scene/browser/FilmStrip.h"
#include "UILib/scene/browser/ThumbnailLoader.h"

#include <QGraphicsObject>
#include <QPropertyAnimation>

class BrowserImageItem;
class MainScene;

/// The images of a list, as a grid or as a film strip. Only the rows near the view have graphics items; the layout and
/// the selection are kept as numbers, so a list of any length costs the same to show.
class BrowserItem : public QGraphicsObject {
    Q_OBJECT

public:
    explicit BrowserItem(MainScene& scene);

    /// Images that are in the new list too stay selected. The scene lays out afterwards.
    void SetList(const MediaList& items);
    const MediaList& List() const { return m_list; }
    /// The listed images, without the folders.
    int ImageCount() const { return m_imageCount; }
    /// -1 for an item that is not listed.
    int IndexOf(const MediaItemPtr& item) const;

    BrowserSelection& Selection() { return m_selection; }
    MediaItemPtr CurrentImage() const { return m_list.value(m_selection.Current()); }
    MediaList GetSelectedItems() const;

    /// Null unless the item's row is near the view.
    BrowserImageItem* CellOf(const MediaItemPtr& item) const;
    /// The image or folder at a point of the scene; null for none.
    MediaItemPtr ItemAt(QPointF scenePoint) const;

    /// The scene lays out after either.
    void SetThumbSize(int size) { m_thumbSize = size; }
    void SetFilmStripMode(bool on);

    /// Takes `area` of the scene: all of it as a grid, its bottom as a film strip.
    void recalculateLayout(const QRect& area);
    /// The height that the film strip takes of an area so wide.
    int FilmStripExtent(int width) const;
    bool IsResizing() const { return m_filmStrip.IsResizing(); }

    /// Shows or hides the browser with its scroll bar and bar.
    void SetShown(bool shown);

    /// Its value is how far the browser is scrolled, in pixels, even while it is hidden.
    QScrollBar& ScrollBar() const { return *m_scrollBar; }
    void ScrollByWheel(int delta);
    /// Scrolls a row that is not wholly in view to the middle.
    void EnsureVisible(int index, bool animate);

    /// The item's thumbnail is out of date; it is asked for again at `RefreshInvalidatedCells`.
    void MarkDirty(const MediaItemPtr& item);
    void MarkAllCellsDirty();
    void RefreshInvalidatedCells() { m_loader.LoadNow(); }

    QRectF boundingRect() const override { return {{}, m_area.size()}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    /// The film strip needs another height.
    void ExtentChanged();
    void CurrentThumbnailChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    /// A row, and how far from the view's edge it is to stay while the layout changes.
    struct Anchor {
        int index = -1;
        int offset = 0;
    };

    int ViewLength() const { return m_filmStripMode ? m_area.width() : m_area.height(); }
    int StripScrollBarHeight(int width) const;
    int IndexAt(QPointF scenePoint) const;
    BrowserLayout::Range RowsInView(int screensAround) const;
    ThumbnailLoader::Cells CellsInView(int screensAround) const;
    MediaCacheJob PreviewPreparation(MediaItem& item) const;
    Anchor AnchorAt(int index) const;
    Anchor GridAnchor() const;
    void PlaceControls();
    void OnScrolled();
    void SyncItems();
    QGraphicsItem* MakeRowItem(const MediaItemPtr& item);
    void UpdateMarks();

    MainScene& m_scene;
    MediaList m_list;
    std::vector<bool> m_isFolder;
    int m_imageCount = 0;
    QHash<const MediaItem*, int> m_indexOf;

    bool m_filmStripMode = false;
    int m_thumbSize = BrowserLayout::kLargestCell;
    QRect m_area;
    BrowserLayout m_layout;
    Anchor m_resizeAnchor;

    QGraphicsItem* m_content; ///< The parent of the rows' items; it moves to scroll them.
    QHash<const MediaItem*, QGraphicsItem*> m_rowItems;
    QScrollBar* m_scrollBar;
    QPropertyAnimation m_scrollAnimation;
    WheelAccumulator m_wheel;
    FilmStrip m_filmStrip;
    BrowserSelection m_selection;
    ThumbnailLoader m_loader;
};
