/*
 * Keeps the selected rows both as a flag per row and as a list in order of selection, and the two
 * must change together. The current row is one of them, or -1 when there are none; `DeselectEach`
 * alone lets it outlast its flag for a while. Clicks and arrow keys mostly end in `Add` and
 * `RemoveIf`, after which `Announce` tells the outcome. Row numbers index the flags unchecked, so
 * `Remap` has to set their count before rows are used.
 */
#include "UILib/scene/browser/BrowserSelection.h"

#include <algorithm>

void BrowserSelection::Remap(int count, const std::function<int(int)>& newIndexOf)
{
    const std::vector<int> before = std::exchange(m_order, {});
    m_marks.assign(count, false);
    for (const int oldRow : before) {
        if (const int row = newIndexOf(oldRow); row >= 0) {
            m_marks[row] = true;
            m_order.push_back(row);
        }
    }
    // A current row that is gone passes its role to the earliest selected row that is left. One
    // that has merely moved to another index sends no `currentChanged`.
    const int keptCurrent = m_current < 0 ? -1 : newIndexOf(m_current);
    m_current = keptCurrent < 0 && !m_order.empty() ? m_order.front() : keptCurrent;

    if (!before.empty() && keptCurrent < 0)
        emit currentChanged();
    if (m_order.size() != before.size())
        emit selectionChanged();
}

int BrowserSelection::FirstSelected() const
{
    return m_order.empty() ? -1 : std::ranges::min(m_order);
}

int BrowserSelection::LastSelected() const
{
    return m_order.empty() ? -1 : std::ranges::max(m_order);
}

int BrowserSelection::LeadingEdge(Direction direction) const
{
    return direction == Direction::Forward ? LastSelected() : FirstSelected();
}

int BrowserSelection::TrailingEdge(Direction direction) const
{
    return direction == Direction::Forward ? FirstSelected() : LastSelected();
}

/// The nearest usable row beyond `from` that matches.
int BrowserSelection::Find(int from, Direction direction, const std::function<bool(int)>& matches) const
{
    for (int row = from + int(direction); row >= 0 && row < Count(); row += int(direction)) {
        if (matches(row) && m_rows.isUsable(row))
            return row;
    }
    return -1;
}

// Searches inward from just outside the list: Forward gives the last usable row, Back the first,
// and -1 means that no row is usable.
int BrowserSelection::LastUsable(Direction direction) const
{
    const auto any = [](int) { return true; };
    return direction == Direction::Forward ? Find(Count(), Direction::Back, any) : Find(-1, Direction::Forward, any);
}

// Rows already selected or not usable are skipped without a signal. The first row to enter an
// empty selection becomes the current one, which `makeSelected` relies on.
void BrowserSelection::Add(int row)
{
    if (m_marks[row] || !m_rows.isUsable(row))
        return;
    m_marks[row] = true;
    m_order.push_back(row);
    if (m_current < 0)
        m_current = row;
    emit rowSelected(row);
}

// Sends no signal, so callers announce the change themselves. The current row is replaced after
// the sweep, which lets `matches` compare against it; if it was removed, the earliest selected row
// left takes over.
void BrowserSelection::RemoveIf(const std::function<bool(int)>& matches)
{
    std::erase_if(m_order, [&](int row) {
        m_marks[row] = !matches(row);
        return !m_marks[row];
    });
    if (m_current >= 0 && !m_marks[m_current])
        m_current = m_order.empty() ? -1 : m_order.front();
}

void BrowserSelection::Announce(int previousCurrent)
{
    if (m_current != previousCurrent)
        emit currentChanged();
    emit selectionChanged();
}

void BrowserSelection::makeSelected(int row)
{
    // These checks come before anything is removed, so a refused row leaves the selection as it
    // was. Asking for the current row also changes nothing, even when others are selected with it.
    if (row < 0 || row == m_current || !m_rows.isUsable(row))
        return;
    const int previous = m_current;
    if (previous >= 0)
        emit aboutToReplaceCurrent();
    RemoveIf([](int) { return true; });
    Add(row);
    Announce(previous);
}

void BrowserSelection::selectFirstImage()
{
    // A folder row, or an image that cannot be shown, at the top selects nothing.
    if (Count() == 0)
        emit currentChanged();
    else
        makeSelected(0);
}

void BrowserSelection::SelectFirstUsableImage()
{
    makeSelected(LastUsable(Direction::Back));
}

void BrowserSelection::selectAll()
{
    const int previous = m_current;
    for (int row = 0; row < Count(); ++row)
        Add(row);
    Announce(previous);
}

void BrowserSelection::deselectAllButMaster()
{
    if (m_order.size() < 2)
        return;
    RemoveIf([this](int row) { return row != m_current; });
    Announce(m_current);
}

