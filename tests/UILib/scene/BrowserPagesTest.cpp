#include "FrameworkLib/library/ImageMediaItem.h"
#include "SceneTest.h"
#include "UILib/scene/browser/BrowserItemData.h"
#include "UILib/scene/browser/FolderItem.h"
#include "UILib/scene/browser/ThumbnailLoader.h"

#include <QGraphicsTextItem>
#include <QScreen>

namespace {

/// A list of `count` images of one small file; only their cells matter.
MediaList ManyImages(int count)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(qRgb(96, 64, 32));
    const QString path = WriteImage("small.jpg", image);
    MediaList images;
    for (int i = 0; i < count; ++i) {
        images << std::make_shared<ImageMediaItem>(path);
        DBManager::Instance()->AddItem(images.last());
    }
    return images;
}

} // namespace

TEST_F(SceneTest, PagesAreFilledNearTheViewAndTheirCellsStayAndComeBack)
{
    photos = ManyImages(400);
    Start();
    BrowserItem& browser = scene->Browser();
    QScrollBar& bar = browser.ScrollBar();
    // Without the folder's header, so that the lines begin at the top.
    browser.SetList(photos);
    scene->UpdateLayout();
    const BrowserImageItem* first = browser.CellOf(photos[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(browser.CellOf(photos.last()), nullptr);
    EXPECT_EQ(first->data(BrowserItemData::kListIndex).toInt(), 0);
    EXPECT_NE(first->data(BrowserItemData::kFolder).value<void*>(), nullptr);
    ASSERT_SOON(!first->IsDirty());
    EXPECT_FALSE(first->data(BrowserItemData::kPreliminary).toBool());

    // Lines of cells of edge c from the top; a page takes lines until one lies more than 1000 pixels below its first.
    const int edge = static_cast<int>(first->boundingRect().width());
    int columns = 0;
    while (browser.CellOf(photos[columns]) && browser.CellOf(photos[columns])->pos().y() == 0)
        ++columns;
    const int linesPerPage = 1000 / edge + 1;
    const auto firstOfPage = [&](int page) { return photos[page * linesPerPage * columns]; };
    const int pageTop = linesPerPage * edge;
    const int view = bar.pageStep();

    // A relayout forgets what was near. A page is near when its top or the 1000th pixel below it lies within a view's
    // length of the view; the page after the last near one is filled too, and the page before the first near one
    // when that is page 2 or later.
    const auto relayoutAt = [&](int scroll) {
        browser.Selection().clearSelection();
        bar.setValue(scroll);
        browser.SetList(photos);
        scene->UpdateLayout();
        ASSERT_EQ(bar.value(), scroll);
    };
    relayoutAt(1000 + view + 1);
    EXPECT_EQ(browser.CellOf(photos[0]), nullptr);
    for (const int page : {1, 2, 3})
        EXPECT_NE(browser.CellOf(firstOfPage(page)), nullptr) << page;
    EXPECT_EQ(browser.CellOf(firstOfPage(4)), nullptr);
    // The cell of the first image is still there, parked and hidden, and is shown again when its page comes near.
    EXPECT_TRUE(scene->items().contains(const_cast<BrowserImageItem*>(first)));
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->pos(), QPointF(-10000, -10000));

    relayoutAt(pageTop + 1000 + view + 1);
    EXPECT_NE(browser.CellOf(firstOfPage(1)), nullptr);
    EXPECT_EQ(browser.CellOf(photos[0]), nullptr);

    bar.setValue(0);
    EXPECT_EQ(browser.CellOf(photos[0]), first);
    EXPECT_TRUE(first->isVisible());
}

TEST_F(SceneTest, CellsOfAListNoLongerShownGiveBackTheirPicturesUntilItComesBack)
{
    photos = ImportPhotos(2);
    Start();
    BrowserImageItem* cell = scene->Browser().CellOf(photos[0]);
    ASSERT_SOON(!cell->IsDirty());
    const MediaList shown = scene->Browser().List();

    const MediaList other = ManyImages(3);
    scene->Browser().SetList(other);
    scene->UpdateLayout();
    EXPECT_TRUE(cell->Thumbnail().isNull());
    EXPECT_TRUE(scene->items().contains(cell));

    scene->Browser().SetList(shown);
    scene->UpdateLayout();
    EXPECT_EQ(scene->Browser().CellOf(photos[0]), cell);
    ASSERT_SOON(!cell->IsDirty());
    EXPECT_FALSE(cell->Thumbnail().isNull());
}

TEST_F(SceneTest, AFoldersHeaderHoldsItsPathInLightGreyAndItsCellsPointToIt)
{
    photos = ImportPhotos(3);
    Start();
    const MediaList& listed = scene->Browser().List();
    ASSERT_EQ(listed.size(), 4);
    ASSERT_TRUE(listed[0]->IsCollection());
    FolderItem* header = nullptr;
    for (QGraphicsItem* item : scene->items()) {
        if (auto* folder = dynamic_cast<FolderItem*>(item); folder && folder->Folder() == listed[0])
            header = folder;
    }
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->data(BrowserItemData::kListIndex).toInt(), 0);
    EXPECT_EQ(header->scenePos().y(), 0);
    const auto* text = dynamic_cast<QGraphicsTextItem*>(header->childItems().value(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), HomePath("photos"));
    EXPECT_EQ(text->defaultTextColor(), QColor(Qt::lightGray));
    for (const MediaItemPtr& photo : photos) {
        EXPECT_EQ(scene->Browser().CellOf(photo)->data(BrowserItemData::kFolder).value<void*>(), header);
        EXPECT_EQ(scene->Browser().CellOf(photo)->sceneBoundingRect().top(), 30);
    }
}

