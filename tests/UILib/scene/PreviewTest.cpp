/*
 * Drives a live scene with clicks, wheel turns and direct calls, then checks its state, the
 * preview's geometry and the colours of pixels grabbed from the viewport. Most tests import
 * photos, start the scene and open the preview, either step by step or through StartPreview, and
 * then act on it. Transitions and renders finish later in the event loop, so a result that takes
 * time is awaited with ASSERT_SOON, while a plain EXPECT straight after a call demands that the
 * effect is immediate. The photos, scene, widget and viewport come from the fixture, and scene and
 * viewport coordinates are used interchangeably.
 */
#include "FrameworkLib/product/UsageCounters.h"
#include "SceneTest.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/ThumbnailWidget.h"
#include "UILib/scene/preview/ActivityIndicator.h"
#include "UILib/scene/preview/PreviewRenders.h"
#include "support/FakeHostAdapter.h"
#include "support/ProgramServices.h"

#include <QPointer>

#include <cmath>

#include <random>

namespace {

// Records the calls made to it, in order, and reports itself as active throughout. The test that
// uses it only constructs it and never hands it to the scene.
struct FakeTool : IActiveTool {
    bool IsActive() const override { return true; }
    void onStart() override { calls << "start"; }
    void sendNewValue() override { calls << "send"; }
    void collapseParentPanel() override { calls << "collapse"; }
    QStringList calls;
};

} // namespace

TEST_F(SceneTest, DoubleClicksOpenAndCloseThePreview)
{
    photos = ImportPhotos(3);
    Start();
    // A duration above zero keeps the transition running long enough for OpeningPreview to be seen
    // right after the double click.
    scene->SetAnimationDuration(60);
    DoubleClick(viewport, CellCentre(photos[1]));
    EXPECT_EQ(scene->State(), SceneState::OpeningPreview);
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    EXPECT_EQ(scene->Preview()->Item(), photos[1]);
    // The height decides the fit of a 1600 x 1200 photo here, with 50 pixels of margin in all. An
    // area 650 high would give 600 / 1200 = 0.5.
    EXPECT_DOUBLE_EQ(scene->Preview()->scale(), (scene->PreviewRect().height() - 50) / 1200.0);

    DoubleClick(viewport, Middle());
    ASSERT_SOON(scene->State() == SceneState::Grid);
    // Opening and closing count as one toggle each, and the first click of a double click must not
    // be counted as a single click.
    EXPECT_EQ(UsageCounters().value("GridPreviewToggled"), 2);
    EXPECT_FALSE(UsageCounters().contains("PreviewSingleClick"));
}

TEST_F(SceneTest, TheFittedPictureReachesEveryEdgeOfThePreviewItem)
{
    // Only red is compared, within 3 levels, so that small deviations from compression and scaling
    // still pass as the photo's colour.
    const auto isPhoto = [](QColor color) { return qAbs(color.red() - qRed(kPhotoColor)) < 4; };
    for (const QSize size : {QSize(4352, 2448), QSize(1600, 1200), QSize(3001, 1999)}) {
        photos = Importer(ProgramLibrary())
                     .ImportFiles({WritePhoto(QString("%1x%2.jpg").arg(size.width()).arg(size.height()), size)})
                     .added;
        Start();
        scene->Browser().Selection().makeSelected(scene->Browser().IndexOf(photos[0]));
        scene->ZoomToFit();
        ASSERT_SOON(scene->State() == SceneState::SinglePreview && IsUnedited(Middle()));
        // With the cache idle no later picture can replace the one on screen while the row is
        // measured.
        ASSERT_SOON(!MediaCache::Instance()->IsBusy());

        // The pixels whose middles the item covers, along its middle row, a middle on its left edge left out.
        const QRectF item = scene->Preview()->sceneBoundingRect();
        const QImage row =
            viewport->grab(QRect(0, static_cast<int>(item.center().y()), viewport->width(), 1)).toImage();
        int first = -1, count = 0;
        for (int x = 0; x < row.width(); ++x) {
            if (isPhoto(row.pixelColor(x, 0))) {
                first = first < 0 ? x : first;
                ++count;
            }
        }
        // Pixel x has its middle at x + 0.5, so this is the last pixel whose middle lies on or
        // before the left edge. For an item from 10.2 to 20.6 it is floor(9.7) = 9: the first
        // covered pixel is 10 and the count is floor(20.1) - 9 = 11, pixels 10 to 20. With a left
        // edge at 10.5 it is 10, and the first covered pixel is 11.
        const int beforeLeft = static_cast<int>(std::floor(item.left() - 0.5));
        EXPECT_EQ(first, beforeLeft + 1) << size.width() << ' ' << item.left() << ' ' << item.right();
        EXPECT_EQ(count, static_cast<int>(std::floor(item.right() - 0.5)) - beforeLeft) << size.width();
    }
}

TEST_F(SceneTest, CallsDuringATransitionWaitOrAreIgnored)
{
    photos = ImportPhotos(2);
    Start();
    scene->SetAnimationDuration(60);
    // A null photo asks for the grid, which is already there, so nothing starts.
    scene->ShowPreviewOrGrid(nullptr);
    EXPECT_EQ(scene->State(), SceneState::Grid);

    // A closing asked for during the opening takes over from it: the preview never settles.
    std::vector<SceneState> states;
    // The list stays free of OpeningPreview and ClosingPreview although the scene passes through
    // both: the signal is expected for the settled state alone.
    QObject::connect(scene, &MainScene::currentStateChanged, [&] { states.push_back(scene->State()); });
    scene->ShowPreviewOrGrid(photos[0]);
    scene->ShowPreviewOrGrid(photos[1]);
    scene->ZoomOneToOne();
    scene->ShowPreviewOrGrid(nullptr);
    EXPECT_EQ(scene->State(), SceneState::ClosingPreview);
    // The second photo was asked for while the first was still opening, and it must not have
    // replaced it.
    EXPECT_EQ(scene->Preview()->Item(), photos[0]);
    ASSERT_SOON(scene->State() == SceneState::Grid);
    EXPECT_EQ(states, std::vector{SceneState::Grid});
    // An opening cut short by its closing makes one toggle in all, where a completed opening and
    // closing make two.
    EXPECT_EQ(UsageCounters().value("GridPreviewToggled"), 1);
}

