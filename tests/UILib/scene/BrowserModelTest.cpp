/*
 * Checks the arithmetic that places a browser's cells and the rules by which clicks and arrow keys
 * change its selection, with no window or real images. The layout tests pass in a list of folder
 * flags and compare rectangles, hit tests and page cuts with figures worked out by hand. The
 * selection tests share a fixture of twelve rows and replay sequences of clicks and steps, so each
 * expectation depends on the calls before it. Signal spies count the notifications, which shows
 * when a call must stay silent.
 */
#include "UILib/scene/browser/BrowserLayout.h"
#include "UILib/scene/browser/BrowserSelection.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

#include <set>

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using enum BrowserSelection::Direction;

TEST(BrowserLayoutTest, CellsGrowToFillTheWidth)
{
    // The width is divided by a whole number of columns and the remainder dropped: 1000 / 6 = 166,
    // 801 / 2 = 400. A cell may come out smaller than the size asked for, as 1000 / 3 = 333 does
    // for 400. It never goes below 30 here, even in a view only 10 wide.
    const struct {
        int width, thumbSize, cell;
    } cases[] = {{1000, 150, 166}, {1000, 400, 333}, {801, 400, 400}, {1000, 0, 30}, {200, 300, 200}, {10, 100, 30}};
    for (const auto& [width, thumbSize, cell] : cases)
        EXPECT_EQ(BrowserLayout::ComputeCellSize(width, thumbSize), cell) << width << ' ' << thumbSize;
}

TEST(BrowserLayoutTest, AFolderClosesTheGridLineAndTakesNoRoomInTheStrip)
{
    const std::vector<bool> isFolder{true, false, false, false, true, false};
    // Two columns of 100. Header 0 takes y 0 to 30, images 1 and 2 share the line at 30, image 3
    // stands alone at 130, header 4 follows at 230 and image 5 at 260.
    const auto grid = BrowserLayout::Grid(isFolder, 200, 100);
    EXPECT_EQ(grid.RectOf(3), QRect(0, 130, 100, 100));
    EXPECT_EQ(grid.RectOf(5), QRect(0, 260, 100, 100));
    // The last line ends at 360; the length is 3 more.
    EXPECT_EQ(grid.Length(), 363);
    EXPECT_EQ(grid.IndexAt({150, 129}), 2);
    // Folder 4 closed the line after image 3, so the second column is empty here.
    EXPECT_EQ(grid.IndexAt({150, 130}), -1);
    EXPECT_EQ(grid.RowsBetween(130, 231).first, 3);
    // The end is exclusive: header 4 starts at 230, just inside the range, and is the last row in
    // it.
    EXPECT_EQ(grid.RowsBetween(130, 231).end, 5);

    // Row 5 is the fourth image once folders are left out, so it starts at 3 * (50 + 3) = 159.
    const auto strip = BrowserLayout::Strip(isFolder, 50, 7);
    EXPECT_EQ(strip.RectOf(5), QRect(159, 7, 50, 50));
    EXPECT_EQ(strip.IndexAt({159, 10}), 5);
}