TEST_F(SceneTest, AnArrowIntoALineOutOfViewBringsItsTopToTheMiddle)
{
    photos = ManyImages(120);
    Start();
    QScrollBar& bar = scene->Browser().ScrollBar();
    while (bar.value() == 0 && scene->CurrentImage() != photos.last())
        QTest::keyClick(widget->GetView(), Qt::Key_Down);
    const QRectF cell = scene->Browser().CellOf(scene->CurrentImage())->sceneBoundingRect();
    EXPECT_EQ(cell.top(), (viewport->height() - 1) / 2);

    // The first request to scroll after a span selection is dropped, and only that one.
    bar.setValue(0);
    int below = 0; // The first cell whose line is not wholly in view
    while (scene->Browser().CellOf(photos[below])->sceneBoundingRect().bottom() < viewport->height())
        ++below;
    const int above = below - 6;
    ASSERT_EQ(scene->Browser().CellOf(photos[above])->x(), scene->Browser().CellOf(photos[below])->x());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(photos[above - 1]));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, CellCentre(photos[above]));
    QTest::keyClick(widget->GetView(), Qt::Key_Down);
    EXPECT_EQ(scene->GetSelectedItems(), MediaList{photos[below]});
    EXPECT_EQ(bar.value(), 0);
    QTest::keyClick(widget->GetView(), Qt::Key_Down);
    ASSERT_SOON(bar.value() > 0);
}

TEST_F(SceneTest, TheFilmStripGrowsWithTheDragUpToHalfTheView)
{
    StartPreview();
    const int bottom = scene->PreviewRect().bottom();
    const int leastHeight = static_cast<int>(QGuiApplication::primaryScreen()->size().height() * 0.06);
    Drag(viewport, {500, bottom + 3}, {500, bottom + 3 - 600});
    EXPECT_EQ(scene->PreviewRect().bottom(), bottom - (700 / 2 - leastHeight));
}

TEST_F(SceneTest, AMovePastAPanelsLimitDoesNotResizeIt)
{
    Start();
    QWidget* left = new QWidget;
    left->resize(300, 100);
    left->setMinimumWidth(270);
    left->setMaximumWidth(330);
    scene->SetLeftDockWidget(left);
    // Each drag moves twice: half way, then all the way.
    const struct {
        int distance, width;
    } drags[] = {{40, 320}, {-40, 280}, {-40, 280}};
    for (const auto& [distance, width] : drags) {
        const int edge = left->geometry().right() + 4;
        Drag(viewport, {edge, 300}, {edge + distance, 300});
        EXPECT_EQ(left->width(), width) << distance;
    }
}