TEST_F(SceneTest, TheTransitionsFlyBetweenTheThumbnailAndTheCellAndTheCursorReturnsAtTheFirstMove)
{
    photos = ImportPhotos(2);
    Start();
    scene->SetAnimationDuration(400);
    const BrowserImageItem* cell = scene->Browser().CellOf(photos[1]);
    const double imageWidth = 1600;
    // The scale at which the 1600 pixel wide preview exactly covers the thumbnail, from which the
    // flight starts.
    const double thumbnailScale = cell->ThumbnailRect().width() / imageWidth;

    // Opening: the grid fades from 1.01 down, by what the preview has flown of its way out of the thumbnail.
    std::vector<std::pair<double, double>> scalesAndOpacities;
    scene->ShowPreviewOrGrid(photos[1]);
    // The condition doubles as a sampler. Until the preview has settled, each poll stores one pair
    // of scale and opacity, and the comma operator then yields false so that the wait goes on.
    ASSERT_SOON(scene->State() == SceneState::SinglePreview ||
                (scalesAndOpacities.emplace_back(scene->Preview()->scale(), scene->Browser().opacity()), false));
    const double fitScale = scene->Preview()->scale();
    int inBetween = 0;
    for (const auto& [scale, opacity] : scalesAndOpacities) {
        // How much of the way has been flown, from 0 at the thumbnail to 1 at the fitted scale.
        // From 0.1 to 0.5, a scale of 0.3 is a share of 0.5, for which the grid's opacity must be
        // 1.01 - 0.5 = 0.51. The minimum caps the first hundredth at 1.
        const double share = (scale - thumbnailScale) / (fitScale - thumbnailScale);
        if (share > 0 && share < 1) {
            EXPECT_NEAR(opacity, std::min(1.0, 1.01 - share), 1e-6) << share;
            ++inBetween;
        }
    }
    // Without a sample from the middle of the flight, the loop above would pass without having
    // compared anything.
    EXPECT_GT(inBetween, 0);

    // Closing: the preview shrinks onto the whole cell as it fades.
    const QPointF fitAt = scene->Preview()->pos();
    inBetween = 0;
    scene->ShowPreviewOrGrid(nullptr);
    // The cell is looked up afresh because its place in the grid differs from the one it had
    // beside the preview, and the pointer from before need not hold.
    cell = scene->Browser().CellOf(photos[1]); // In the grid again
    const QPointF cellAt = cell->scenePos();
    const double cellScale = cell->boundingRect().width() / imageWidth;
    // The lambda is called on the spot and returns false every time, so only reaching the grid
    // ends the wait. In between it compares scale and position with the share of the fade that is
    // done. From 0.5 down to a cell scale of 0.1, an opacity of 0.25 means a share of 0.75 and a
    // scale of 0.5 - 0.4 * 0.75 = 0.2.
    ASSERT_SOON(scene->State() == SceneState::Grid || [&] {
        const double share = 1 - scene->Preview()->opacity();
        if (share > 0.05 && share < 1) {
            EXPECT_NEAR(scene->Preview()->scale(), fitScale + (cellScale - fitScale) * share, 1e-9);
            EXPECT_NEAR(scene->Preview()->x(), fitAt.x() + (cellAt.x() - fitAt.x()) * share, 1e-6);
            EXPECT_NEAR(scene->Preview()->y(), fitAt.y() + (cellAt.y() - fitAt.y()) * share, 1e-6);
            ++inBetween;
        }
        return false;
    }());
    EXPECT_GT(inBetween, 0);

    // The browser's cursor holds until the pointer moves.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), scene->Browser().cursor().shape());
    // A test before may have left the pointer on that very spot, where moving it there would move nothing.
    const QPoint target = CellCentre(photos[0]);
    QTest::mouseMove(viewport, viewport->mapFromGlobal(QCursor::pos()) == target ? target + QPoint(5, 5) : target);
    ASSERT_SOON(QApplication::overrideCursor() == nullptr);
}

TEST_F(SceneTest, ABurstOfEditsIsRenderedOnceAndThenReachesTheThumbnail)
{
    StartPreview();
    // Gives the renders that belong to the opening time to finish before the spy starts, since it
    // would count them as well.
    QTest::qWait(300);
    const QSignalSpy renders(scene, &MainScene::NewRenderedImageOfSelectedItem);
    for (int i = 0; i < 10; ++i)
        Brighten();
    // Once the thumbnail is bright the preview must be bright too, which is why the next check
    // does not wait.
    ASSERT_SOON(IsBrightened(CellCentre(photos[0])));
    EXPECT_TRUE(IsBrightened(Middle()));
    EXPECT_EQ(renders.size(), 1);
    EXPECT_TRUE(photos[0]->GetBoolValue(Key::SettingModified));
    // The edits belong to the previewed photo alone; its neighbour must not even have gained the
    // key.
    EXPECT_FALSE(photos[1]->GetRenderParams().Contains(Key::Exposure));
}