void BrowserSelection::clearSelection()
{
    RemoveIf([](int) { return true; });
    emit currentChanged();
    emit selectionChanged();
}

void BrowserSelection::DeselectEach()
{
    // For two selected rows the signals are `selectionChanged`, `currentChanged`,
    // `selectionChanged`.
    while (!m_order.empty()) {
        m_marks[m_order.front()] = false;
        m_order.erase(m_order.begin());
        if (m_order.empty()) {
            m_current = -1;
            emit currentChanged();
        }
        emit selectionChanged();
    }
}

// Needs a current row, which stays the master. With 6, 4 and 9 selected, master 6 and target 4,
// row 9 drops out and 5 is added, which leaves the order 6, 4, 5.
void BrowserSelection::SelectSpan(int target)
{
    emit spanSelected();
    // The anchor comes first, then the target, then the rest of the span in its order: the earliest selected is the
    // anchor, which a removal of the master makes the next.
    const int anchor = m_current;
    std::vector<int> kept;
    for (const int row : {anchor, target}) {
        if (m_marks[row] && std::ranges::find(kept, row) == kept.end())
            kept.push_back(row);
    }
    for (const int row : std::exchange(m_order, kept))
        m_marks[row] = false;
    for (const int row : kept)
        m_marks[row] = true;
    const auto [low, high] = std::minmax(anchor, target);
    for (int row = low; row <= high; ++row)
        Add(row);
    Announce(anchor);
}

void BrowserSelection::MoveMaster(int row)
{
    if (std::exchange(m_current, row) != row)
        emit currentChanged();
}

// Modifiers are compared exactly, so Control and Shift together do nothing, nor does Shift without
// a current row.
void BrowserSelection::Click(int row, Qt::KeyboardModifiers modifiers)
{
    const int previous = m_current;
    if (modifiers == Qt::NoModifier) {
        if (m_marks[row])
            MoveMaster(row);
        else
            makeSelected(row);
    } else if (modifiers == Qt::ControlModifier) {
        if (m_marks[row])
            RemoveIf([row](int other) { return other == row; });
        else
            Add(row);
        Announce(previous);
    } else if (modifiers == Qt::ShiftModifier && m_current >= 0) {
        SelectSpan(row);
    }
}

void BrowserSelection::StepTo(int target, bool extend)
{
    if (target < 0)
        return;
    if (extend && m_current >= 0) {
        SelectSpan(target);
    } else {
        makeSelected(target);
        emit steppedTo(target);
    }
}

// With `extend`, rows behind the master come off before the span grows. For 3 to 6 selected and
// master 6, Forward removes 3; with master 3 it adds 7 instead.
void BrowserSelection::Step(Direction direction, bool extend)
{
    const int trailing = TrailingEdge(direction);
    if (m_order.empty()) {
        StepTo(LastUsable(direction), extend);
    } else if (extend && trailing != m_current) {
        RemoveIf([trailing](int row) { return row == trailing; });
        Announce(m_current);
    } else if (!extend && m_order.size() > 1) {
        // Past the last selected row the master wraps round: with 2, 5 and 9 selected and master
        // 9, Forward goes to 2.
        const int next = Find(m_current, direction, [this](int row) { return IsSelected(row); });
        MoveMaster(next >= 0 ? next : trailing);
    } else {
        StepTo(Find(LeadingEdge(direction), direction, [](int) { return true; }), extend);
    }
}

// Lines are found by searching for the next usable row with the same column number, so a line too
// short to have that column is passed over.
void BrowserSelection::StepLine(Direction direction, bool extend)
{
    const auto inColumnOf = [this](int row) {
        return [this, column = m_rows.column(row)](int other) { return m_rows.column(other) == column; };
    };
    const int trailing = TrailingEdge(direction);
    if (m_order.empty()) {
        StepTo(LastUsable(direction), extend);
    } else if (extend && trailing != m_current) {
        // One line comes off the span, or what is left of it before the master.
        const int lineEnd = Find(trailing, direction, inColumnOf(trailing));
        const auto isBefore = [direction](int row, int limit) { return (limit - row) * int(direction) > 0; };
        // In four columns without folders, with 2 to 9 selected and master 9, Forward finds row 6
        // below row 2 and removes 2 to 5. The next press removes 6 to 8 and stops short of the
        // master.
        RemoveIf([&](int row) { return isBefore(row, m_current) && (lineEnd < 0 || isBefore(row, lineEnd)); });
        Announce(m_current);
    } else {
        // The step starts from the outermost selected row, not from the master; without `extend`
        // several selected rows give way to the one reached.
        const int leading = LeadingEdge(direction);
        StepTo(Find(leading, direction, inColumnOf(leading)), extend);
    }
}
