#include "UILib/scene/browser/BrowserLayout.h"

#include <algorithm>

namespace {

constexpr int kHeaderHeight = 30;
constexpr int kMargin = 3;

} // namespace

int BrowserLayout::ComputeCellSize(int width, int thumbSize)
{
    const int wanted = std::clamp(thumbSize, kSmallestCell, kLargestCell);
    int columns = std::max(width / wanted, 1);
    if (width / columns > kLargestCell) {
        columns = width / kLargestCell;
        if (width - columns * kLargestCell > columns)
            ++columns;
    }
    return std::clamp(width / columns, kSmallestCell, kLargestCell);
}

BrowserLayout BrowserLayout::Grid(const std::vector<bool>& isFolder, int width, int thumbSize)
{
    const int cell = ComputeCellSize(width, thumbSize);
    const int columns = std::max(width / cell, 1);

    BrowserLayout layout;
    layout.m_rects.reserve(isFolder.size());
    int y = 0;
    int column = 0;
    for (const bool folder : isFolder) {
        if (column == columns || (folder && column > 0)) {
            y += cell;
            column = 0;
        }
        if (folder) {
            layout.m_rects.emplace_back(0, y, width, kHeaderHeight);
            y += kHeaderHeight;
        } else {
            layout.m_rects.emplace_back(column++ * cell, y, cell, cell);
        }
    }
    layout.m_length = y + (column > 0 ? cell : 0) + kMargin;
    return layout;
}

BrowserLayout BrowserLayout::Strip(const std::vector<bool>& isFolder, int cellSize, int top)
{
    BrowserLayout layout;
    layout.m_isStrip = true;
    layout.m_rects.reserve(isFolder.size());
    for (const bool folder : isFolder) {
        layout.m_rects.emplace_back(layout.m_length, top, folder ? 0 : cellSize, cellSize);
        if (!folder)
            layout.m_length += cellSize + kMargin;
    }
    return layout;
}

BrowserLayout::Range BrowserLayout::RowsBetween(int from, int to) const
{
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