TEST_F(SceneTest, TheNavigatorHearsOfRendersOnlyOnceThePreviewHasOpened)
{
    photos = ImportPhotos(2);
    Start();
    // Long enough for the opening's own render to land while the preview still flies out of its cell.
    scene->SetAnimationDuration(3000);
    // Stores the state at the moment of each signal, so a render announced during the flight would
    // leave OpeningPreview in the list.
    std::vector<SceneState> heardIn;
    QObject::connect(scene, &MainScene::NewRenderedImageOfSelectedItem, [&] { heardIn.push_back(scene->State()); });
    scene->ShowPreviewOrGrid(photos[0]);
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    Brighten();
    ASSERT_SOON(!heardIn.empty());
    EXPECT_EQ(heardIn, std::vector{SceneState::SinglePreview});
}

TEST_F(SceneTest, APreviewThatCannotBeRenderedShowsTheStandInUntilARenderWorks)
{
    StartPreview();
    // Each attempt to create a pipeline now throws, so the render that the next edit asks for
    // fails.
    SetRenderPipelineFactory([](int) -> std::shared_ptr<RenderPipeline> { throw RenderException(); });
    Brighten();
    ASSERT_SOON(ColorAt(Middle()) == Qt::black);
    // A failed render says nothing about the file, so the photo must not be marked as unreadable.
    EXPECT_FALSE(photos[0]->IsUnreadable());

    // The working factory has to be back before the edit, because the render started by that edit
    // is the one that must succeed.
    SetRenderPipelineFactory(CreateLookPipeline);
    scene->OnUIParameterChanged(Key::Exposure, 1.5);
    ASSERT_SOON(IsBrightened(Middle()));
}

TEST_F(SceneTest, ThePreviewFollowsADragAndNeverStepsBack)
{
    StartPreview();
    // At 0.3 the photo is 480 x 360 and wholly in view; at 2.0 it is 3200 x 2400 and only a part
    // of it is. Both ways of showing it must follow the drag.
    for (const double scale : {0.3, 2.0}) {
        scene->SetZoomLevel(false, scale);
        // Takes back the exposure left by the round before, so that both rounds climb from the
        // unedited colour.
        scene->OnUIParameterChanged(Key::Exposure, 0.0);
        ASSERT_SOON(IsUnedited(Middle()));
        int shown = 0;
        for (int step = 1; step <= 40; ++step) {
            scene->OnUIParameterChanged(Key::Exposure, step / 20.0);
            // Lets some events run without waiting for this step's render, as in a real drag where
            // values arrive faster than pictures.
            QTest::qWait(5);
            const int red = ColorAt(Middle()).red();
            // The exchange hands back the red seen last time and stores the new one. As exposure
            // only rises, from 0.05 to 2.0, a darker value would mean that an older render had
            // replaced a newer one.
            EXPECT_GE(red, std::exchange(shown, red));
        }
        ASSERT_SOON(IsBrightened(Middle()));
    }
}

TEST_F(SceneTest, TheSplitShowsTheUnprocessedHalf)
{
    QGraphicsRectItem control;
    photos = ImportPhotos(1);
    Start();
    scene->AddInPreviewControl(&control);
    scene->ZoomToFit();
    Brighten();
    // This point lies left of and below the middle, the other one right of and above it. Each pair
    // of halves, left and right or upper and lower, is therefore told apart by the same two
    // points.
    const QPoint left = Middle() + QPoint(-50, 50);
    const QPoint right = Middle() + QPoint(50, -50);
    for (const double scale : {0.3, 2.0}) {
        scene->SetZoomLevel(false, scale);
        // The point named is the one that must look unprocessed: the left half for Vertical, the
        // upper for Horizontal, the lower for HorizontalBA and the right for VerticalBA.
        for (const auto& [mode, before] : {std::pair{SplitMode::Vertical, left},
                                           {SplitMode::Horizontal, right},
                                           {SplitMode::HorizontalBA, left},
                                           {SplitMode::VerticalBA, right}}) {
            scene->SetSplitMode(mode);
            const QPoint plain = before;
            ASSERT_SOON(IsUnedited(plain) && IsBrightened(plain == left ? right : left));
            // The dividing line runs through the middle and is drawn in black.
            EXPECT_EQ(ColorAt(Middle()), Qt::black);
        }
    }
    // Switched off, the split leaves its unprocessed pictures for the unprocessed view to show at once.
    scene->SetSplitMode(SplitMode::None);
    scene->setShowOriginal(true);
    // Checked without waiting: the pictures must be there already, not rendered on request.
    EXPECT_TRUE(IsUnedited(Middle()) && IsUnedited(left));
    EXPECT_FALSE(control.isVisible());
    scene->setShowOriginal(false);
    EXPECT_TRUE(control.isVisible());
    // The control is a local variable of the test, and a QGraphicsScene deletes the items it still
    // holds when it is destroyed. The scene therefore has to let go of the control first, which
    // the null scene confirms.
    widget.reset();
    EXPECT_EQ(control.scene(), nullptr);
}

TEST_F(SceneTest, HidingTheUnprocessedViewGivesEachControlItsVisibilityFromBefore)
{
    // One control's story: its visibility before the unprocessed view, a change made while that
    // view is on, if there is one, and the visibility expected afterwards.
    struct Case {
        bool before;
        std::optional<bool> meanwhile;
        bool after;
    };
    // The expected end equals the start in each row, so a change made meanwhile is overridden. The
    // third row is hidden at first, set visible in between and hidden again at the end.
    const std::vector<Case> cases = {
        {true, {}, true}, {false, {}, false}, {false, true, false}, {true, false, true}, {true, true, true}};
    std::vector<std::unique_ptr<QGraphicsRectItem>> controls;
    photos = ImportPhotos(1);
    Start();
    for (const Case& c : cases) {
        controls.push_back(std::make_unique<QGraphicsRectItem>());
        controls.back()->setVisible(c.before);
        scene->AddInPreviewControl(controls.back().get());
    }
    scene->ZoomToFit();
    ASSERT_SOON(IsUnedited(Middle()));

    scene->setShowOriginal(true);
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(controls[i]->isVisible()) << i;
        if (cases[i].meanwhile)
            controls[i]->setVisible(*cases[i].meanwhile);
    }
    // A second time changes nothing, and one added meanwhile has no visibility to come back to.
    scene->setShowOriginal(true);
    QGraphicsRectItem added;
    scene->AddInPreviewControl(&added);
    scene->setShowOriginal(false);
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(controls[i]->isVisible(), cases[i].after) << i;
    // It was added while the controls were hidden, so leaving the unprocessed view does not bring
    // it up.
    EXPECT_FALSE(added.isVisible());
    // Takes the scene down while the controls, which the test owns, still exist.
    widget.reset();
}