/// Keeps the tags of the results that come back.
class TagKeepingLoader : public ThumbnailLoader {
public:
    using ThumbnailLoader::ThumbnailLoader;

    void OnRequestDone(const std::shared_ptr<OVImageBuffer>& image, const QVariant& tag) override
    {
        tags << tag;
        ThumbnailLoader::OnRequestDone(image, tag);
    }

    QVariantList tags;
};

TEST_F(SceneTest, AThumbnailMadeForAnotherSizeIsNotShown)
{
    photos = ImportPhotos(1);
    QGraphicsScene cells;
    auto* cell = new BrowserImageItem(photos[0], nullptr);
    cells.addItem(cell);
    cell->SetCellSize(100);
    TagKeepingLoader loader({.visibleCells = [&] { return ThumbnailLoader::Cells{cell}; },
                             .neighbourCells = [] { return ThumbnailLoader::Cells(); },
                             .preparation = [](MediaItem&) { return MediaCacheJob{}; }},
                            *MediaCache::Instance());
    QList<QSize> shown;
    QObject::connect(&loader, &ThumbnailLoader::thumbnailShown, [&] { shown << cell->Thumbnail().size(); });

    loader.LoadNow();
    // The result comes on the event loop, after the cell has grown.
    cell->SetCellSize(200);
    ASSERT_SOON(!shown.isEmpty());
    ASSERT_GE(loader.tags.size(), 2);
    EXPECT_EQ(loader.tags[0].toList().value(0).value<void*>(), cell);
    const int side = cell->ThumbArea().width();
    EXPECT_EQ(std::max(shown[0].width(), shown[0].height()), side);
    EXPECT_FALSE(cell->IsDirty());
}

TEST_F(SceneTest, AThumbnailStandsInTheMiddleOfItsCellToTheHalfPixel)
{
    const auto item = std::make_shared<ImageMediaItem>(HomePath("wide.jpg"));
    item->SetFilePixelSize({2530, 1680});
    QGraphicsScene cells;
    auto* cell = new BrowserImageItem(item, nullptr);
    cells.addItem(cell);
    cell->SetCellSize(265);
    QPixmap thumbnail(253, 168);
    thumbnail.fill(Qt::red);
    cell->SetThumbnail(thumbnail, false);

    // 253 x 168 in 265 x 265: from (6, 48.5) to (259, 216.5).
    const struct {
        QPointF point, expected;
    } cases[] = {
        {{132.5, 48.6}, {126.5 / 253, 0.1 / 168}},
        {{132.5, 48.4}, {}},
        {{6.5, 216.4}, {0.5 / 253, 167.9 / 168}},
        {{132.5, 216.6}, {}},
    };
    for (const auto& [point, expected] : cases) {
        const QPointF mapped = cell->MapSceneToThumbnail(point);
        EXPECT_NEAR(mapped.x(), expected.x(), 1e-9) << point.x() << ' ' << point.y();
        EXPECT_NEAR(mapped.y(), expected.y(), 1e-9) << point.x() << ' ' << point.y();
    }
}

TEST_F(SceneTest, APasteAsksAgainForEveryPastedCellWhereverItIs)
{
    photos = ManyImages(200);
    Start();
    BrowserItem& browser = scene->Browser();
    ASSERT_SOON(!browser.CellOf(photos[0])->IsDirty());
    scene->Browser().Selection().makeSelected(browser.IndexOf(photos[0]));
    Brighten();
    scene->copySetting();
    scene->selectAll();
    // A cell made at the end of the list, then left screens below the view.
    QScrollBar& bar = browser.ScrollBar();
    bar.setValue(bar.maximum());
    ASSERT_SOON(browser.CellOf(photos.last()) && !browser.CellOf(photos.last())->IsDirty());
    const BrowserImageItem* far = browser.CellOf(photos.last());
    bar.setValue(0);
    ASSERT_EQ(browser.CellOf(photos.last()), far);
    ASSERT_LT(3 * viewport->height(), far->scenePos().y());
    scene->pasteSetting();
    EXPECT_TRUE(far->IsDirty());
    ASSERT_SOON(!far->IsDirty());
    EXPECT_EQ(bar.value(), 0);
}
