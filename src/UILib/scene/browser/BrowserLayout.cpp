/*
 * Turns a list of folder and image flags into one rectangle per row and a table of pages, as a
 * wrapped grid or a single line. Both builders walk the list once, so a rectangle's place matches
 * its row's. Positions never decrease along the scrolling axis, and the binary search by position
 * depends on that.
 */
#include "UILib/scene/browser/BrowserLayout.h"

#include <algorithm>

namespace {

/// Below the last grid line, and between the cells of the strip.
constexpr int kMargin = 3;

} // namespace

// Growth shares the leftover width among the columns: width 1000 and size 300 give 3 columns with
// 100 over, so the edge becomes 333. The result can also be smaller than asked: width 500 and size
// 300 reach the limit of 400, then split into two columns of 250.
int BrowserLayout::ComputeCellSize(int width, int thumbSize)
{
    int edge = std::clamp(thumbSize, kSmallestCell, kLargestCell);
    for (;;) {
        int columns = std::max(width / edge, 1);
        int rest = width - columns * edge;
        if (edge == kLargestCell && columns < rest) {
            ++columns;
            edge = width / columns;
            rest = width - edge * columns;
        }
        // A width below one cell shrinks the cell to fit; the last clamp still keeps it at 30 or
        // more, so `Grid` can divide by it.
        if (rest < 0 && columns == 1) {
            edge = width;
            rest = 0;
        }
        if (rest <= columns)
            break;
        edge = std::clamp(edge + rest / columns, kSmallestCell, kLargestCell);
    }
    return std::clamp(edge, kSmallestCell, kLargestCell);
}

void BrowserLayout::AddPage(int index, QRect area, int imageOrdinal, int folderIndex)
{
    m_pages.push_back({index, area, imageOrdinal, folderIndex});
}

BrowserLayout BrowserLayout::Grid(const std::vector<bool>& isFolder, int width, int thumbSize)
{
    const int cell = ComputeCellSize(width, thumbSize);
    BrowserLayout layout;
    layout.m_columns = width / cell;
    layout.m_rects.reserve(isFolder.size());

    int y = 0;
    int column = 0;
    int pageStart = 0;
    int images = 0;
    int folder = -1;
    for (int index = 0; index < static_cast<int>(isFolder.size()); ++index) {
        const bool first = layout.m_pages.empty();
        if (isFolder[index]) {
            if (column != 0)
                y += cell;
            if (y - pageStart > kPageLength || first) {
                layout.AddPage(index, QRect(QPoint(0, y), QPoint(0, 0)), 0, index);
                pageStart = y;
            }
            layout.m_rects.emplace_back(0, y, width, kHeaderHeight);
            y += kHeaderHeight;
            column = 0;
            folder = index;
            continue;
        }
        // A full line is closed by the row after it, so a list that ends on a full line gets no
        // empty one below.
        if (column >= layout.m_columns || first) {
            if (column >= layout.m_columns) {
                y += cell;
                column = 0;
            }
            // With cells of 333 and no folders, the line at 999 still belongs to the page that
            // starts at 0; the one at 1332 opens the next.
            if (y - pageStart > kPageLength || first) {
                layout.AddPage(index, QRect(QPoint(0, y), QPoint(0, y + kPageLength)), images, folder);
                pageStart = y;
            }
        }
        layout.m_rects.emplace_back(column * cell, y, cell, cell);
        ++images;
        ++column;
    }
    layout.m_length = y + (column != 0 ? cell : 0) + kMargin;
    return layout;
}

BrowserLayout BrowserLayout::Strip(const std::vector<bool>& isFolder, int cellSize, int top)
{
    BrowserLayout layout;
    layout.m_isStrip = true;
    layout.m_columns = 1;
    layout.m_rects.reserve(isFolder.size());

    int column = 0;
    int pageStart = 0;
    int folder = -1;
    for (int index = 0; index < static_cast<int>(isFolder.size()); ++index) {
        const bool first = layout.m_pages.empty();
        const int x = (cellSize + kMargin) * column;
        if (isFolder[index]) {
            folder = index;
            if (first)
                layout.AddPage(index, QRect(QPoint(x, top), QPoint(0, 0)), 0, index);
            // Without width the rectangle contains no point, so `IndexAt` cannot return a folder
            // here.
            layout.m_rects.emplace_back(x, top, 0, cellSize);
            continue;
        }
        if (x - pageStart > kPageLength || first) {
            if (!first)
                layout.m_pages.back().area.setBottomRight({x - 1, top});
            layout.AddPage(index, QRect(QPoint(x, top), QPoint(0, 0)), column, folder);
            pageStart = x;
        }
        layout.m_rects.emplace_back(x, top, cellSize, cellSize);
        ++column;
    }
    layout.m_length = (cellSize + kMargin) * column;
    return layout;
}

int BrowserLayout::PageEnd(int page) const
{
    return page + 1 < static_cast<int>(m_pages.size()) ? m_pages[page + 1].firstIndex : Count();
}

BrowserLayout::Range BrowserLayout::RowsBetween(int from, int to) const
{
    // The bottom right pixel of a QRect lies inside it, so a row that ends exactly at `from`
    // counts, while one that starts at `to` does not.
    const auto first = std::ranges::partition_point(m_rects, [&](QRect r) { return Along(r.bottomRight()) < from; });
    const auto end = std::partition_point(first, m_rects.end(), [&](QRect r) { return Along(r.topLeft()) < to; });
    return {static_cast<int>(first - m_rects.begin()), static_cast<int>(end - m_rects.begin())};
}

int BrowserLayout::IndexAt(QPoint point) const
{
    const Range line = RowsBetween(Along(point), Along(point) + 1);
    for (int index = line.first; index < line.end; ++index) {
        if (m_rects[index].contains(point))
            return index;
    }
    return -1;
}