TEST_F(SceneTest, ZoomedInTheUnprocessedViewShowsThePartInViewBeforeTheWholeImage)
{
    StartPreview();
    PreviewItem& preview = *scene->Preview();
    scene->SetZoomLevel(false, 2.0);
    // Waits for the processed part in view as well as an idle cache, so that no real result
    // arrives later among those handed in below.
    ASSERT_SOON(!MediaCache::Instance()->IsBusy() && !preview.Renders().Processed().region.isNull());

    // Only the part in view comes back, in a colour the photograph does not have.
    preview.SetShowOriginal(true);
    // Drops the requests that the switch has just made. From here on an unprocessed picture can
    // come only from the buffer made below.
    preview.Renders().Cancel();
    auto part = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(), IntRect(0, 0, 8, 8), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            std::copy_n(std::array<std::uint8_t, 3>{0, 255, 0}.data(), 3, part->At<std::uint8_t>(x, y));
    viewport->repaint();
    // Nothing has been delivered yet, so the middle still shows the photo's own unedited colour.
    EXPECT_TRUE(IsUnedited(Middle()));
    // Delivers the buffer by hand as a finished request; the tag says which of the pictures it is.
    // The green in the middle then proves that the part in view is drawn over the whole image.
    preview.Renders().OnRequestDone(part, int(PreviewRenders::Tag::UnprocessedRegion));
    viewport->repaint();
    EXPECT_EQ(ColorAt(Middle()), QColor(0, 255, 0));

    // A new processed part in view drops the unprocessed one, which is asked for again.
    auto processed = std::make_shared<OVImageBuffer>(PixelOrganization::RGB(), IntRect(0, 0, 8, 8), 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            std::copy_n(std::array<std::uint8_t, 3>{0x60, 0x40, 0x20}.data(), 3, processed->At<std::uint8_t>(x, y));
    preview.Renders().OnRequestDone(processed, int(PreviewRenders::Tag::Region));
    viewport->repaint();
    // The green must be gone: it belonged to the part that the new processed one has replaced.
    EXPECT_TRUE(IsUnedited(Middle()));
}

TEST_F(SceneTest, TheUnprocessedViewSetsTheCursorAndEveryButtonButTheRightPansAZoomedImage)
{
    StartPreview();
    PreviewItem& preview = *scene->Preview();
    // The item takes the open hand for the unprocessed view; the scene then sets the cursor by whether the image fits.
    for (const auto& [scale, fits] : {std::pair{0.3, true}, {2.0, false}}) {
        scene->SetZoomLevel(false, scale);
        const Qt::CursorShape byGeometry = fits ? Qt::ArrowCursor : Qt::OpenHandCursor;
        EXPECT_EQ(preview.CursorForGeometry(), byGeometry) << scale;
        preview.SetShowOriginal(true);
        EXPECT_EQ(preview.cursor().shape(), Qt::OpenHandCursor) << scale;
        preview.SetShowOriginal(false);
        EXPECT_EQ(preview.cursor().shape(), byGeometry) << scale;
        scene->setShowOriginal(true);
        EXPECT_EQ(preview.cursor().shape(), byGeometry) << scale;
        scene->setShowOriginal(false);
    }

    // At 2:1 the middle button drags the image too; the right one opens the menu, and the image stays where it is.
    const QPoint from = Middle();
    const QPointF before = preview.pos();
    QTest::mousePress(viewport, Qt::MiddleButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        // The event is built by hand so that it names the middle button as held during the move,
        // which makes it a drag.
        QMouseEvent move(QEvent::MouseMove, from + QPoint(10 * step, 0), Qt::MiddleButton, Qt::MiddleButton, {});
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::MiddleButton, {}, from + QPoint(40, 0));
    // Four steps of 10 pixels end 40 to the right, and the image must have followed the pointer
    // one to one.
    EXPECT_EQ(preview.pos(), before + QPointF(40, 0));

    const QPointF after = preview.pos();
    // The press goes to the window instead of the viewport, because Qt makes the context menu
    // event while it handles input at window level. Sent straight to the widget, the press would
    // arrive without one.
    QWindow* window = viewport->window()->windowHandle();
    const auto inWindow = [&](QPoint point) { return viewport->mapTo(viewport->window(), point); };
    QTest::mousePress(window, Qt::RightButton, {}, inWindow(from));
    ASSERT_SOON(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_SOON(QApplication::activePopupWidget() == nullptr);
    // The test has sent no release for the right button, so a pan begun by that press would show
    // in these moves.
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(window, inWindow(from + QPoint(10 * step, 0)));
    EXPECT_EQ(preview.pos(), after);
}

TEST_F(SceneTest, WheelAndClickZoomAboutThePointerAndADragPans)
{
    StartPreview();
    const PreviewItem& preview = *scene->Preview();
    const double fit = preview.scale();
    const QPoint pointer = Middle() + QPoint(60, -40);
    // The image point under the pointer, which zooming must keep there.
    const QPointF imagePoint = preview.mapFromScene(pointer);

    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointer);
    ASSERT_SOON(preview.scale() == 1);
    // Seven turns of 15 add up to 105 yet give a single step of 1.1111111, the same as one turn of
    // 60 gives for the sliver further down. Small turns are gathered until they are worth a step.
    for (int i = 0; i < 7; ++i)
        TurnWheel(viewport, 15, pointer);
    EXPECT_DOUBLE_EQ(preview.scale(), 1.1111111);
    EXPECT_LT((preview.mapFromScene(pointer) - imagePoint).manhattanLength(), 0.01);

    // Moves the image point from under the pointer to the middle, where the checks that follow
    // look for it.
    Drag(viewport, pointer, Middle());
    const QPointF fractions =
        scene->MapGlobalToImage(viewport->mapToGlobal(Middle()).x(), viewport->mapToGlobal(Middle()).y());
    // The mapping returns fractions of the image, so the x in pixels is divided by the width of
    // 1600.
    EXPECT_NEAR(fractions.x(), imagePoint.x() / 1600, 1e-4);

    widget->resize(800, 600);
    scene->nextImage();
    ASSERT_SOON(scene->width() == 800);
    // The next photo must take over the view: the same image point in the middle, even though the
    // viewport has changed its size as well.
    EXPECT_LT((scene->Preview()->mapFromScene(Middle()) - imagePoint).manhattanLength(), 2);

    widget->resize(1000, 700);
    ASSERT_SOON(scene->width() == 1000);
    scene->ZoomOneToOne();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointer);
    // Back at this size the fit comes out as it did at the start, so an exact comparison holds.
    ASSERT_SOON(scene->Preview()->scale() == fit);
    // A click of another button toggles too.
    QTest::mouseClick(viewport, Qt::MiddleButton, {}, pointer);
    ASSERT_SOON(scene->Preview()->scale() == 1);
}

