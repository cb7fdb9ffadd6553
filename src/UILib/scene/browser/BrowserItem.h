#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/WheelAccumulator.h"
#include "UILib/scene/browser/BrowserLayout.h"
#include "UILib/scene/browser/BrowserSelection.h"
#include "UILib/scene/browser/FilmStrip.h"
#include "UILib/scene/browser/ThumbnailLoader.h"

#include <QGraphicsObject>
#include <QPropertyAnimation>
#include <QSet>

class BrowserImageItem;
class FolderItem;
class MainScene;
class MediaCache;

/// The images of a list, as a grid or as a film strip, each folder's under a header in the grid. The layout and the
/// selection are kept as numbers, and the list is cut into pages of about 1000 pixels: a page gets its graphics items
/// only when it comes near the view or holds the selection, so a list of any length costs little to show. A cell or
/// header, once made, stays a child of the browser and is used again for its row id.
class BrowserItem : public QGraphicsObject {
    Q_OBJECT

public:
    /// The cache outlives the item.
    BrowserItem(MainScene& scene, MediaCache& cache);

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

    /// Null unless the item's page has been filled.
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
    const FilmStrip& Strip() const { return m_filmStrip; }
    void ScrollByWheel(int delta);
    /// Scrolls a row that is not wholly in view: in the grid its top goes to the middle of the view, in the strip its
    /// centre. The first request after a span selection is dropped.
    void EnsureVisible(int index, bool animate);
    /// Lets the next request through, as the browser changes between grid and strip.
    void ClearEnsureVisible() { m_skipEnsureVisible = false; }

    /// Lays out the pages near the view, and those next to them; at a scroll, once they have come near.
    void FillInVisiblePages();
    /// Lays out one page of the present layout, once.
    void FillPage(int page);

    /// The item's thumbnail is out of date; it is asked for again at `RefreshInvalidatedCells`.
    void MarkDirty(const MediaItemPtr& item);
    void MarkAllCellsDirty();
    /// Asks again for every cell marked since the last time, wherever it is, and goes on with the view's.
    void RefreshInvalidatedCells();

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

    int PageStep(int range) const;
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
    void ParkAll();
    FolderItem* HeaderOf(const MediaItemPtr& folder);
    BrowserImageItem* CellUnder(const MediaItemPtr& image, FolderItem* header);
    void ReleasePicture(BrowserImageItem& cell);
    void UpdateMarks();

    MainScene& m_scene;
    MediaList m_list;
    std::vector<bool> m_isFolder;
    int m_imageCount = 0;
    QHash<const MediaItem*, int> m_indexOf;

    bool m_filmStripMode = false;
    bool m_skipEnsureVisible = false;
    int m_thumbSize = BrowserLayout::kLargestCell;
    QRect m_area;
    BrowserLayout m_layout;
    Anchor m_resizeAnchor;

    QGraphicsItem* m_content;                    ///< The parent of the rows' items; it moves to scroll them.
    QHash<uint, FolderItem*> m_folderHeaders;    ///< By the folder's row id.
    QHash<uint, BrowserImageItem*> m_imageCells; ///< By the image's row id.
    FolderItem* m_rootHeader;                    ///< The context of the rows before any folder.
    std::vector<QGraphicsItem*> m_itemsByIndex;  ///< Null until the row's page is filled.
    std::vector<bool> m_pageFilled;
    int m_firstNearPage = -1;
    int m_lastNearPage = -1;
    QScrollBar* m_scrollBar;
    QPropertyAnimation m_scrollAnimation;
    WheelAccumulator m_wheel;
    FilmStrip m_filmStrip;
    BrowserSelection m_selection;
    ThumbnailLoader m_loader;
    QSet<BrowserImageItem*> m_invalidated; ///< Marked dirty and not asked for again yet.
};
