#pragma once

#include <QRect>

#include <vector>

/// Where each row of the browser's list lies, in the browser's own coordinates, and how the list is cut into pages
/// along the scrolling axis. It is only numbers, so it is cheap however long the list; graphics items are made a page
/// at a time.
class BrowserLayout {
public:
    static constexpr int kSmallestCell = 30;
    static constexpr int kLargestCell = 400;
    static constexpr int kHeaderHeight = 30;
    /// About how long a page is, in pixels along the scrolling axis.
    static constexpr int kPageLength = 1000;

    /// Rows from `first` up to but not including `end`.
    struct Range {
        int first = 0;
        int end = 0;
        bool Contains(int index) const { return index >= first && index < end; }
    };

    /// A stretch of rows that starts at a grid line or at a folder.
    struct Page {
        int firstIndex = 0;
        /// Grid: only the top counts, and the bottom is top + `kPageLength` (0 for a page that begins with a folder).
        /// Strip: left, the grip's height as top, and right = the next page's left - 1 (0 for the last page).
        QRect area;
        int firstImageOrdinal = 0; ///< Images before the page; 0 for a page that begins with a folder.
        int folderIndex = -1;      ///< The folder that the page's first rows belong to; -1 for none.

        bool operator==(const Page&) const = default;
    };

    /// Cells of about `thumbSize` that fill `width`. A folder is a header on a line of its own. An area narrower than
    /// the smallest cell has no column: every image then starts a line of its own.
    static BrowserLayout Grid(const std::vector<bool>& isFolder, int width, int thumbSize);

    /// One line of cells, at `top`. A folder takes no room.
    static BrowserLayout Strip(const std::vector<bool>& isFolder, int cellSize, int top);

    /// `thumbSize`, grown until whole cells fill `width` with at most one pixel a column left over; at the largest
    /// size a column is added instead.
    static int ComputeCellSize(int width, int thumbSize);

    int Count() const { return static_cast<int>(m_rects.size()); }
    QRect RectOf(int index) const { return m_rects[index]; }
    int Columns() const { return m_columns; }
    const std::vector<Page>& Pages() const { return m_pages; }
    /// Where the page's rows end in the list.
    int PageEnd(int page) const;

    /// These measure in the direction of scrolling.
    int Length() const { return m_length; }
    int StartOf(int index) const { return Along(m_rects[index].topLeft()); }
    int Along(QPoint point) const { return m_isStrip ? point.x() : point.y(); }
    bool IsStrip() const { return m_isStrip; }

    /// The rows that reach into the stretch from `from` to `to`.
    Range RowsBetween(int from, int to) const;

    /// -1 for none.
    int IndexAt(QPoint point) const;

    bool operator==(const BrowserLayout&) const = default;

private:
    void AddPage(int index, QRect area, int imageOrdinal, int folderIndex);

    bool m_isStrip = false;
    int m_length = 0;
    int m_columns = 0;
    std::vector<QRect> m_rects;
    std::vector<Page> m_pages;
};