TEST_F(SceneTest, AnImageFittedToASliverZoomsInButNoFurtherOut)
{
    photos = Importer(ProgramLibrary()).ImportFiles({WritePhoto("photos/sliver.jpg", {4000, 12})}).added;
    Start();
    scene->ZoomToFit();
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    const PreviewItem& preview = *scene->Preview();
    const double fit = preview.scale();
    // Makes sure that the fitted sliver is already lower than the 10 pixels at which zooming out
    // normally ends. With a fit of 0.25 it would be 3 pixels high.
    ASSERT_LT(12 * fit, 10);

    const QPoint pointer = Middle();
    // The steps build on one another, and each factor is the total relative to the fit. Zooming
    // out leaves 1, zooming in doubles it, a wheel step makes it 2.2222222, and 3 is then set
    // directly. Half the fit is refused, so 3 stays. With a fit of 0.25 the doubled sliver is 6
    // pixels high, still under the limit, yet allowed because it grows.
    for (const auto& [step, factor] : std::vector<std::pair<std::function<void()>, double>>{
             {[&] { scene->ZoomOut(); }, 1},
             {[&] { TurnWheel(viewport, -60, pointer); }, 1},
             {[&] { scene->ZoomIn(); }, 2},
             {[&] { TurnWheel(viewport, 60, pointer); }, 2 * 1.1111111},
             {[&] { scene->SetZoomLevel(false, 3 * fit); }, 3},
             {[&] { scene->SetZoomLevel(false, fit / 2); }, 3}}) {
        step();
        EXPECT_DOUBLE_EQ(preview.scale(), fit * factor) << factor;
    }
}

TEST_F(SceneTest, AnOpenToolKeepsThePreviewsOfSeveralImages)
{
    StartPreview(3);
    FakeTool tool;
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, CellCentre(photos[1]));
    // A QPointer turns null when its object is deleted, so it shows whether the preview was kept
    // or replaced.
    const QPointer<PreviewItem> first = scene->Preview();
    // Both photos are in the selection, so clicking either of them must keep the same preview
    // object alive.
    for (const int clicked : {1, 0, 0})
        QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(photos[clicked]));
    EXPECT_EQ(scene->Preview(), first);
    EXPECT_TRUE(first->isVisible());

    first->StartRotatePreview(true, 100);
    // This photo lies outside the selection, so the old preview has to go, even with a rotate
    // preview running on it.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, CellCentre(photos[2]));
    ASSERT_SOON(first.isNull());
    scene->ZoomGrid();
    // The order counts: the value is sent before the third start, and the panel collapses last,
    // once the grid has been asked for.
    EXPECT_EQ(tool.calls.join(','), "start,start,send,start,collapse");

    scene->ZoomToFit();
    // The test ends with this rotate preview still running, so taking the scene down has to cope
    // with it.
    scene->Preview()->StartRotatePreview(true, 100);
}

TEST_F(SceneTest, ACropReshapesThePreview)
{
    StartPreview();
    scene->OnUIParameterChanged(Key::CropAndRotation, "{0,0,0,0.5,1}");
    const QSignalSpy renders(scene, &MainScene::NewRenderedImageOfSelectedItem);
    scene->InvalidateItem(photos[0]);
    // The size must change at once, before the new render arrives: half of 1600 by the whole of
    // 1200.
    EXPECT_EQ(scene->Preview()->ImageSize(), QSize(800, 1200));
    ASSERT_SOON(!renders.isEmpty());
    EXPECT_TRUE(IsUnedited(Middle()));
    // 250 pixels to the right is outside the cropped photo. With an area 650 high the scale is
    // 0.5, so the crop reaches 200 pixels from the middle, where the whole photo would reach 400.
    EXPECT_FALSE(IsUnedited(Middle() + QPoint(250, 0)));
}

