#include "UILib/presets/browser/PresetNavigation.h"

namespace {

std::optional<int> ScanForRow(const NavigationCells& cells, int start, int step, int column, int ownCategory)
{
    std::optional<int> candidate;
    for (int i = start; i >= 0 && i < std::ssize(cells); i += step) {
        const NavigationCell& cell = cells[i];
        if (candidate && cell.category != cells[*candidate].category)
            break;
        if (cell.column < 0)
            continue;
        if (cell.column == column)
            return i;
        if (cell.category != ownCategory)
            candidate = i;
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
