#pragma once

#include <QRect>

#include <vector>

/// Where each row of the browser's list lies, in the browser's own coordinates. It is only numbers, so it is cheap
/// however long the list.
class BrowserLayout {
public:
    static constexpr int kSmallestCell = 30;
    static constexpr int kLargestCell = 400;

    /// Rows from `first` up to but not including `end`.
    struct Range {
        int first = 0;
        int end = 0;
        bool Contains(int index) const { return index >= first && index < end; }
    };

    /// Cells of about `thumbSize` that fill `width`. A folder is a header on a line of its own.
    static BrowserLayout Grid(const std::vector<bool>& isFolder, int width, int thumbSize);

    /// One line of cells, at `top`. A folder takes no room.
    static BrowserLayout Strip(const std::vector<bool>& isFolder, int cellSize, int top);

    /// `thumbSize`, grown until whole cells fill `width`; at the largest size a column is added instead.
    static int ComputeCellSize(int width, int thumbSize);

    int Count() const { return static_cast<int>(m_rects.size()); }
    QRect RectOf(int index) const { return m_rects[index]; }

    /// These measure in the direction of scrolling.
    int Length() const { return m_length; }
    int StartOf(int index) const { return Along(m_rects[index].topLeft()); }
    int EndOf(int index) const { return Along(m_rects[index].bottomRight()) + 1; }
    int Along(QPoint point) const { return m_isStrip ? point.x() : point.y(); }

    /// The rows that reach into the stretch from `from` to `to`.
    Range RowsBetween(int from, int to) const;

    /// -1 for none.
    int IndexAt(QPoint point) const;

    bool operator==(const BrowserLayout&) const = default;

private:
    bool m_isStrip = false;
    int m_length = 0;
    std::vector<QRect> m_rects;
};