TEST_F(SceneTest, ThePlugInShowsOnlyThePreview)
{
    // The host is set up before the scene starts, so that the scene comes up as the plug-in's.
    const FakeHostAdapter host(HostKind::PlugIn);
    photos = ImportPhotos(1);
    Start();
    DoubleClick(viewport, Middle());
    // The double click that would otherwise close the preview must not start a transition here, so
    // the state is read without a wait.
    EXPECT_EQ(scene->State(), SceneState::SinglePreview);
    EXPECT_EQ(scene->PreviewRect(), scene->BrowserRect());
    Brighten();
    ASSERT_SOON(IsBrightened(Middle()));
}

TEST_F(SceneTest, TheNavigatorFollowsEditsAndMovesThePreview)
{
    StartPreview();
    ThumbnailWidget navigator(280, *MediaCache::Instance());
    navigator.Follow(*scene);
    navigator.setCurrentRectangle({0, 0, 10, 10});
    scene->nextImage();
    EXPECT_EQ(navigator.size(), QSize(280, 210));
    // Centred in the frame, and never over it.
    EXPECT_EQ(navigator.DrawRect(), QRect(1, 1, 276, 207));

    // The brightened rendering, not the ground that a navigator without a picture shows.
    const QColor ground = ThumbnailWidget(280, *MediaCache::Instance()).grab().toImage().pixelColor(140, 100);
    Brighten();
    ASSERT_SOON(navigator.grab().toImage().pixelColor(140, 100) != ground &&
                navigator.grab().toImage().pixelColor(140, 100).red() > qRed(kPhotoColor) + 30);

    scene->SetZoomLevel(false, 4);
    const QSignalSpy recentred(&navigator, &ThumbnailWidget::viewRecentered);
    // The drawing is 276 pixels wide for 1600, so 69 across stands for 400 and 52 down for about
    // 301 in the image. The tolerance of 10 covers the coarse step of nearly 6 image pixels for
    // each pixel drawn.
    for (int click = 0; click < 2; ++click)
        QTest::mouseClick(&navigator, Qt::LeftButton, {}, navigator.DrawRect().topLeft() + QPoint(69, 52));
    EXPECT_LT((scene->Preview()->mapFromScene(500, 350) - QPointF(400, 300)).manhattanLength(), 10);
    // A second press on the same point moves nothing and is not counted again.
    EXPECT_EQ(recentred.size(), 1);
    EXPECT_EQ(UsageCounters().value("NavigatorUsed"), 1);

    // The visible part's edges are truncated onto the drawing: a white outline on them, a dark one just inside. The
    // frame around it is left as it is without an image.
    const QRect drawn = navigator.DrawRect();
    const QImage border = ThumbnailWidget(280, *MediaCache::Instance()).grab().toImage();
    ASSERT_NE(border.pixelColor(0, 100), Qt::white);
    const double across = double(drawn.width()) / 1600, down = double(drawn.height()) / 1200;
    for (const QRectF& visible : {QRectF(401, 299, 803, 602), QRectF(0, 0, 1600, 1200), QRectF(1000.7, 50.2, 77, 9)}) {
        navigator.setCurrentRectangle(visible);
        const QImage shown = navigator.grab().toImage();
        // Both factors are 0.1725. The first rectangle starts at 69.17 and 51.58, truncated to 69
        // and 51. Its size of 138.52 by 103.85 becomes 138 by 103, so the last column is 69 - 1 +
        // 138 = 206 and the last row 51 - 1 + 103 = 153.
        const int x1 = int(visible.x() * across), y1 = int(visible.y() * down);
        const int x2 = x1 - 1 + int(visible.width() * across), y2 = y1 - 1 + int(visible.height() * down);
        for (const QPoint corner : {QPoint(x1, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x2, y1)})
            EXPECT_EQ(shown.pixelColor(drawn.topLeft() + corner), Qt::white) << corner.x() << ", " << corner.y();
        for (const QPoint edge : {QPoint(0, 100), QPoint(140, 0), QPoint(279, 100), QPoint(140, 209)})
            EXPECT_EQ(shown.pixelColor(edge), border.pixelColor(edge)) << edge.x() << ", " << edge.y();
        // The outline needs pixels inside it for the next checks. The third rectangle is only
        // int(9 * 0.1725) = 1 pixel high and is left out.
        if (x2 - x1 > 2 && y2 - y1 > 2) {
            EXPECT_NE(shown.pixelColor(drawn.topLeft() + QPoint(x1 + 1, y1 + 1)), Qt::white);
            EXPECT_NE(shown.pixelColor(drawn.topLeft() + QPoint(x1 - 1, y1)), Qt::white) << visible.x();
        }
    }
}

TEST_F(SceneTest, TheNavigatorEnlargesItsPlaceholderWithoutBlendingItsPixels)
{
    StartPreview();
    ThumbnailWidget navigator(280, *MediaCache::Instance());
    navigator.AbortRendering(); // The placeholder stays.
    // One red and one blue pixel: smooth scaling would mix them into purples where they meet,
    // while plain enlargement keeps the two pure colours.
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, qRgb(255, 0, 0));
    halves.setPixel(1, 0, qRgb(0, 0, 255));
    navigator.currentImageChanged(photos[0], QPixmap::fromImage(halves));

    const QImage shown = navigator.grab().toImage();
    const QRect drawn = navigator.DrawRect();
    // Inside the outline of the visible part, which is the whole drawing.
    for (int x = drawn.left() + 2; x < drawn.right() - 1; ++x) {
        const QColor color = shown.pixelColor(x, drawn.center().y());
        EXPECT_TRUE(color == QColor(255, 0, 0) || color == QColor(0, 0, 255))
            << x << ": " << color.name().toStdString();
    }
}