TEST(BrowserLayoutTest, PagesOfAboutAThousandPixelsBeginAtALineOrAFolder)
{
    using Page = BrowserLayout::Page;
    const auto grid = BrowserLayout::Grid(std::vector<bool>(100, false), 1000, 150);
    ASSERT_EQ(grid.Pages().size(), 3U);
    // Lines of six cells of 166: the seventh line, at 1162, is the first beyond 1000 pixels of the page.
    EXPECT_EQ(grid.Pages()[1], (Page{42, QRect(QPoint(0, 1162), QPoint(0, 2162)), 42, -1}));
    EXPECT_EQ(grid.Pages()[2].firstIndex, 84);
    // The last page ends at the number of rows.
    EXPECT_EQ(grid.PageEnd(2), 100);

    // A folder closes its line and may begin a page; its header takes the first 30 pixels.
    std::vector<bool> folders(40, false);
    folders[0] = folders[20] = true;
    const auto headed = BrowserLayout::Grid(folders, 1000, 150);
    EXPECT_EQ(headed.Pages()[0], (Page{0, QRect(QPoint(0, 0), QPoint(0, 0)), 0, 0}));
    EXPECT_EQ(headed.RectOf(1), QRect(0, 30, 166, 166));
    // Images 1 to 19 need four lines of six, the last holding a single image.
    EXPECT_EQ(headed.RectOf(20), QRect(0, 30 + 4 * 166, 1000, 30));
    ASSERT_EQ(headed.Pages().size(), 2U);
    // After the header at 694 come lines at 724, 890 and 1056, the first beyond 1000. It begins
    // with row 33, which has 31 images before it, as rows 0 and 20 are folders, and belongs to
    // folder 20.
    EXPECT_EQ(headed.Pages()[1], (Page{33, QRect(QPoint(0, 1056), QPoint(0, 2056)), 31, 20}));

    // Narrower than a cell: no column, so every image begins a line of its own, the first 30 pixels down.
    const auto narrow = BrowserLayout::Grid(std::vector<bool>(3, false), 20, 100);
    EXPECT_EQ(narrow.Columns(), 0);
    EXPECT_EQ(narrow.RectOf(0), QRect(0, 30, 30, 30));
    EXPECT_EQ(narrow.RectOf(1), QRect(0, 60, 30, 30));

    // The strip's pages are cut along x; each but the last ends where the next begins.
    const auto strip = BrowserLayout::Strip(std::vector<bool>(25, false), 100, 7);
    ASSERT_EQ(strip.Pages().size(), 3U);
    EXPECT_EQ(strip.Pages()[0], (Page{0, QRect(QPoint(0, 7), QPoint(1029, 7)), 0, -1}));
    EXPECT_EQ(strip.Pages()[1], (Page{10, QRect(QPoint(1030, 7), QPoint(2059, 7)), 10, -1}));
    // Cells are 103 apart, so image 20 starts at 2060. The last page's second point stays at (0,
    // 0) and can't be read as its end.
    EXPECT_EQ(strip.Pages()[2], (Page{20, QRect(QPoint(2060, 7), QPoint(0, 0)), 20, -1}));
}

/// Twelve rows in four columns.
class BrowserSelectionTest : public testing::Test {
protected:
    BrowserSelectionTest()
    {
        selection.Remap(12, [](int) { return -1; });
    }

    // Must stay declared before the selection, whose predicate reads it anew at each call; a test
    // can thus change it midway. The spy in turn needs the selection to exist.
    std::set<int> unusable;
    BrowserSelection selection{{[this](int row) { return !unusable.contains(row); }, [](int row) { return row % 4; }}};
    QSignalSpy currentChanges{&selection, &BrowserSelection::currentChanged};
};

TEST_F(BrowserSelectionTest, ShiftSelectsTheUsableRowsFromTheMaster)
{
    unusable = {6};
    selection.Click(3, Qt::NoModifier);
    selection.Click(7, Qt::ShiftModifier);
    EXPECT_THAT(selection.Selected(), ElementsAre(3, 4, 5, 7));
    selection.Click(5, Qt::ShiftModifier);
    // A plain click on an unusable row leaves the selection as it was.
    selection.Click(6, Qt::NoModifier);
    EXPECT_THAT(selection.Selected(), ElementsAre(3, 5, 4));
    // Only the first click changed the master; extending or shrinking a span keeps it at row 3.
    EXPECT_EQ(currentChanges.size(), 1);
}

TEST_F(BrowserSelectionTest, ASpanListsTheAnchorThenTheTargetThenTheRest)
{
    // The order of selection decides which row succeeds a removed master.
    for (const int row : {6, 2, 4})
        selection.Click(row, Qt::ControlModifier);
    // The span runs from master 6, not from the row clicked last, and replaces the other picks:
    // row 2 drops out.
    selection.Click(3, Qt::ShiftModifier);
    EXPECT_THAT(selection.Selected(), ElementsAre(6, 3, 4, 5));
    selection.Click(1, Qt::ShiftModifier);
    EXPECT_THAT(selection.Selected(), ElementsAre(6, 1, 2, 3, 4, 5));

    QSignalSpy spans(&selection, &BrowserSelection::spanSelected);
    selection.Step(Forward, true);
    EXPECT_EQ(spans.size(), 0); // Shrinking is no span
    selection.clearSelection();
    selection.Step(Forward, true);
    EXPECT_EQ(spans.size(), 0);
    selection.Click(9, Qt::ShiftModifier);
    EXPECT_EQ(spans.size(), 1);

    // Only the top row, where an opened file's list takes the first image that can be shown.
    const struct {
        bool topUsable;
        int top, firstUsable;
    } starts[] = {{true, 0, 0}, {false, -1, 1}};
    for (const auto& [topUsable, top, firstUsable] : starts) {
        unusable = topUsable ? std::set<int>{} : std::set<int>{0};
        selection.clearSelection();
        selection.selectFirstImage();
        EXPECT_EQ(selection.Current(), top);
        selection.SelectFirstUsableImage();
        EXPECT_EQ(selection.Current(), firstUsable);
    }
    selection.Remap(0, [](int) { return -1; });
    const int changes = int(currentChanges.size());
    selection.selectFirstImage();
    EXPECT_EQ(currentChanges.size(), changes + 1); // An empty list tells that nothing is current
}

