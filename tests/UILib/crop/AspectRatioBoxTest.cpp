/*
 * Drives the aspect ratio box through its calls and its custom ratio dialog, then checks the shown
 * entry, the number of entries and the list kept in the preferences.
 */
#include "UILib/crop/AspectRatioBox.h"

#include "FrameworkLib/product/Preferences.h"
#include "support/Gestures.h"
#include "support/Printers.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

void AddRatio(AspectRatioBox& box, const QString& width, const QString& height, Qt::Key close = Qt::Key_Return)
{
    // Set up before "Custom..." is chosen, since that choice opens the dialog this types into.
    InNextDialog([=](QWidget& dialog) {
        const auto edits = dialog.findChildren<QLineEdit*>();
        QTest::keyClicks(edits[0], width);
        QTest::keyClicks(edits[1], height);
        QTest::keyClick(edits[1], close);
    });
    box.setCurrentText("Custom...");
}

QString StoredRatios()
{
    return OpenPreferences().value("FilterDialog/custom ratios").toStringList().join(',');
}

} // namespace

TEST(AspectRatioBox, KeepsTheSixNewestCustomRatios)
{
    AspectRatioBox box;
    const QSignalSpy chosen(&box, &AspectRatioBox::EntryChosen);
    EXPECT_EQ(box.count(), 9);
    AddRatio(box, "16", "9");
    EXPECT_EQ(box.count(), 11);
    EXPECT_EQ(box.RatioFor({}), 16.0 / 9);
    EXPECT_EQ(chosen.size(), 1);

    for (const char* width : {"2", "3", "4", "5", "6", "7", "8", "5"})
        AddRatio(box, width, "1");
    // 16x9 and 2x1 have dropped off as the oldest. Entering 5x1 again selects it without moving or
    // repeating it.
    EXPECT_EQ(StoredRatios(), " 8x1, 7x1, 6x1, 5x1, 4x1, 3x1");
    EXPECT_EQ(box.currentText(), " 5x1");

    box.deleteRatio();
    EXPECT_EQ(box.currentText(), "Free");
    box.deleteRatio();
    // Five ratios remain after 5x1 is deleted, plus the extra entry that came with the first one:
    // 9 + 5 + 1. Deleting at "Free" removed nothing.
    EXPECT_EQ(AspectRatioBox().count(), 15);

    // An image may still name a ratio that has dropped off the list.
    box.setCurrentText("1x1");
    box.ShowEntry(" 16x9", true);
    EXPECT_EQ(box.currentText(), "Free");
}

TEST(AspectRatioBox, ADialogWithoutWholeNumbersGoesBackToTheLastRatio)
{
    AspectRatioBox box;
    box.setCurrentText("5x7");
    // A fraction, an empty height, and valid numbers dismissed with Escape must each leave 5x7
    // selected.
    AddRatio(box, "1.5", "1");
    AddRatio(box, "3", "");
    AddRatio(box, "3", "1", Qt::Key_Escape);
    EXPECT_EQ(box.currentText(), "5x7");
    EXPECT_EQ(StoredRatios(), "");
}