TEST_F(SceneTest, SteppingToAnEditedImageRendersItWithItsParameters)
{
    StartPreview();
    // Written straight to the photo before it is shown, so the scene learns of the exposure only
    // on stepping to it.
    photos[1]->SetValue(Key::Exposure, 2.0);
    // As the window does: it stops the preview's render when it takes the new image's parameters.
    QObject::connect(scene, &MainScene::newParametersFromBrowser, scene,
                     [this] { scene->ForceAbortRenderingForSelectedImages(); });
    const QSignalSpy rendered(scene, &MainScene::NewRenderedImageOfSelectedItem);
    scene->nextImage();
    // The abort may stop what was running, but the new photo's render must still arrive, and with
    // its own exposure.
    ASSERT_SOON(!rendered.isEmpty() && IsBrightened(Middle()));
    EXPECT_EQ(scene->Preview()->Item(), photos[1]);
}

TEST_F(SceneTest, RapidSwitchingEndsOnTheRightPicture)
{
    StartPreview(4);
    // Transitions of 15 ms against waits of 0 to 5 ms make many of the commands arrive in the
    // middle of a transition.
    scene->SetAnimationDuration(15);
    scene->SetSplitMode(SplitMode::Vertical);
    void (MainScene::*const commands[])() = {&MainScene::nextImage, &MainScene::ZoomGrid,   &MainScene::ZoomOneToOne,
                                             &MainScene::ZoomIn,    &MainScene::ZoomToFit,  &MainScene::previousImage,
                                             &MainScene::selectAll, &MainScene::RefreshAll, &MainScene::deselectAll};
    // The fixed seed repeats the same commands and waits in every run.
    std::minstd_rand random(7);
    for (int i = 0; i < 300; ++i) {
        const auto command = commands[random() % std::size(commands)];
        (scene->*command)();
        QTest::qWait(int(random() % 6));
    }
    ASSERT_SOON(scene->IsSettled());
    // The series may have ended in the grid or at another zoom, so the preview is brought to a
    // known state first.
    scene->ZoomToFit();
    Brighten();
    // The vertical split is still on, so the right side must show the edit and the left side must
    // not.
    ASSERT_SOON(IsBrightened(Middle() + QPoint(80, 0)) && IsUnedited(Middle() - QPoint(80, 0)));
    EXPECT_EQ(scene->Preview()->Item(), scene->CurrentImage());
}

