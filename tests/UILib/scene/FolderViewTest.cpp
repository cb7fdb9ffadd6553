/*
 * Tests the folder tree beside the browser: which folders it offers, how a click fills the
 * browser's list, and what is stored between runs. Photos and preferences are put in place first,
 * then StartWithTree builds the scene and attaches the tree, and Click and Listed act on the one
 * side and read the other. The tree and the list fill with a delay, so results are mostly awaited.
 */
#include "UILib/scene/folders/FolderView.h"

#include "FrameworkLib/product/Preferences.h"
#include "SceneTest.h"
#include "UILib/scene/folders/FolderTreeRollup.h"

#include <QFileIconProvider>
#include <QToolButton>

class FolderViewTest : public SceneTest {
protected:
    void StartWithTree()
    {
        // The scene has to exist before the tree is attached to it. Folders and preferences that a
        // test wants found at startup must be written before this call.
        Start();
        rollUp = new FolderTreeRollup(ProgramLibraryServices());
        tree = rollUp->Tree();
        scene->SetFolderTree(tree);
        scene->SetLeftDockWidget(rollUp);
    }

    // Matches the whole text at any depth and gives null if there is none, so a check for null
    // shows that a folder is not in the tree.
    QTreeWidgetItem* Find(const QString& text) const { return tree->findItems(text, Qt::MatchRecursive).value(0); }

    void Click(const QString& text)
    {
        ASSERT_SOON(Find(text));
        // Brings the item into view first; the rectangle of an item outside the viewport would
        // send the click astray.
        tree->scrollToItem(Find(text));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(Find(text)).center());
    }

    /// The browser's rows; a folder's header in brackets.
    QString Listed() const
    {
        QStringList names;
        // A folder trip with two photos reads "[trip],a.jpg,b.jpg", so one comparison covers
        // headers, images and their order.
        for (const MediaItemPtr& item : scene->Browser().List())
            names << (item->IsCollection() ? '[' + QDir(item->Path()).dirName() + ']' : item->DisplayName());
        return names.join(',');
    }

    // Both stay null until StartWithTree has run; Find and Click must not be used before.
    FolderTreeRollup* rollUp = nullptr;
    FolderView* tree = nullptr;
};

TEST_F(FolderViewTest, TheFirstRunBrowsesTheStandardFoldersThatExist)
{
    WritePhoto("Pictures/trip/a.jpg");
    WritePhoto("Pictures/trip/b.jpg");
    StartWithTree();
    // Documents does not exist in this home folder and is left out; where a test creates it, it is
    // listed too.
    EXPECT_EQ(Pref::LibraryFolders.Get(), QStringList{HomePath("Pictures")});
    Click("trip");
    ASSERT_SOON(Listed() == "[trip],a.jpg,b.jpg");
    EXPECT_EQ(OpenPreferences().value("FilterDialog/FolderTreeSelection").toString(), HomePath("Pictures/trip"));
}

TEST_F(FolderViewTest, ADeepSelectionIsRestored)
{
    WritePhoto("Pictures/a/b/c/d/e/photo.jpg");
    // A sibling that differs only in case, so restoring must match the path exactly to end up at
    // photo.jpg.
    WritePhoto("Pictures/a/b/c/d/E/other.jpg");
    OpenPreferences().setValue("FilterDialog/FolderTreeSelection", HomePath("Pictures/a/b/c/d/e"));
    StartWithTree();
    ASSERT_SOON(Listed() == "[e],photo.jpg");
}

TEST_F(FolderViewTest, ImportedFilesAreNotDisplacedByTheRestoredSelection)
{
    WritePhoto("Pictures/old.jpg");
    OpenPreferences().setValue("FilterDialog/FolderTreeSelection", HomePath("Pictures"));
    StartWithTree();
    // The import comes right after the start, while the stored selection may still be waiting for
    // the tree to fill.
    scene->InitializeScene(photos = ImportPhotos(2));
    ASSERT_SOON(Find(HomePath("Pictures")));
    // Gives a late restoration time to do its damage, since the check is that nothing changes.
    QTest::qWait(200);
    EXPECT_EQ(Listed(), "[photos],0.jpg,1.jpg");
    EXPECT_EQ(scene->CurrentImage(), photos[0]);

    scene->ZoomToFit();
    Click(HomePath("Pictures"));
    ASSERT_SOON(Listed() == "[Pictures],old.jpg");
    // A click on a folder leads from the preview back to the grid, and the imported image is no
    // longer current.
    EXPECT_EQ(scene->State(), SceneState::Grid);
    EXPECT_EQ(scene->CurrentImage(), nullptr);
}

