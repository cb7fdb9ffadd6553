#pragma once

// Where the arrow keys lead in the browser.

#include <optional>
#include <vector>

/// One preset, in browser order.
struct NavigationCell {
    int category = 0;
    int column = -1; ///< -1 while the preset is hidden.
};

using NavigationCells = std::vector<NavigationCell>;

/// The next shown cell in the direction `step` (+1 or -1), round the ends. `from` is -1 when nothing is selected.
std::optional<int> StepInOrder(const NavigationCells& cells, int from, int step);

/// The cell of `column` in the next row down (+1) or up (-1), round the ends. Of another category that has no such
/// column, the last shown cell before the category ends is taken; a hidden cell at its end lets the scan go on.
std::optional<int> StepByRow(const NavigationCells& cells, int from, int step, int column);
