/*
 * Drives the scene's image browser, as a grid and as a film strip, and the docks at the window's
 * edges, by sending mouse, key, wheel and drag events to the widgets and then checking geometry,
 * pixels, selection and database. A test typically fills photos first, then calls Start or
 * StartPreview, then acts on the viewport or calls the scene directly. What thumbnails, slides and
 * resizes bring about later is awaited with ASSERT_SOON; a plain EXPECT states what must already
 * hold at that moment. The fixed coordinates rest on a window of 1000 by 700 pixels. A second
 * Start within a test checks what the stored preferences carry over.
 */
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/product/Preferences.h"
#include "SceneTest.h"
#include "UILib/scene/SceneMenu.h"
#include "UILib/scene/docks/AutoHideButton.h"
#include "UILib/scene/docks/DockItem.h"
#include "UILib/scene/docks/ResizeGrip.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "support/FakeHostAdapter.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// Points on the bars at the window's edges.
constexpr QPoint kStripBar{500, 695};
// Both side points must stay inside the narrow strip that remains when a panel is hidden: 20
// pixels on the left, 19 on the right, where 995 lies between 981 and 999.
constexpr QPoint kLeftBar{5, 300};
constexpr QPoint kRightBar{995, 300};

// Picks a context menu entry by its visible text, as a user would. ASSERT_NE needs a void function
// and leaves only this one, so the calling test runs on after a failure here. If no entry has the
// text, nothing is clicked and the caller's own check has to notice.
void Choose(QWidget* viewport, QPoint position, const QString& entry)
{
    QContextMenuEvent request(QContextMenuEvent::Mouse, position, viewport->mapToGlobal(position));
    QApplication::sendEvent(viewport, &request);
    // The menu must be open without blocking when sendEvent returns, since it is looked up as the
    // active popup right afterwards.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        if (action->text() == entry)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }
}

// The panel has no parent until a dock takes it. Only the width matters to the tests: the height
// of 100 gives way to the view's, as the expected geometries of 700 show.
QWidget* MakePanel(int width)
{
    auto* panel = new QWidget;
    panel->resize(width, 100);
    return panel;
}

} // namespace

TEST_F(SceneTest, AHugeListHasCellsOnlyWhereTheViewHasBeen)
{
    const QString path = WritePhoto("small.jpg", {300, 200});
    for (int i = 0; i < 10000; ++i) {
        // All the items share one small file, so a list of 10000 costs a single photo on disk.
        // Each is a separate object and is added to the database by hand, without the importer.
        photos << std::make_shared<ImageMediaItem>(path);
        DBManager::Instance()->AddItem(photos.last());
    }
    Start();
    // Taken before any scrolling, so that the later count measures only the cells added by the
    // jump to the end.
    const qsizetype atTheStart = scene->items().size();
    QScrollBar& bar = scene->Browser().ScrollBar();
    // The grid's bar stands one pixel in from the edge, and pages by a twentieth of the list's length per screen.
    const QRect area = scene->BrowserRect();
    EXPECT_EQ(bar.x(), area.left() + area.width() - 1 - bar.width());
    // The page step is the larger of one view height and a twentieth of the range per screen. With
    // a range of 280000 and a preview height of 700 it would be 280000 * 20 / 700 = 8000 pixels.
    EXPECT_EQ(bar.pageStep(),
              std::max(widget->GetView()->height(), int(bar.maximum() * 20.0 / scene->PreviewRect().height())));
    // Makes sure that the list is long enough for the twentieth to win; otherwise the check above
    // would pass on the view's height alone.
    EXPECT_GT(bar.pageStep(), widget->GetView()->height());
    bar.setValue(bar.maximum());
    // Pages of about 1000 pixels, six lines of six cells here: those near the view and one beside them are filled.
    EXPECT_LT(scene->items().size(), atTheStart + 6 * 36);
    EXPECT_NE(scene->Browser().CellOf(photos.last()), nullptr);
    // The middle of the list was jumped over, not scrolled through, so no cell may have been made
    // for it.
    EXPECT_EQ(scene->Browser().CellOf(photos[5000]), nullptr);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, CellCentre(photos[9990]));
    // The range runs from the first image to the one clicked, both included: indices 0 to 9990
    // make 9991 images, nearly all of them without a cell. Selecting therefore must not depend on
    // cells.
    EXPECT_EQ(scene->GetSelectedItems().size(), 9991);

    const QSignalSpy changes(scene, &MainScene::browserSelectionChanged);
    scene->selectAll();
    EXPECT_EQ(scene->GetSelectedItems().size(), 10000);
    // One signal for the whole change, not one per image; listeners would otherwise be called
    // thousands of times.
    EXPECT_EQ(changes.size(), 1);
    ASSERT_SOON(IsUnedited(CellCentre(photos.last())));

    // Back at the top, the cells made there at the start are shown again, and none goes.
    const qsizetype atTheEnd = scene->items().size();
    bar.setValue(0);
    EXPECT_GE(scene->items().size(), atTheEnd);
    ASSERT_SOON(IsUnedited(CellCentre(photos.first())));

    // So does the film strip's, by its own width at the least.
    scene->ShowPreviewOrGrid(photos.first());
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    const int width = scene->BrowserRect().width();
    // The product is formed in 64 bits, because a range of this length times 20 may come near the
    // limit of an int. Along the strip the width takes the place that the height has in the grid.
    EXPECT_EQ(bar.pageStep(), std::max(int(qint64{bar.maximum()} * 20 / width), width));
    EXPECT_LE(bar.height(), 16);
    EXPECT_GT(bar.pageStep(), width);
}

