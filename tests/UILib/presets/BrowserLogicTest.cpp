/*
 * Checks the logic behind the preset browser without any widget: splitting and matching search
 * words, sizing thumbnails, and stepping through presets with the keys.
 */
#include "UILib/presets/browser/PresetFilter.h"
#include "UILib/presets/browser/PresetNavigation.h"
#include "UILib/presets/browser/ThumbnailLayout.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

TEST(PresetSearch, FindsTheBeginningsOfWords)
{
    EXPECT_EQ(SplitSearchWords(" sun \"old film\".x"), (QStringList{"sun", "old film", "x"}));
    EXPECT_TRUE(SplitSearchWords("\"\" . ").isEmpty());

    // One matching word is enough, here "ray". "array" fails since the word only ends in it, while
    // "array rays" passes through its second word.
    const PresetFilter filter{.searchWords = {"nothing", "ray"}};
    for (const auto& [name, found] :
         {std::pair{"x-ray", true}, {"Ray", true}, {"array", false}, {"array rays", true}}) {
        SettingEntry entry;
        entry.name = name;
        EXPECT_EQ(filter.Passes(entry), found) << name;
    }
}

TEST(ThumbnailLayout, FitsPicturesToTheColumns)
{
    // With two columns in 300 the picture is 130 wide, and 130 * 2000 / 3000 gives 87. Without an
    // image the shape is 4:3; a narrow image is not widened beyond its own 100; a very flat one
    // keeps a height of 1; a view of 40 leaves no picture.
    const struct {
        int viewWidth, columns;
        QSize image, picture;
    } cases[] = {
        {300, 2, {3000, 2000}, {130, 87}},  {300, 3, {3000, 2000}, {83, 55}}, {300, 2, {}, {130, 98}},
        {300, 2, {100, 2000}, {100, 1000}}, {300, 2, {10000, 100}, {130, 1}}, {40, 2, {3000, 2000}, {}},
    };
    for (const auto& [viewWidth, columns, image, picture] : cases) {
        ThumbnailLayout layout{viewWidth, columns, {}, {}};
        layout.FitPictures(image);
        EXPECT_EQ(layout.pictureSize, picture) << image.width() << " in " << columns;
    }
}

TEST(PresetNavigation, WrapsAndSkipsHiddenPresets)
{
    // Each cell holds a category and a column, with -1 for a hidden preset. From index 3 the next
    // cell in column 1 is found by wrapping round to index 1.
    const NavigationCells five{{0, 0}, {0, 1}, {0, 0}, {0, 1}, {0, 0}};
    EXPECT_EQ(StepByRow(five, 1, +1, 1), 3);
    EXPECT_EQ(StepByRow(five, 3, +1, 1), 1);
    EXPECT_EQ(StepByRow(five, 4, -1, 0), 2);

    // A category too short for the column is taken at its last key; a hidden key counts, so that the next category's
    // column is reached when the short one ends in a hidden preset.
    const NavigationCells three{{0, 0}, {0, 1}, {1, 0}, {1, -1}, {2, 0}, {2, 1}};
    EXPECT_EQ(StepByRow(three, 1, +1, 1), 5);
    EXPECT_EQ(StepByRow({{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}}, 1, +1, 1), 2);
    EXPECT_EQ(StepInOrder(three, 2, +1), 4);
    EXPECT_EQ(StepInOrder(three, 5, +1), 0);
    EXPECT_EQ(StepInOrder(three, -1, -1), 5);
    // With nothing but hidden presets there is no place to step to, and the search has to end
    // without a result.
    EXPECT_FALSE(StepInOrder({{0, -1}}, -1, +1));
}