TEST_F(BrowserSelectionTest, TheEarliestSelectedRowSucceedsTheMaster)
{
    for (const int row : {5, 9, 1})
        selection.Click(row, Qt::ControlModifier);
    EXPECT_EQ(selection.Current(), 5);
    // Removing 5 hands over to 9, which was selected before 1 although 1 is higher in the list.
    // Removing 1 then leaves the master alone.
    for (const auto& [removed, current] : {std::pair{5, 9}, {1, 9}, {9, -1}}) {
        selection.Click(removed, Qt::ControlModifier);
        EXPECT_EQ(selection.Current(), current);
    }
    EXPECT_EQ(currentChanges.size(), 3);
}

TEST_F(BrowserSelectionTest, SelectingTheCurrentImageAloneChangesNothing)
{
    for (const int row : {0, 4, 8})
        selection.Click(row, Qt::ControlModifier);
    const QSignalSpy changes(&selection, &BrowserSelection::selectionChanged);
    // The master of several is the current image as much as a single selected one is.
    selection.selectFirstImage();
    // Row 0 is already the master, so the other two stay selected. Row 4 below is selected but not
    // the master, so it ends up alone.
    selection.makeSelected(0);
    EXPECT_THAT(selection.Selected(), ElementsAre(0, 4, 8));
    EXPECT_EQ(changes.size(), 0);
    selection.makeSelected(4);
    EXPECT_THAT(selection.Selected(), ElementsAre(4));
}

TEST_F(BrowserSelectionTest, TheMasterGoesRoundWithinTheSelection)
{
    for (const int row : {2, 8, 5})
        selection.Click(row, Qt::ControlModifier);
    // Steps follow the order of rows, not of selection, and wrap from 8 to 2.
    for (const int expected : {5, 8, 2}) {
        selection.Step(Forward, false);
        EXPECT_EQ(selection.Current(), expected);
    }
    selection.Click(8, Qt::NoModifier);
    // A plain click inside a multiple selection only moves the master. The order stays, so the
    // first entry need not be the master.
    EXPECT_THAT(selection.Selected(), ElementsAre(2, 8, 5));
    selection.deselectAllButMaster();
    EXPECT_THAT(selection.Selected(), ElementsAre(8));
}

TEST_F(BrowserSelectionTest, ArrowsPassOverUnusableRowsAndStopAtTheEnds)
{
    unusable = {6, 11};
    selection.Step(Forward, false);
    selection.Step(Forward, false);
    // With nothing selected, a step forward lands on 10, the last usable row; the next finds only
    // 11, which is unusable, and stays.
    EXPECT_EQ(selection.Current(), 10);
    selection.StepLine(Back, false);
    selection.StepLine(Back, false);
    // One line up from 10 is 6, which is unusable, so the step goes on to 2. No line lies above
    // that, hence just two changes in all.
    EXPECT_EQ(selection.Current(), 2);
    EXPECT_EQ(currentChanges.size(), 2);
}

TEST_F(BrowserSelectionTest, ShiftedArrowsShrinkASpanBeforeTheyGrowIt)
{
    selection.makeSelected(2);
    selection.Click(11, Qt::ShiftModifier);
    selection.StepLine(Back, true);
    EXPECT_EQ(selection.LastSelected(), 7);
    selection.StepLine(Back, true);
    selection.StepLine(Back, true);
    // The moving end goes from 11 to 7 to 3, and the third step stops at the anchor, row 2.
    EXPECT_THAT(selection.Selected(), ElementsAre(2));
    selection.Step(Back, true);
    selection.Step(Back, true);
    selection.Step(Forward, true);
    // Two steps back grow the span to row 0 and one forward takes that row off again. The anchor
    // remains the master throughout.
    EXPECT_THAT(selection.Selected(), UnorderedElementsAre(1, 2));
    EXPECT_EQ(selection.Current(), 2);
}

TEST_F(BrowserSelectionTest, RowsThatLeaveTheListLeaveTheSelection)
{
    selection.makeSelected(0);
    selection.Click(2, Qt::ShiftModifier);
    // The function maps an old row to its new one, and -1 means the row is gone: 0 leaves, while 1
    // and 2 become 0 and 1. Losing the master gives the second change.
    selection.Remap(11, [](int row) { return row - 1; });
    EXPECT_THAT(selection.Selected(), ElementsAre(0, 1));
    EXPECT_EQ(currentChanges.size(), 2);
}