TEST_F(SceneTest, ARelayoutOfTheGridKeepsTheCellsAboveTheMiddleOfTheViewInPlaceAtTheTopToo)
{
    const QString path = WritePhoto("small.jpg", {300, 200});
    for (int i = 0; i < 200; ++i) {
        photos << std::make_shared<ImageMediaItem>(path);
        DBManager::Instance()->AddItem(photos.last());
    }
    Start();
    // A selected cell in view would be the one kept in place.
    scene->Browser().Selection().clearSelection();
    const QScrollBar& bar = scene->Browser().ScrollBar();
    ASSERT_EQ(bar.value(), 0);
    // A point of the band 30 pixels above the middle of the view.
    const QPointF band(scene->BrowserRect().left() + 5, viewport->height() / 2 - 30 + 3);
    const MediaItemPtr anchor = scene->Browser().ItemAt(band);
    ASSERT_NE(anchor, nullptr);
    // A folder's header would also be found by ItemAt, but the test needs an image's cell, whose
    // size follows the thumbnails.
    ASSERT_FALSE(anchor->IsCollection());
    const double top = scene->Browser().CellOf(anchor)->sceneBoundingRect().top();

    scene->ThumbSizeChanged(250);
    // The lines above the anchor change height with the thumbnails, so its top can stay where it
    // was only if the bar moves away from 0.
    EXPECT_GT(bar.value(), 0);
    EXPECT_EQ(scene->Browser().CellOf(anchor)->sceneBoundingRect().top(), top);
}

