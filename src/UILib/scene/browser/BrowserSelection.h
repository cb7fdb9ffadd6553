#pragma once

#include <QObject>

#include <functional>
#include <vector>

/// Which rows of the browser's list are selected, and what clicks and arrow keys do to that.
///
/// One selected row is the current one, the image being worked on; among several it is called the master. Rows that
/// are not usable (folders, files that cannot be read) never enter the selection. "No row" is -1.
class BrowserSelection : public QObject {
    Q_OBJECT

public:
    enum class Direction { Back = -1, Forward = 1 };

    /// What the selection needs to know of a row.
    struct Rows {
        std::function<bool(int)> isUsable;
        std::function<int(int)> column; ///< Any number that the rows of one grid column share.
    };

    explicit BrowserSelection(Rows rows) : m_rows(std::move(rows)) {}

    /// The list now has `count` rows. `newIndexOf` tells where an old row went; those that are gone drop out.
    void Remap(int count, const std::function<int(int)>& newIndexOf);

    /// In the order in which they were selected.
    const std::vector<int>& Selected() const { return m_order; }
    bool IsSelected(int row) const { return m_marks[row]; }
    int Current() const { return m_current; }
    int FirstSelected() const;
    int LastSelected() const;

    void makeSelected(int row);
    /// Selects the top row when it is an image that can be shown; with no rows, tells `currentChanged`.
    void selectFirstImage();
    /// Selects the first image that can be shown, wherever it is; nothing when there is none.
    void SelectFirstUsableImage();
    void selectAll();
    void deselectAllButMaster();
    void clearSelection();
    /// Deselects every row, one at a time as a removal takes them: each tells `selectionChanged`, the last also
    /// `currentChanged`; the master stays the current row until then.
    void DeselectEach();
    /// Tells `selectionChanged` once more, as a removal ends.
    void TellSelectionChanged() { emit selectionChanged(); }

    /// Plain: selects the row alone, or makes a selected one the master. Control toggles it; Shift selects the span
    /// from the master.
    void Click(int row, Qt::KeyboardModifiers modifiers);

    /// Left and Right. Among several selected rows the master goes round; with `extend` the span grows or shrinks.
    void Step(Direction direction, bool extend);

    /// Up and Down in the grid.
    void StepLine(Direction direction, bool extend);

signals:
    /// A row is about to become the only one selected, in place of the current one.
    void aboutToReplaceCurrent();
    /// Comes for each row that enters the selection, before the signals below.
    void rowSelected(int row);
    void currentChanged();
    void selectionChanged();
    /// An arrow key has made this row the only one selected.
    void steppedTo(int row);
    /// A span from the current row has been selected; the next scroll into view is not wanted.
    void spanSelected();

private:
    int Count() const { return static_cast<int>(m_marks.size()); }
    int LeadingEdge(Direction direction) const;
    int TrailingEdge(Direction direction) const;
    int Find(int from, Direction direction, const std::function<bool(int)>& matches) const;
    int LastUsable(Direction direction) const;

    void Add(int row);
    void RemoveIf(const std::function<bool(int)>& matches);
    void SelectSpan(int target);
    void StepTo(int target, bool extend);
    void MoveMaster(int row);
    void Announce(int previousCurrent);

    Rows m_rows;
    std::vector<bool> m_marks;
    std::vector<int> m_order;
    int m_current = -1;
};
