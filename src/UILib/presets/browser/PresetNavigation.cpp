#include "UILib/presets/browser/PresetNavigation.h"

namespace {

/// A shown cell of the column is the target. A shown cell of another category is the one to take if none comes: the
/// scan stops at it when the next cell, shown or not, lies in another category than its own, or when there is none.
std::optional<int> ScanForRow(const NavigationCells& cells, int start, int step, int column, int ownCategory)
{
    const int count = static_cast<int>(cells.size());
    std::optional<int> candidate;
    for (int i = start; i >= 0 && i < count; i += step) {
        const NavigationCell& cell = cells[i];
        if (cell.column < 0)
            continue;
        if (cell.column == column)
            return i;
        if (cell.category != ownCategory) {
            candidate = i;
            const int next = i + step;
            if (next < 0 || next >= count || cells[next].category != cell.category)
                break;
        }
    }
    return candidate;
}

} // namespace

std::optional<int> StepInOrder(const NavigationCells& cells, int from, int step)
{
    const int count = static_cast<int>(cells.size());
    int index = from < 0 && step < 0 ? 0 : from;
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (cells[index].column >= 0)
            return index;
    }
    return std::nullopt;
}

std::optional<int> StepByRow(const NavigationCells& cells, int from, int step, int column)
{
    const int category = cells[from].category;
    if (const auto found = ScanForRow(cells, from + step, step, column, category))
        return found;
    return ScanForRow(cells, step > 0 ? 0 : static_cast<int>(cells.size()) - 1, step, column, category);
}