TEST_F(SceneTest, TheStripAndTheGridEachStartAtTheirBeginningAndScrollOnlyAsFarAsTheCurrentImageNeeds)
{
    const QString path = WritePhoto("small.jpg", {300, 200});
    for (int i = 0; i < 40; ++i) {
        photos << std::make_shared<ImageMediaItem>(path);
        DBManager::Instance()->AddItem(photos.last());
    }
    Start();
    QScrollBar& bar = scene->Browser().ScrollBar();
    // An image in the grid's third line, seen from further down, and near enough to the strip's start to be seen there.
    const MediaItemPtr image = photos[13];
    bar.setValue(300);
    ASSERT_GT(bar.value(), 0);
    // The cell has to be in view before the switch; otherwise scrolling in the strip could be
    // blamed on the grid's position.
    ASSERT_TRUE(scene->BrowserRect().contains(CellCentre(image)));
    scene->ShowPreviewOrGrid(image);
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    ASSERT_TRUE(scene->BrowserRect().contains(scene->Browser().CellOf(image)->sceneBoundingRect().toRect()));
    // The strip does not take over the grid's 300. It starts at 0 and stays there, since the image
    // is already visible at that position.
    EXPECT_EQ(bar.value(), 0);

    // The same the other way round: the strip is scrolled, and the grid must still open at its own
    // beginning.
    bar.setValue(300);
    ASSERT_GT(bar.value(), 0);
    scene->ShowPreviewOrGrid(nullptr);
    ASSERT_SOON(scene->State() == SceneState::Grid);
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(SceneTest, TheGridsBarShowsOnlyForAGridTallerThanTheViewThoughItsRangeTakesInTheToolBar)
{
    const QString path = WritePhoto("small.jpg", {300, 200});
    for (int i = 0; i < 30; ++i) {
        photos << std::make_shared<ImageMediaItem>(path);
        DBManager::Instance()->AddItem(photos.last());
    }
    Start();
    auto* toolBar = new QWidget;
    auto* layout = new QVBoxLayout(toolBar);
    layout->setContentsMargins(0, 0, 0, 0);
    // With no margins, the fixed spacer gives the tool bar a height of exactly 40 pixels, the
    // number that the sums below rely on.
    layout->addSpacerItem(new QSpacerItem(10, 40, QSizePolicy::Fixed, QSizePolicy::Fixed));
    scene->SetToolBarWidget(toolBar);
    const QScrollBar& bar = scene->Browser().ScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_FALSE(bar.isHidden());

    // As high as the grid: the last line lies behind the tool bar, and only the wheel takes it out.
    const int gridHeight = bar.maximum() + widget->GetView()->height() - 40;
    // The widget's height less the view's is what surrounds the view; adding the grid's height to
    // it makes the view exactly as high as the grid.
    widget->resize(widget->width(), widget->height() - widget->GetView()->height() + gridHeight);
    ASSERT_SOON(widget->GetView()->height() == gridHeight);
    EXPECT_EQ(bar.maximum(), 40);
    EXPECT_TRUE(bar.isHidden());
    // One pixel less and the grid itself no longer fits, which is the point where the bar has to
    // appear.
    widget->resize(widget->width(), widget->height() - 1);
    ASSERT_SOON(widget->GetView()->height() == gridHeight - 1);
    EXPECT_FALSE(bar.isHidden());
}

TEST_F(SceneTest, TheGreysTellTheSelectionAndTheArrowsMoveIt)
{
    photos = ImportPhotos(8);
    Start();
    // Down moves from the first image to the one below it, index 6 in lines of six. Shift and
    // Right then extend the selection to 7 instead of moving it.
    QTest::keyClick(widget->GetView(), Qt::Key_Down);
    QTest::keyClick(widget->GetView(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(scene->GetSelectedItems(), (MediaList{photos[6], photos[7]}));
    // Three states are told apart by grey: selected (192), selected and reached last by the keys
    // (128), and not selected (47). The sample is taken 76 pixels above the cell's centre, clear
    // of the thumbnail.
    for (const auto& [index, grey] : {std::pair{6, 192}, {7, 128}, {0, 47}})
        EXPECT_EQ(ColorAt(CellCentre(photos[index]) - QPoint(0, 76)).red(), grey);
}

TEST_F(SceneTest, UnreadableFilesShowThePlaceholderAndAreLeftAlone)
{
    // Two ways to be unreadable: b.jpg never was an image, while c.jpg is a good file at import
    // and is removed afterwards. a.jpg stays intact and is the current image throughout.
    photos = Importer(ProgramLibrary())
                 .ImportFiles({WritePhoto("a.jpg"), WriteFile(HomePath("b.jpg"), "?"), WritePhoto("c.jpg")})
                 .added;
    // The size is asked for while the file still exists, so that this image fails only after its
    // size could be read.
    photos[2]->GetPixelSize();
    QFile::remove(photos[2]->Path());
    Start();
    for (const MediaItemPtr& bad : {photos[1], photos[2]}) {
        ASSERT_SOON(!scene->Browser().CellOf(bad)->IsDirty());
        EXPECT_EQ(scene->Browser().CellOf(bad)->Thumbnail().size(), QSize(64, 64));
        // A double click would open a readable image in the preview; for these the scene must stay
        // in the grid and keep its current image.
        DoubleClick(viewport, CellCentre(bad));
        EXPECT_EQ(scene->State(), SceneState::Grid);
        EXPECT_EQ(scene->CurrentImage(), photos[0]);
    }
    QTest::qWait(300);
    ASSERT_SOON(!MediaCache::Instance()->IsBusy());
    // The wait is expected to time out: if the cache became busy again within 300 ms, the
    // unreadable files would be being tried over and over.
    EXPECT_FALSE(QTest::qWaitFor([] { return MediaCache::Instance()->IsBusy(); }, 300));
}

TEST_F(SceneTest, AThumbnailThatCannotBeRenderedShowsTheCorruptMark)
{
    photos = ImportPhotos(2);
    // Only this image has an edit, so only its thumbnail needs the render pipeline, whose factory
    // throws below. The unedited one is the counter-check and must not show the mark.
    photos[1]->SetValue(Key::Exposure, 1.0);
    SetRenderPipelineFactory([](int) -> std::shared_ptr<RenderPipeline> { throw RenderException(); });
    Start();
    for (const MediaItemPtr& photo : photos)
        ASSERT_SOON(!scene->Browser().CellOf(photo)->IsDirty());

    const QImage mark = LoadHiDpiPixmap(":/corrupted.png").toImage();
    EXPECT_EQ(scene->Browser().CellOf(photos[1])->Thumbnail().toImage(), mark);
    EXPECT_NE(scene->Browser().CellOf(photos[0])->Thumbnail().toImage(), mark);
    // A failed rendering says nothing about the file, so the image must not be classed with the
    // unreadable ones.
    EXPECT_FALSE(photos[1]->IsUnreadable());
}

TEST_F(SceneTest, APasteMergesIntoEverySelectedImage)
{
    photos = ImportPhotos(3);
    // A value that only the target has. It has to survive the paste, which shows that the settings
    // are merged and not replaced as a whole.
    photos[1]->SetValue(Key::RandomSeed, 77);
    Start();
    Brighten();
    scene->copySetting();
    scene->selectAll();
    scene->pasteSetting();
    ASSERT_SOON(IsBrightened(CellCentre(photos[1])) && IsBrightened(CellCentre(photos[2])));
    EXPECT_EQ(photos[1]->GetIntValue(Key::RandomSeed), 77);
    EXPECT_TRUE(session.pasteEnabled);
    EXPECT_EQ(session.undoSteps, 1);
}

TEST_F(SceneTest, TheWindowsEchoOfAnImagesSetReachesNoOtherImage)
{
    photos = ImportPhotos(2);
    photos[1]->SetValue(Key::Exposure, 1.0);
    Start();
    // Plays the window's part: parameters sent out by the browser come straight back into the
    // scene, as if the user had changed them.
    QObject::connect(scene, &MainScene::newParametersFromBrowser, scene, &MainScene::onNewParameters);
    scene->selectAll();
    scene->nextImage();
    EXPECT_EQ(scene->CurrentImage(), photos[1]);
    // With both images selected, the echo of the second image's exposure could be taken for an
    // edit of the whole selection and be written to the first. It must not be.
    EXPECT_FALSE(photos[0]->GetRenderParams().Contains(Key::Exposure));
}

TEST_F(SceneTest, RemovingImagesShowsTheNextAndKeepsTheFiles)
{
    StartPreview(3);
    // The answer is set up before the call, because removeSelected asks its question in a dialog
    // and goes on only once that is answered.
    InNextDialog([](QWidget& question) { static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click(); });
    scene->removeSelected();
    EXPECT_EQ(scene->Preview()->Item(), photos[1]);
    EXPECT_EQ(DBManager::Instance()->GetItems(ItemType::Image), photos.mid(1));
    EXPECT_TRUE(QFile::exists(photos[0]->Path()));
}

TEST_F(SceneTest, RemovingThreeImagesDeselectsEachAndLeavesNothingCurrentAtTheLast)
{
    StartPreview(5);
    BrowserSelection& selection = scene->Browser().Selection();
    // The first image is selected from the start; the two Ctrl clicks add to it, so indices 0 to 2
    // are removed. The spy is created only afterwards and does not count these clicks.
    for (const int i : {1, 2})
        selection.Click(scene->Browser().IndexOf(photos[i]), Qt::ControlModifier);
    const QSignalSpy selectionChanges(scene, &MainScene::browserSelectionChanged);
    std::vector<MediaItemPtr> currents;
    QObject::connect(scene, &MainScene::currentImageChanged,
                     [&](const MediaItemPtr& item, const QPixmap&) { currents.push_back(item); });
    InNextDialog([](QWidget& question) { static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click(); });
    scene->removeSelected();
    // The current image goes to null once and then straight to the first survivor. None of the
    // images about to be removed may become current in between.
    EXPECT_EQ(currents, (std::vector<MediaItemPtr>{nullptr, photos[3]}));
    EXPECT_EQ(selectionChanges.size(), 4 + 1); // And one as the next is selected
    EXPECT_EQ(DBManager::Instance()->GetItems(ItemType::Image), photos.mid(3));
}

TEST_F(SceneTest, RemovingAFoldersLastImageShowsTheFirstOfTheNextFolder)
{
    photos = Importer(ProgramLibrary()).ImportFiles({WritePhoto("a/1.jpg"), WritePhoto("b/2.jpg")}).added;
    Start();
    // Four rows for two images, because each folder adds a header row. The next image therefore is
    // not in the next row: the search has to pass over the header of b.
    ASSERT_EQ(scene->Browser().List().size(), 4);
    scene->ZoomToFit();
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    InNextDialog([](QWidget& question) { static_cast<QMessageBox&>(question).button(QMessageBox::Yes)->click(); });
    scene->removeSelected();
    ASSERT_NE(scene->Preview(), nullptr);
    EXPECT_EQ(scene->Preview()->Item(), photos[1]);
}

TEST_F(SceneTest, TheContextMenuExportsTheSelectionAndKeepsTheBackground)
{
    photos = ImportPhotos(3);
    Start();
    MediaList exported;
    QObject::connect(scene, &MainScene::ExportRequested, [&](const MediaList& items) { exported = items; });
    scene->selectAll();
    // The right click lands on an image that is already selected, and so must leave the whole
    // selection in place for the export.
    Choose(viewport, CellCentre(photos[1]), "Export");
    EXPECT_EQ(exported, photos);

    Choose(viewport, {500, 600}, "White Background");
    // The view is started afresh before the colour is read, so the choice has to come from what
    // was stored.
    Start();
    EXPECT_EQ(ColorAt({500, 600}), Qt::white);
}

/// Notes the local addresses that are handed to the desktop to open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // Qt keeps URL handlers per scheme for the whole process and calls the slot by its name, so
    // Open must stay invokable under that name. The destructor takes the handler out again, or Qt
    // would be left with a dead receiver.
    OpenedUrls() { QDesktopServices::setUrlHandler("file", this, "Open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler("file"); }

    Q_INVOKABLE void Open(const QUrl& url) { urls << url; }

    QList<QUrl> urls;
};

TEST_F(SceneTest, TheFileManagerIsAskedForAFileOnlyAndAnImageWithoutOneDoesNothing)
{
    // No file manager on a bus: the folder opens at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(HomePath("no bus")));
    photos = ImportPhotos(1);
    Start();
    const OpenedUrls opened;
    // The image an image editor hands over has a name of its own, but no file.
    for (const QString& path : {QString(kHostImagePath), QString(), photos[0]->Path()}) {
        const auto item = std::make_shared<ImageMediaItem>(path);
        // The menu is built directly instead of by a right click, which allows items that are in
        // no list.
        SceneMenu menu(*scene, item, {item});
        const QList<QAction*> actions = menu.actions();
        const auto reveal = std::ranges::find(actions, QString("Show In File Manager"), &QAction::text);
        ASSERT_NE(reveal, actions.end());
        // The entry stays enabled even for images without a file; triggering it then simply has no
        // effect.
        EXPECT_TRUE((*reveal)->isEnabled()) << path.toStdString();
        (*reveal)->trigger();
    }
    // Three triggers, but one address: that of the folder holding the only real file, not of the
    // file itself.
    EXPECT_EQ(opened.urls, QList{QUrl::fromLocalFile(QFileInfo(photos[0]->Path()).absolutePath())});
}

TEST_F(SceneTest, OnlyTheStandaloneRunTakesDrops)
{
    Start();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/a.jpg")});
    for (const HostKind kind : {HostKind::ExternalEditor, HostKind::Standalone}) {
        // Stands in for the host during one turn of the loop only, so the standalone turn begins
        // after the editor's host is gone.
        const FakeHostAdapter host(kind);
        // The enter event comes before the drop, in the order a real drag has. Both point to the
        // same data, which outlives them.
        QDragEnterEvent enter({50, 50}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QDropEvent drop({50, 50}, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &enter);
        QApplication::sendEvent(viewport, &drop);
    }
    EXPECT_EQ(session.droppedUrls, data.urls());
}

TEST_F(SceneTest, TheWidgetReachesTheSceneThroughItsView)
{
    Start();
    EXPECT_EQ(widget->GetScene(), widget->GetView()->scene());
    widget->GetView()->setScene(nullptr);
    EXPECT_EQ(widget->GetScene(), nullptr);
    // The scene is put back before the test ends, so that whatever runs afterwards finds the view
    // as Start left it.
    widget->GetView()->setScene(scene);
}

TEST_F(SceneTest, TheFilmStripKeepsItsHeightAndHidesWhenUnpinned)
{
    StartPreview();
    const int bottom = scene->PreviewRect().bottom();
    // The drag starts on the grip just below the preview and goes up by 40 pixels, so the strip
    // grows by 40 and the preview's bottom rises by as much.
    Drag(viewport, {500, bottom + 3}, {500, bottom - 37});
    EXPECT_EQ(scene->PreviewRect().bottom(), bottom - 40);
    QTest::mouseClick(widget->childAt(kStripBar), Qt::LeftButton);

    Start();
    scene->ZoomToFit();
    // Unpinned, the strip leaves only its bar of 18 pixels, and the preview gets the other 682.
    EXPECT_EQ(scene->PreviewRect().height(), 700 - 18);
    // Stored undocked, it still starts with the arrows of a docked strip.
    const auto* dock = widget->findChild<AutoHideButton*>();
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->icon().pixmap(16).toImage(), ArrowIcon(Qt::DownArrow).pixmap(16).toImage());
    auto* bar = widget->childAt(kStripBar);
    QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
    QTest::qWait(50);
    // A second, small move within the bar, after the pointer has rested there, is what the strip
    // is given to slide out for. Its height must be the dragged one, not the default.
    QCursor::setPos(QCursor::pos() + QPoint(5, 0));
    ASSERT_SOON(scene->PreviewRect().bottom() == bottom - 40);
    QCursor::setPos(viewport->mapToGlobal(Middle()));
    ASSERT_SOON(scene->PreviewRect().height() == 700 - 18);
}

TEST_F(SceneTest, AnUnpinnedStripShownWhenTheGridOpensIsLeftAloneThereAndShownOnReturn)
{
    StartPreview();
    const int shown = scene->PreviewRect().bottom();
    QTest::mouseClick(widget->childAt(kStripBar), Qt::LeftButton);
    ASSERT_SOON(scene->PreviewRect().height() == 700 - 18);
    auto* bar = widget->childAt(kStripBar);
    QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
    QTest::qWait(50);
    QCursor::setPos(QCursor::pos() + QPoint(5, 0));
    ASSERT_SOON(scene->PreviewRect().bottom() == shown);

    // The pointer leaves for the grid: there the watch ends at once, and the strip does not slide away behind it.
    QCursor::setPos(viewport->mapToGlobal(Middle()));
    scene->ShowPreviewOrGrid(nullptr);
    ASSERT_SOON(!scene->Browser().Strip().IsWatchingPointer());
    // A fixed wait is needed because the test looks for something that must not happen, and there
    // is no state to wait for.
    QTest::qWait(200); // Time for a slide that the end of the watch would have started; nothing waits on it.
    const int width = scene->BrowserRect().width();
    // More than the bar's 18 pixels means that the strip is still out, although the grid hides it
    // from sight.
    EXPECT_GT(scene->Browser().FilmStripExtent(width), 18);
    scene->ShowPreviewOrGrid(photos.first());
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    EXPECT_EQ(scene->PreviewRect().bottom(), shown);
}

TEST_F(SceneTest, AViewTooLowForTheLimitsKeepsTheStoredStripHeight)
{
    // Lower than the default, which is a share of the screen.
    OpenPreferences().setValue("FilterDialog/FilmStripHeight", 12);
    photos = ImportPhotos(2);
    Start();
    const auto extent = [&] { return scene->Browser().FilmStripExtent(scene->BrowserRect().width()); };
    const int grip = 7;
    const int button = 18;
    // The stored 12 would give 12 + 7 + 18 = 37 pixels in all. The view is high enough here, so
    // the lower limit applies and the strip is larger.
    EXPECT_GT(extent(), 12 + grip + button); // Held up to the default where the view is high enough.
    widget->resize(1000, 99);
    ASSERT_SOON(widget->GetView()->height() == 99);
    // In a view of 99 pixels the limits cannot be kept, and the stored height counts unchanged:
    // exactly 37.
    EXPECT_EQ(extent(), 12 + grip + button);
}

TEST_F(SceneTest, AStripLongerThanTheViewOnlyByItsGapsHasNoScrollBarAndTheWheelLeavesItAlone)
{
    StartPreview(10);
    // What remains of the strip's extent after the grip (7) and the bar (18) is the side of a
    // cell.
    const int cell = scene->Browser().FilmStripExtent(scene->BrowserRect().width()) - 7 - 18;
    // The cells fit with a pixel to spare; the gaps between them do not.
    widget->resize(widget->width() - scene->BrowserRect().width() + cell * 10 + 1, 700);
    ASSERT_SOON(scene->BrowserRect().width() == cell * 10 + 1);
    const QScrollBar& bar = scene->Browser().ScrollBar();
    EXPECT_TRUE(bar.isHidden());
    // Aimed at the middle of the cells, above the bar, where a strip that could scroll would
    // follow the wheel.
    TurnWheel(viewport, -120, {scene->BrowserRect().center().x(), scene->BrowserRect().bottom() - 18 - cell / 2});
    EXPECT_EQ(bar.value(), 0);
}

TEST_F(SceneTest, DocksReserveTheirPanelsRoom)
{
    Start();
    QWidget* left = MakePanel(300);
    QWidget* right = MakePanel(280);
    scene->SetLeftDockWidget(left);
    scene->SetRightDockWidget(right);
    // On the left 20 pixels of bar, 300 of panel and 7 of grip make 327. The right side takes 306
    // for its panel of 280, which leaves 367 for the browser.
    EXPECT_EQ(scene->BrowserRect(), QRect(327, 0, 1000 - 327 - 306, 700));
    EXPECT_EQ(left->geometry(), QRect(20, 0, 300, 700));
    EXPECT_EQ(right->geometry(), QRect(700, 0, 280, 700));

    // 323 lies on the left grip, which covers 320 to 326. Moving it by 40 widens the panel from
    // 300 to 340.
    Drag(viewport, {323, 300}, {363, 300});
    EXPECT_EQ(left->width(), 340);
    QTest::mouseClick(widget->childAt(kRightBar), Qt::LeftButton);
    ASSERT_SOON(scene->BrowserRect().right() == 1000 - 19 - 1);

    Start();
    scene->SetRightDockWidget(MakePanel(280));
    // The new panel comes up hidden, since the unpinning before the restart was stored.
    EXPECT_EQ(scene->BrowserRect().right(), 1000 - 19 - 1);
}

TEST_F(SceneTest, ASlidingPanelIsPlacedByTheFractionShownTakenToThePixelOnce)
{
    Start();
    QWidget* left = MakePanel(300);
    QWidget* right = MakePanel(280);
    scene->SetLeftDockWidget(left);
    scene->SetRightDockWidget(right);
    // The two docks have the same type and are told apart by position: the left one starts at x 0.
    std::map<bool, DockItem*> docks; // By whether it is the left one.
    for (QGraphicsItem* item : scene->items()) {
        if (auto* dock = dynamic_cast<DockItem*>(item))
            docks[dock->x() == 0] = dock;
    }
    ASSERT_EQ(docks.size(), 2U);
    const auto gripOf = [](const DockItem& dock) {
        for (QGraphicsItem* child : dock.childItems()) {
            if (dynamic_cast<ResizeGrip*>(child))
                return child->x();
        }
        return -1.0;
    };
    struct Case {
        float shown;
        int leftX, leftGrip, leftWidth, rightX, rightWidth;
    };
    // Part-way, the panels' edges truncate towards zero, off the strip on the left too.
    for (const Case& c : {Case{0, -287, 13, 20, 987, 19}, Case{0.01F, -283, 17, 23, 984, 21},
                          Case{0.5F, -133, 167, 173, 843, 162}, Case{1, 20, 320, 327, 700, 306}}) {
        docks[true]->setDocking(c.shown);
        docks[false]->setDocking(c.shown);
        // At 0.01 the panel has moved 3.07 of its 307 pixels, from -287 to -283.93, which
        // truncates to -283. The grip follows the truncated value, -283 + 300 = 17; adding 3.07 to
        // its own start at 13 would give 16.
        EXPECT_EQ(left->x(), c.leftX) << c.shown;
        EXPECT_EQ(gripOf(*docks[true]), c.leftGrip) << c.shown;
        EXPECT_EQ(docks[true]->boundingRect().width(), c.leftWidth) << c.shown;
        EXPECT_EQ(right->x(), c.rightX) << c.shown;
        // The right side travels 287 pixels. At 0.5 its width is 19 + 143.5 = 162.5, taken to 162,
        // and the panel stands at 987 - 143.5 = 843.5, taken to 843.
        EXPECT_EQ(docks[false]->boundingRect().width(), c.rightWidth) << c.shown;
        EXPECT_FLOAT_EQ(docks[true]->property("docking").toFloat(), c.shown);
    }
    EXPECT_TRUE(docks[true]->IsDocked() && docks[false]->IsDocked());
}

TEST_F(SceneTest, APinnedPanelStaysPinnedUntilItHasSlidAwayAndAClickMeanwhileStartsTheSlideOver)
{
    Start();
    scene->SetAnimationDuration(0);
    scene->SetLeftDockWidget(MakePanel(300));
    ASSERT_EQ(scene->BrowserRect().left(), 327);
    QWidget* bar = widget->childAt(kLeftBar);
    const auto* dock = [&] {
        for (QGraphicsItem* item : scene->items()) {
            if (auto* found = dynamic_cast<DockItem*>(item); found && found->x() == 0)
                return found;
        }
        // The cast gives both returns the same type; a bare nullptr would keep the lambda's return
        // type from being deduced.
        return static_cast<DockItem*>(nullptr);
    }();
    ASSERT_NE(dock, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton);
    ASSERT_SOON(scene->BrowserRect().left() < 300);
    // Part-way through the slide the dock still counts as pinned; the state and the stored
    // preference change only when it has arrived at the bar's 20 pixels.
    EXPECT_TRUE(dock->IsDocked());
    QTest::mouseClick(bar, Qt::LeftButton);
    EXPECT_EQ(scene->BrowserRect().left(), 327); // From the start again
    EXPECT_TRUE(dock->IsDocked());
    ASSERT_SOON(scene->BrowserRect().left() == 20);
    EXPECT_FALSE(dock->IsDocked());
    EXPECT_FALSE(OpenPreferences().value("FilterDialog/left_docked").toBool());
}

TEST_F(SceneTest, AClickPinsAPanelThatIsSlidingAway)
{
    // Starts with the panel hidden, so that it comes out because of the pointer and not because it
    // is pinned.
    OpenPreferences().setValue("FilterDialog/left_docked", false);
    Start();
    scene->SetLeftDockWidget(MakePanel(300));
    QWidget* bar = widget->childAt(kLeftBar);
    QCursor::setPos(bar->mapToGlobal(bar->rect().center()));
    ASSERT_SOON(scene->BrowserRect().left() == 327);
    QCursor::setPos(viewport->mapToGlobal(Middle()));
    ASSERT_SOON(scene->BrowserRect().left() < 327);

    QTest::mouseClick(bar, Qt::LeftButton);
    // Leaves time for the slide that was under way to run to its end, if the click had failed to
    // stop it.
    QTest::qWait(300);
    EXPECT_EQ(scene->BrowserRect().left(), 327);
}

TEST(ResizeGrip, DrawsFourDotsAsLargeAsItIsThickLessTwoCentredAlongItOutlinedInThePaintersPen)
{
    // A 7-pixel grip: dots of 5, 7 apart, the first at trunc(length / 2 - 12.5), filled dark grey and outlined in the
    // pen the painter comes with; between them black.
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        ResizeGrip grip(orientation, nullptr);
        grip.SetLength(101);
        QImage drawn(grip.boundingRect().size().toSize(), QImage::Format_RGB32);
        // White shows up whatever the grip leaves unpainted, because the gaps are expected to be
        // black.
        drawn.fill(Qt::white);
        QPainter painter(&drawn);
        painter.setPen(QColor(255, 0, 0));
        grip.paint(&painter, nullptr, nullptr);
        painter.end();
        // Reads by position along and across the grip, so the same expectations serve both
        // orientations.
        const auto at = [&](int along, int across) {
            return orientation == Qt::Horizontal ? drawn.pixelColor(along, across) : drawn.pixelColor(across, along);
        };
        std::vector<int> dotsAt;
        for (int along = 0; along < 101; ++along) {
            // A dot is noted at its first pixel with enough green; the next may be noted only more
            // than 5 further on. After 38 the pixels up to 43 are skipped, and 45 is the next hit.
            if (at(along, 3).green() > 50 && (dotsAt.empty() || along > dotsAt.back() + 5))
                dotsAt.push_back(along);
        }
        EXPECT_EQ(dotsAt, (std::vector{38, 45, 52, 59})) << orientation;
        EXPECT_EQ(at(40, 3), QColor(Qt::darkGray)) << orientation;
        // The four ends of the first dot, which spans 38 to 42 along and 1 to 5 across. Red must
        // outweigh green there, which the grey filling would not give.
        for (const auto& [along, across] : {std::pair{38, 3}, {40, 1}, {42, 3}, {40, 5}}) {
            const QColor outline = at(along, across);
            EXPECT_GT(outline.red(), outline.green() + 50) << orientation << " " << along << "," << across;
        }
        // 44 lies in the gap between the first dot and the second at 45.
        EXPECT_EQ(at(44, 3).green(), 0) << orientation;
        EXPECT_EQ(at(40, 0).green(), 0) << orientation;
    }
}

TEST_F(SceneTest, CellsShareALineInTheScenesBackground)
{
    photos = ImportPhotos(3);
    Start();
    // A colour found nowhere else in the cells, so that the line can be recognised by it.
    scene->setBackgroundBrush(QColor(10, 200, 30));
    const QRect first = scene->Browser().CellOf(photos[0])->sceneBoundingRect().toRect();
    const QRect second = scene->Browser().CellOf(photos[1])->sceneBoundingRect().toRect();
    ASSERT_EQ(second.left(), first.right() + 1);
    const int middle = first.center().y();
    // Each cell leaves its left column and top row to the background and paints up to its right
    // edge. Neighbours are thus parted by one pixel, not by two.
    EXPECT_EQ(ColorAt({first.left(), middle}), QColor(10, 200, 30));
    EXPECT_EQ(ColorAt({first.center().x(), first.top()}), QColor(10, 200, 30));
    EXPECT_NE(ColorAt({first.right(), middle}), QColor(10, 200, 30));
    EXPECT_EQ(ColorAt({second.left(), middle}), QColor(10, 200, 30));
}

#include "BrowserTest.moc"
#include "support/ProgramServices.h"