TEST_F(FolderViewTest, WhatVanishesFromTheDiskDropsOut)
{
    WritePhoto("Pictures/kept/a.jpg");
    WritePhoto("Pictures/kept/b.jpg");
    WritePhoto("Pictures/gone/c.jpg");
    StartWithTree();
    Click("kept");
    ASSERT_SOON(Listed() == "[kept],a.jpg,b.jpg");

    QFile::remove(HomePath("Pictures/kept/a.jpg"));
    QDir(HomePath("Pictures/gone")).removeRecursively();
    // The tree still shows the folder although it is gone from the disk; the click must give an
    // empty list.
    Click("gone");
    EXPECT_EQ(Listed(), "");
    Click("kept");
    ASSERT_SOON(Listed() == "[kept],b.jpg");

    tree->collapseAll();
    // Expanding again makes the tree read the subfolders anew, and only then does the vanished one
    // drop out.
    tree->expandItem(tree->topLevelItem(0));
    EXPECT_EQ(Find("gone"), nullptr);
}

TEST_F(FolderViewTest, SearchPathsComeAndGoWithoutTouchingFiles)
{
    const QString photo = WritePhoto("Pictures/sub/deeper/a.jpg");
    QDir().mkpath(HomePath("Documents"));
    StartWithTree();
    tree->AddSearchPath(HomePath("Pictures/sub"));
    // Three top entries: Documents, Pictures and the added Pictures/sub. The folder deeper now
    // appears twice, once below Pictures and once below the new path.
    ASSERT_SOON(tree->topLevelItemCount() == 3 && tree->findItems("deeper", Qt::MatchRecursive).size() == 2);

    QToolButton* remove = nullptr;
    for (QToolButton* button : rollUp->findChildren<QToolButton*>()) {
        if (button->toolTip().startsWith("Remove"))
            remove = button;
    }
    // The folder icon of the desktop; a search path is told deletable after a word that nothing is.
    EXPECT_EQ(Find("deeper")->icon(0).pixmap(16).toImage(),
              QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(16).toImage());
    QSignalSpy deletable(tree, &FolderView::EnableDelete);
    Click("deeper");
    EXPECT_FALSE(remove->isEnabled());
    Click(HomePath("Pictures/sub"));
    // One signal for deeper and two for the search path, of which the last one counts.
    ASSERT_EQ(deletable.size(), 3);
    EXPECT_EQ((std::vector{deletable[0][0].toBool(), deletable[1][0].toBool(), deletable[2][0].toBool()}),
              (std::vector{false, false, true}));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(Pref::LibraryFolders.Get(), (QStringList{HomePath("Documents"), HomePath("Pictures")}));
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    // Only the entry below the removed path goes; the one reached through Pictures stays.
    EXPECT_EQ(tree->findItems("deeper", Qt::MatchRecursive).size(), 1);
    EXPECT_TRUE(QFile::exists(photo));
}

TEST_F(FolderViewTest, ALongPathKeepsItsBeginningAndNeedsNoTip)
{
    const QString folder = "Pictures/a folder with a name long enough to be cut short in the tree beside the browser";
    WritePhoto(folder + "/a.jpg");
    StartWithTree();
    tree->AddSearchPath(HomePath(folder));
    ASSERT_SOON(Find(HomePath(folder)));
    // Makes sure that the path really is too wide for the tree, or the test would prove nothing
    // about shortening.
    ASSERT_GT(tree->fontMetrics().horizontalAdvance(HomePath(folder)), tree->viewport()->width());
    EXPECT_EQ(tree->textElideMode(), Qt::ElideRight);
    EXPECT_TRUE(Find(HomePath(folder))->toolTip(0).isEmpty());
}