TEST_F(SceneTest, TheTransparencyGridKeepsItsScreenSizeOnlyBelowOneToOne)
{
    QImage clear(1600, 1200, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    photos = Importer(ProgramLibrary()).ImportFiles({WriteImage("clear.png", clear)}).added;
    Start();
    scene->ShowPreviewOrGrid(photos[0]);
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    // The length of the run of one colour through the middle of the preview area.
    const auto square = [&] {
        const QPoint middle = Middle();
        const QImage row = viewport->grab({middle.x() - 150, middle.y(), 300, 1}).toImage();
        int longest = 0;
        for (int x = 0, run = 0; x < row.width(); ++x) {
            run = x > 0 && row.pixel(x, 0) == row.pixel(x - 1, 0) ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        return longest;
    };
    scene->SetZoomLevel(false, 0.25);
    ASSERT_SOON(scene->Preview()->scale() == 0.25);
    int quarter = 0;
    // A row without the grid would give one long run, so this waits for a short one and keeps the
    // length measured last.
    ASSERT_SOON((quarter = square()) < 100);
    // At 2:1 the grid keeps the scale it was given at 1:4, and is drawn eight times as large.
    scene->SetZoomLevel(false, 2.0);
    ASSERT_SOON(scene->Preview()->scale() == 2.0);
    // Half of the eightfold size is enough, because the short row can cut off a large square, and
    // no run can exceed 300. A square of 10 pixels becomes 80, and 40 are asked for.
    EXPECT_GE(square(), std::min(300, 4 * quarter));
}

TEST_F(SceneTest, TheRotatePreviewFramesTheImageOnePixelOutsideAndHidingItLetsPendingEventsRun)
{
    photos = Importer(ProgramLibrary()).ImportFiles({WritePhoto("small.jpg", {100, 75})}).added;
    // At 2:1 the frame still lies within the margin that the view repaints round the item.
    Start();
    scene->ShowPreviewOrGrid(photos[0]);
    ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    scene->SetZoomLevel(false, 2.0);
    ASSERT_SOON(scene->Preview()->scale() == 2.0 && IsUnedited(Middle()));
    const QColor background = ColorAt(scene->PreviewRect().topLeft() + QPoint(2, 2));
    // On a black background the frame could not be told from its surroundings.
    ASSERT_NE(background, QColor(Qt::black));

    PreviewItem& preview = *scene->Preview();
    // As the crop tool starts it.
    preview.StartRotatePreview(false, 200);
    preview.CenterRotatePixmap();
    // The frame runs round the rectangle one image pixel, two screen pixels, outside the image, not on its edge.
    const QPointF corner = preview.scenePos();
    // At 2:1 the image is 150 pixels high, so 75 below its top is the middle row, well away from
    // the frame's corners.
    const int y = int(corner.y()) + 75;
    const auto column = [&](double sceneX) { return int(std::floor(sceneX)); };
    EXPECT_EQ(ColorAt({column(corner.x() - 2), y}), QColor(Qt::black));
    EXPECT_NE(ColorAt({column(corner.x()), y}), QColor(Qt::black));
    EXPECT_EQ(ColorAt({column(corner.x()) + 2, y}), ColorAt(Middle()));

    bool ran = false;
    // A queued call runs only when events are processed. The flag therefore shows that hiding with
    // false returns without doing so, and hiding with true lets waiting events run first.
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    preview.HideRotatePixmap(false);
    EXPECT_FALSE(ran);
    preview.HideRotatePixmap(true);
    EXPECT_TRUE(ran);
    preview.ClearRotatePixmap();
}

TEST_F(SceneTest, AZoomStepKeepsTheMiddleOfTheImagesPartInTheWholeSceneInPlace)
{
    StartPreview();
    const QPointF middle = scene->sceneRect().center();
    // The film strip makes the preview's own area shorter than the scene.
    ASSERT_GT((middle - QRectF(scene->PreviewRect()).center()).manhattanLength(), 20);
    scene->SetZoomLevel(false, 2.0);
    for (const auto& [step, scale] :
         std::vector<std::pair<std::function<void()>, double>>{{[&] { scene->ZoomIn(); }, 4.0},
                                                               {[&] { scene->ZoomOut(); }, 2.0},
                                                               {[&] { scene->SetZoomLevel(false, 3.0); }, 3.0}}) {
        // The image point at the middle of the whole scene, which each step has to keep there.
        const QPointF before = scene->Preview()->mapFromScene(middle);
        step();
        ASSERT_DOUBLE_EQ(scene->Preview()->scale(), scale);
        EXPECT_LT((scene->Preview()->mapFromScene(middle) - before).manhattanLength(), 1e-6) << scale;
    }
}

TEST_F(SceneTest, EveryFrameOfAnAnimatedZoomStepIsHeldInsideTheArea)
{
    StartPreview();
    PreviewItem& preview = *scene->Preview();
    // The left edge held at the margin; 0.5 leaves the image narrower than the area, so the zoom ends centred.
    scene->SetZoomLevel(false, 1.0);
    scene->recenterView(0, 600);
    // Centring on the image's left edge would leave half the area empty, so the position is held
    // at a twentieth of the width: 50 pixels from the left in an area 1000 wide.
    ASSERT_EQ(preview.x(), scene->PreviewRect().left() + 0.05 * scene->PreviewRect().width());
    ASSERT_LT(800, scene->PreviewRect().width());

    scene->SetAnimationDuration(300);
    std::vector<PreviewGeometry> frames;
    QObject::connect(scene, &MainScene::CurrentRectangleChanged, [&] { frames.push_back(preview.Geometry()); });
    scene->ZoomOut();
    ASSERT_SOON(preview.scale() == 0.5);
    int between = 0;
    for (const PreviewGeometry& frame : frames) {
        // A position that is already within bounds comes back unchanged, so any difference means
        // that this frame was shown outside them.
        const PreviewGeometry bounded = frame.Bounded(preview.ImageSize(), scene->PreviewRect());
        EXPECT_LT((frame.position - bounded.position).manhattanLength(), 1e-6) << frame.scale;
        // Adds 1 for each frame strictly between the two scales. The check after the loop then
        // proves that the zoom was animated and did not jump.
        between += frame.scale > 0.5 && frame.scale < 1;
    }
    EXPECT_GT(between, 0);
}

TEST_F(SceneTest, DuringAnOpeningTheGridCommandWaitsAndFitIsTakenForItsEnd)
{
    photos = ImportPhotos(2);
    Start();
    scene->SetAnimationDuration(200);
    const QSignalSpy fitted(scene, &MainScene::ZoomWasFit);
    // From the grid this opens the preview, which is then on its way to 1:1.
    scene->ZoomOneToOne();
    ASSERT_EQ(scene->State(), SceneState::OpeningPreview);
    scene->ZoomGrid();
    EXPECT_EQ(scene->State(), SceneState::OpeningPreview);
    scene->ZoomToFit();
    ASSERT_SOON(scene->IsSettled());
    ASSERT_EQ(scene->State(), SceneState::SinglePreview);
    // The fit asked for on the way has replaced 1:1 as the goal, and the grid command has not
    // closed the preview.
    EXPECT_DOUBLE_EQ(scene->Preview()->scale(), (scene->PreviewRect().height() - 50) / 1200.0);
    EXPECT_EQ(fitted.size(), 1);
}

TEST(ActivityIndicatorTest, ShowsAtTheFirstLookThatFindsASecondSinceTheLatestRequest)
{
    QGraphicsScene graphics;
    // The scene owns the indicator once it is added, so the test does not delete it.
    auto* indicator = new ActivityIndicator(nullptr);
    graphics.addItem(indicator);
    QElapsedTimer clock;
    clock.start();
    indicator->Schedule();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 400; }));
    // Hidden still: the clock starts again, but the look due at 1.5 s stays due and finds 1.1 s since this one.
    indicator->Schedule();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 1700; }));
    EXPECT_TRUE(indicator->isVisible());

    indicator->Stop();
    EXPECT_FALSE(indicator->isVisible());
    // The look that the second request armed finds the clock stopped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() >= 2100; }));
    // The second request came at about 0.4 s, so its look was due at about 1.9 s and has passed by
    // 2.1 s.
    EXPECT_FALSE(indicator->isVisible());
}

TEST_F(SceneTest, AClickThatComesWhileOneWaitsLeavesTheZoomToTheFirst)
{
    StartPreview();
    const QPoint first = Middle() + QPoint(60, -40);
    const QPointF imagePoint = scene->Preview()->mapFromScene(first);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, Middle() + QPoint(-100, 60));
    // The first click has not zoomed yet when the second one comes. Had both taken effect, the
    // second would have switched back to the fit.
    ASSERT_SOON(scene->Preview()->scale() == 1);
    EXPECT_LT((scene->Preview()->mapFromScene(first) - imagePoint).manhattanLength(), 0.01);
    EXPECT_EQ(UsageCounters().value("PreviewSingleClick"), 1);
}
