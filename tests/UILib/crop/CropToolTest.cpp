/*
 * Drives the crop tool through a live scene: mouse drags and keys go in, and the crop text, ratio
 * text and pixel size stored in the photos are read back. The fixture leaves the tool in a
 * collapsed panel beside a single preview. A test then typically stores starting crops, opens the
 * panel, edits, and ends the edit with Return, Escape or a change of view. Drag points in image
 * pixels are turned into view pixels with the preview's current scale, so they must be worked out
 * after anything that rescales it. The overlay's own tests paint it into an image and examine
 * pixels.
 */
#include "UILib/crop/AngleSlider.h"
#include "UILib/crop/AspectRatioBox.h"
#include "UILib/crop/CropAndRotateControl.h"
#include "UILib/crop/CropOverlay.h"
#include "UILib/crop/CropSteps.h"
#include "UILib/scene/SceneTest.h"
#include "UILib/widgets/controls/OVRollUpControl.h"

#include <QAbstractItemView>
#include <QBoxLayout>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolButton>

namespace {

/// The middle quarter of a photo: 800 x 600.
const QString kQuarter = "{0,0.25,0.25,0.75,0.75}";

/// The tool in a panel beside the preview of the first of three photos of 1600 x 1200.
class CropTool : public SceneTest {
protected:
    // Ends in SinglePreview with the panel still collapsed, the state from which the tests start.
    // The ratio box and the slider are looked up as children of the tool, so their pointers are
    // good for as long as the tool lives.
    void SetUp() override
    {
        StartPreview(3);
        // The scene is also the context object, so Qt drops this connection when the scene is
        // destroyed and the lambda cannot run on a dead one.
        QObject::connect(DBManager::Instance(), &DBManager::cropChanged, scene,
                         [this](uint row) { scene->InvalidateItem(DBManager::Instance()->GetItemByRowId(row)); });
        panel = new OVRollUpControl("Crop", "Crop", nullptr, {.expandedByDefault = false});
        panel->setFixedWidth(280);
        tool = new CropAndRotateControl(*scene, *DBManager::Instance(), session.link);
        panel->AddWidget(tool);
        scene->AddInPreviewControl(tool);
        scene->SetRightDockWidget(panel);
        // The session's undoSteps tells an applied edit from a cancelled one: the tests expect 1
        // after Return and 0 after Escape.
        QObject::connect(tool, &ParameterControl::AddUndoStep, [this] { session.AddStepToUndoStack(); });
        ratios = tool->findChild<AspectRatioBox*>();
        slider = tool->findChild<SliderControl*>();
        // Each change of view is awaited before the next is asked for, since the scene does not
        // reach the new state within the call.
        scene->ZoomGrid();
        ASSERT_SOON(scene->State() == SceneState::Grid);
        scene->ZoomToFit();
        ASSERT_SOON(scene->State() == SceneState::SinglePreview);
    }

    void TearDown() override { widget->close(); }

    // Needs a collapsed panel. It starts that way, and a test that opens it a second time first
    // ends the edit with Return or Escape, which collapses it again.
    void Open()
    {
        panel->ShowHideChildren();
        ASSERT_SOON(tool->IsActive());
    }
    // Sends the key to the window, not to a chosen widget, so it takes the route of a real key
    // press, past whichever widget has the focus.
    void Press(Qt::Key key) { QTest::keyClick(widget->windowHandle(), key); }
    /// The photo's own line of the browser, which a folder's header comes before.
    void Select(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // A plain click on one of several selected photos moves the preview and leaves the
        // selection as it is; with Ctrl, the click adds the photo to the selection or takes it
        // out.
        scene->Browser().Selection().Click(scene->Browser().IndexOf(photos[row]), modifiers);
    }

    /// The point of the view at this many image pixels from the frame's centre.
    QPoint At(double x, double y) const { return Middle() + (QPointF(x, y) * scene->Preview()->scale()).toPoint(); }
    // The text holds the angle, then left, top, right and bottom as shares of the photo. In
    // kQuarter, (0.75 - 0.25) x 1600 gives a width of 800. An empty text means no crop.
    void SetCrop(int row, const QString& text) { photos[row]->SetValue(Key::CropAndRotation, text); }
    QString CropText(int row) const { return photos[row]->GetValueString(Key::CropAndRotation); }
    QString RatioText(int row) const { return photos[row]->GetValueString(Key::CropAspectRatio); }
    CropAndRotationParameters Crop(int row) const { return CropAndRotationParameters::fromString(CropText(row), true); }

    /// To within what a view pixel makes.
    void ExpectSize(int row, QSize size) const
    {
        EXPECT_NEAR(photos[row]->GetPixelSize().width(), size.width(), 6);
        EXPECT_NEAR(photos[row]->GetPixelSize().height(), size.height(), 6);
    }
    // Checks the look of a preview outside the tool: just the cropped part, upright and centred.
    // While the tool is open, ImageSize is that of the whole photo instead.
    void ExpectPlainPreviewOf(int row) const
    {
        const PreviewItem& preview = *scene->Preview();
        EXPECT_EQ(preview.ImageSize(), photos[row]->GetPixelSize());
        EXPECT_EQ(preview.rotation(), 0);
        EXPECT_LT(QLineF(preview.sceneBoundingRect().center(), Middle()).length(), 3);
    }

    OVRollUpControl* panel = nullptr;
    CropAndRotateControl* tool = nullptr;
    AspectRatioBox* ratios = nullptr;
    SliderControl* slider = nullptr;
};

} // namespace

TEST_F(CropTool, ReturnAppliesTheDragsAsOneUndoStep)
{
    Open();
    EXPECT_EQ(ratios->currentText(), "Original");
    ratios->setCurrentText("Free");
    // The opposite corner of the crop stays put in the photo while the frame is kept centred in
    // the view. The pointer ends 500 x 450 from the centre, which is half of the new 1000 x 900,
    // so a drag of 300 takes 600 off the width.
    Drag(viewport, At(800, 600), At(500, 450));
    // Drags the photo under the frame: 160 to the left moves the crop 160 to the right, and 160 /
    // 1600 is the left side of 0.1 expected below. The top is still 0 because the first drag left
    // the upper left corner alone.
    Drag(viewport, At(0, 0), At(-160, 0));
    // The frame now reaches 500 to the right of the centre, so 400 lies inside it and shows the
    // photo as it is, while 600 lies outside and is darkened.
    EXPECT_TRUE(IsUnedited(At(400, 20)));
    EXPECT_LT(ColorAt(At(600, 20)).red(), qRed(kPhotoColor) * 0.7);
    Press(Qt::Key_Return);

    ExpectSize(0, {1000, 900});
    EXPECT_NEAR(Crop(0).left, 0.1, 0.003);
    EXPECT_EQ(Crop(0).top, 0);
    EXPECT_EQ(RatioText(0), "Free");
    EXPECT_EQ(session.undoSteps, 1);
    // One check for three conditions: it fails if the tool is still active, the panel still open
    // or the ratio box still enabled.
    EXPECT_FALSE(tool->IsActive() || panel->IsExpanded() || ratios->isEnabled());
    ExpectPlainPreviewOf(0);
}

TEST_F(CropTool, EscapeRestoresEverySelectedImage)
{
    SetCrop(0, "{5,0.2,0.3,0.8,0.7}");
    SetCrop(1, kQuarter);
    scene->selectAll();
    Open();
    // Photo 0 has a crop but no stored ratio, which the box shows as "Free".
    EXPECT_EQ(ratios->currentText(), "Free");
    EXPECT_NEAR(slider->Value(), 5, 0.1);
    EXPECT_EQ(scene->Preview()->ImageSize(), QSize(1600, 1200));
    ratios->setCurrentText("1x1");
    // The three photos stay selected, so Escape has to undo the ratio in all of them and not just
    // in the one previewed now.
    Select(1);
    Press(Qt::Key_Escape);

    EXPECT_EQ(CropText(0), "{5,0.2,0.3,0.8,0.7}");
    EXPECT_EQ(CropText(1), kQuarter);
    // Joins two texts that must both be empty: photo 2 had no crop before the edit, and photo 0
    // had no ratio.
    EXPECT_EQ(CropText(2) + RatioText(0), "");
    EXPECT_EQ(session.undoSteps, 0);
    EXPECT_FALSE(panel->IsExpanded());
    ExpectPlainPreviewOf(1);
    Select(0);
    ExpectPlainPreviewOf(0);
}

TEST_F(CropTool, LookingAtImagesChangesNoCrop)
{
    SetCrop(0, "{5,0.2,0.3,0.8,0.7}");
    // This crop is 0.75 x 1600 = 1200 wide and 1200 high, so it really has the 1x1 shape that is
    // stored with it.
    SetCrop(1, "{0,0.125,0,0.875,1}");
    photos[1]->SetValue(Key::CropAspectRatio, "1x1");
    scene->selectAll();
    Open();
    // The stored ratio names the entry; without one, a photo with no crop shows "Original" and a
    // cropped one "Free". Setting the box for each photo must not count as a choice by the user,
    // or the crops read below would have changed.
    for (const auto& [row, entry] : {std::pair(1, "1x1"), {2, "Original"}, {0, "Free"}}) {
        Select(row);
        EXPECT_EQ(ratios->currentText(), entry);
    }
    Press(Qt::Key_Enter);
    EXPECT_EQ(CropText(0), "{5,0.2,0.3,0.8,0.7}");
    EXPECT_EQ(CropText(1), "{0,0.125,0,0.875,1}");
    EXPECT_EQ(CropText(2), "");
}

TEST_F(CropTool, ARatioAndAMoveReachTheSelection)
{
    SetCrop(0, kQuarter);
    Select(1, Qt::ControlModifier);
    Open();
    ratios->setCurrentText("1x1");
    // The ratio makes photo 0 600 x 600 and photo 1 1200 x 1200. A move of 400 puts the first
    // one's centre at 1200 of 1600, but a frame 1200 wide can reach no further than 1000, so photo
    // 1 ends at 400 to 1600, which is 0.25 to 1.
    Drag(viewport, At(0, 0), At(-400, 0));
    // Takes the place of Return here: the stored values are read right after it.
    DoubleClick(viewport, At(0, 0));

    ExpectSize(0, {600, 600});
    // As far towards the same centre as its own picture allows.
    EXPECT_EQ(CropText(1), "{0,0.25,0,1,1}");
    EXPECT_EQ(RatioText(1), "1x1");
    EXPECT_EQ(CropText(2), "");
}

TEST_F(CropTool, AnImageThatLeavesTheSelectionKeepsItsEdit)
{
    Open();
    ratios->setCurrentText("1x1");
    // Photo 0 was the whole selection, so this plain click takes it out, and its square crop must
    // stay even though the edit goes on and is cancelled later.
    Select(1);
    ExpectSize(0, {1200, 1200});

    // The previewed image can still be edited when nothing is selected.
    Select(1, Qt::ControlModifier);
    ratios->setCurrentText("2x3");
    Press(Qt::Key_Escape);
    ExpectSize(0, {1200, 1200});
    EXPECT_EQ(CropText(1), "");
}

TEST_F(CropTool, ShiftKeepsTheShapeForOneDrag)
{
    SetCrop(0, kQuarter);
    Open();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::ShiftModifier, At(400, 0));
    // With Shift the frame keeps its 4:3 shape: the right side at 200 makes it 400 wide, so it
    // becomes 300 high.
    DragTo(viewport, At(200, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, At(200, 0));
    // Without Shift the same side moves alone: 300 from the centre makes 600, and the height of
    // 300 stays.
    Drag(viewport, At(200, 0), At(300, 0));
    Press(Qt::Key_Return);
    ExpectSize(0, {600, 300});
}

TEST_F(CropTool, TheSliderGivesBackWithinADragWhatItTook)
{
    Open();
    QSlider* handle = slider->findChild<QSlider*>();
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    DragTo(handle, {handle->width(), middle.y()});
    EXPECT_EQ(scene->Preview()->rotation(), 45);
    // The button is still down, so this belongs to the same drag. Half of the maximum stands for
    // no turn, and the frame is worked out from the one at the press, not from the one shrunk at
    // 45 degrees. That is why the whole photo, an empty text, comes back.
    handle->setValue(handle->maximum() / 2);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle);
    Press(Qt::Key_Return);
    EXPECT_EQ(CropText(0), "");
}

TEST_F(CropTool, TheSliderRepeatingTheAngleTurnsNothing)
{
    // Turned again at its own angle, this crop would come back a digit off.
    const QString turned = "{20,0.0990603,0.380874,0.84684,0.719126}";
    SetCrop(0, turned);
    Open();
    // The angle is already 20, so the call must leave the stored text as it is, digit for digit.
    slider->SetValueAndNotify(20);
    Press(Qt::Key_Return);
    EXPECT_EQ(CropText(0), turned);
}

TEST_F(CropTool, ReturnTakesAnAngleThatIsBeingTyped)
{
    Open();
    auto* number = slider->findChild<QLineEdit*>();
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, "-12");
    // Nothing has ended the typing before this key, so the tool has to take the number from the
    // field before it applies the crop.
    Press(Qt::Key_Return);
    EXPECT_EQ(Crop(0).angle, -12);
}

TEST_F(CropTool, RotatesByALineAndByADragOutside)
{
    SetCrop(0, kQuarter);
    Open();
    // Takes the first tool button found. The tool has others, such as "Close", so this relies on
    // the straighten button being created before them.
    auto* straighten = tool->findChild<QToolButton*>();
    QTest::mouseClick(straighten, Qt::LeftButton);
    Drag(viewport, Middle() + QPoint(-100, 0), Middle() + QPoint(100, -35));
    EXPECT_FALSE(straighten->isChecked());
    // The line rises 35 over 200, and atan(35 / 200) is 9.93 degrees.
    EXPECT_NEAR(scene->Preview()->rotation(), 9.93, 0.01);

    // The pointer goes round the centre by atan(44 / 250) = 9.98 degrees, which adds to the 9.93
    // from the line and makes 19.9.
    Drag(viewport, Middle() + QPoint(250, 0), Middle() + QPoint(250, 44));
    EXPECT_NEAR(slider->Value(), 19.9, 0.1);
    // A double click on the "Angle" label takes the turn back to 0, and after both turns the crop
    // must return to its starting text exactly.
    for (QLabel* label : tool->findChildren<QLabel*>()) {
        if (label->text() == "Angle")
            DoubleClick(label, {2, 2});
    }
    Press(Qt::Key_Return);
    EXPECT_EQ(CropText(0), kQuarter);
}

TEST_F(CropTool, AStraightenLineAfterATypedAngleTurnsWhatTheSliderTurns)
{
    Open();
    // A typed angle ends no gesture of the slider: its turns still start from the whole photo.
    slider->SetValueAndNotify(30);
    QTest::mouseClick(tool->findChild<QToolButton*>(), Qt::LeftButton);
    // The line falls by atan(73 / 200) = 20.05 degrees, which is taken from the 30 already there
    // and leaves about 10.
    Drag(viewport, Middle() + QPoint(-100, 0), Middle() + QPoint(100, 73));
    Press(Qt::Key_Return);
    const QSize image(1600, 1200);
    const double angle = StraightenedAngle(30, QLineF(0, 0, 200, 73));
    EXPECT_NEAR(angle, 10, 0.1);
    // The frame must be that of a single turn from the whole photo to the final angle. Turning the
    // frame already shrunk at 30 degrees would give a smaller one.
    EXPECT_EQ(CropText(0), RotatedInside(CropFrame::Of({}, image), angle, image).ToCrop(image).toString(false));
}

TEST_F(CropTool, AfterATurnOutsideTheSliderStillGivesBackWhatItTook)
{
    Open();
    // A typed angle ends no gesture of the slider; a turn outside then takes the frame at its press for the slider.
    slider->SetValueAndNotify(5);
    const QSize image(1600, 1200);
    const CropFrame pressed = RotatedInside(CropFrame::Of({}, image), 5, image);
    // Turns by atan(150 / 260), about 30 degrees, on top of the 5, so the slider stands near 35.
    Drag(viewport, Middle() + QPoint(300, 0), Middle() + QPoint(260, 150));
    ASSERT_GT(slider->Value(), 25);
    slider->SetValueAndNotify(10);
    Press(Qt::Key_Return);
    // The slider's 10 degrees are worked out from the frame at 5 degrees, where the outside drag
    // began, and neither from the one at 35 nor from the whole photo.
    EXPECT_EQ(CropText(0), RotatedInside(pressed, 10, image).ToCrop(image).toString(false));
}

// Repeats four drags in the view and in a single-precision model, then compares the stored text
// exactly. A step starts from the crop the last one left, so a rounding difference in one step
// would carry on to the end.
TEST_F(CropTool, DragsInTheViewStoreWhatSinglePrecisionGives)
{
    const QSize image(1600, 1200);
    for (const QString& start : {kQuarter, QString("{-9,0.3,0.25,0.7,0.7}")}) {
        SetCrop(0, start);
        Open();
        const QGraphicsItem* overlay = nullptr;
        for (const QGraphicsItem* item : tool->childItems())
            overlay = dynamic_cast<const CropOverlay*>(item) ? item : overlay;
        ASSERT_TRUE(overlay);
        // Where the overlay gets the pointer: view pixels from the frame's centre.
        const auto local = [&](QPoint point) {
            const QTransform toView = overlay->deviceTransform(widget->GetView()->viewportTransform());
            return toView.inverted().map(QPointF(point));
        };
        // Read once for the four drags, which therefore must not change the preview's scale.
        const float scale = float(scene->Preview()->scale());

        // The same drags, worked out step by step: each from the crop the one before left.
        CropAndRotationParameters crop = CropAndRotationParameters::fromString(start, false);
        // A handle's point of the frame, which the view shows upright about its centre.
        const auto handleAt = [&](double x, double y) {
            const single::Held held = single::Hold(crop, image);
            return At(x * held.w / 2, y * held.h / 2);
        };
        for (int step = 0; step < 4; ++step) {
            // The steps take the right side, the upper left corner, the inside and the bottom
            // side. The region passed to the model below has to name the same part, or the two
            // would work out different drags.
            const QPoint press = step == 0   ? handleAt(1, 0)
                                 : step == 1 ? handleAt(-1, -1)
                                 : step == 2 ? handleAt(0, 0)
                                             : handleAt(0, 1);
            // The corner goes a fifth of the way to the centre, with Shift held. The last drag
            // goes 900 view pixels down to run into the photo's edge, so the limit is compared
            // too.
            const QPoint to = step == 0   ? press + QPoint(61, 13)
                              : step == 1 ? Middle() + (press - Middle()) * 0.8
                              : step == 2 ? press + QPoint(-47, 29)
                                          : press + QPoint(20, 900);
            const int region = step == 0 ? 6 : step == 1 ? 8 : step == 2 ? 3 : 7;
            const bool shift = step == 1;
            QTest::mousePress(viewport, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier, press);
            // The model knows just the press and the end point, so this stop halfway must leave no
            // trace in the result.
            DragTo(viewport, (press + to) / 2);
            DragTo(viewport, to);
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
            crop = single::Dragged(crop, image, region, local(press), local(to), shift, scale);
        }
        Press(Qt::Key_Return);
        EXPECT_EQ(CropText(0), single::Stored(crop)) << start.toStdString();
    }
}

TEST_F(CropTool, DialogsAndOpenListsKeepTheirKeys)
{
    Open();
    // Has to be set up before the entry is chosen, because "Custom..." opens its dialog within
    // that call, which returns once the dialog is closed.
    InNextDialog([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    ratios->setCurrentText("Custom...");
    ratios->showPopup();
    // Return picks an entry in the open list and must not also apply the crop and close the tool.
    QTest::keyClick(ratios->view(), Qt::Key_Return);
    EXPECT_TRUE(tool->IsActive());
}

TEST_F(CropTool, AResetCanBeCancelledButARevertCannot)
{
    SetCrop(0, kQuarter);
    Open();
    // A reset counts as part of the edit, so Escape brings the old crop back, while the Revert
    // below has replaced what Escape goes back to.
    tool->setToDefault();
    EXPECT_EQ(ratios->currentText(), "Original");
    Press(Qt::Key_Escape);
    EXPECT_EQ(CropText(0), kQuarter);

    Open();
    tool->Revert();
    Press(Qt::Key_Escape);
    EXPECT_EQ(CropText(0), "");
}

TEST_F(CropTool, OpenedFromTheGridItGoesBackThere)
{
    scene->ZoomGrid();
    ASSERT_SOON(scene->State() == SceneState::Grid);
    Open();
    ratios->setCurrentText("1x1");
    Press(Qt::Key_Return);
    ASSERT_SOON(scene->State() == SceneState::Grid);
    ExpectSize(0, {1200, 1200});
}

TEST_F(CropTool, LeavingForTheGridApplies)
{
    Open();
    ratios->setCurrentText("1x1");
    scene->ZoomGrid();
    // Not awaited: the edit is applied and the panel closed within ZoomGrid, before the change of
    // view is complete.
    EXPECT_FALSE(panel->IsExpanded());
    ExpectSize(0, {1200, 1200});
}

TEST_F(CropTool, TheFrameOutlastsAResizeAndAnOutsideCrop)
{
    Open();
    ratios->setCurrentText("Free");
    widget->resize(1300, 900);
    SetCrop(0, kQuarter);
    // The crop stored from outside must give way to the tool's own frame, which is still the whole
    // photo and so an empty text.
    ASSERT_SOON(viewport->width() == 1300 && CropText(0).isEmpty());
    // At uses the scale after the resize. The left side of the whole photo goes from 800 to 500
    // left of the centre, which leaves 1000 x 1200.
    Drag(viewport, At(-800, 0), At(-500, 0));
    Press(Qt::Key_Return);
    ExpectSize(0, {1000, 1200});
}

TEST_F(CropTool, ThePanelAsksForLittleRoomAndEndsWithCloseAtTheRight)
{
    Open();
    EXPECT_EQ(tool->sizeHint(), QSize(200, 60));
    QToolButton* close = nullptr;
    for (QToolButton* button : tool->findChildren<QToolButton*>())
        close = button->text() == "Close" ? button : close;
    ASSERT_NE(close, nullptr);
    // QRect::right() is the last pixel inside, hence the 1 taken off the width.
    EXPECT_EQ(close->geometry().right(), tool->width() - 1 - tool->layout()->contentsMargins().right());

    // The first row: the label, the box and a gap of 2, none of them stretched.
    const auto* ratioRow = static_cast<const QBoxLayout*>(tool->layout()->itemAt(0)->layout());
    ASSERT_EQ(ratioRow->count(), 3);
    EXPECT_EQ(static_cast<QLabel*>(ratioRow->itemAt(0)->widget())->text(), "Aspect Ratio");
    EXPECT_EQ(ratioRow->itemAt(1)->widget(), ratios);
    EXPECT_EQ(ratioRow->itemAt(2)->spacerItem()->sizeHint().width(), 2);
    for (int i = 0; i < ratioRow->count(); ++i)
        EXPECT_EQ(ratioRow->stretch(i), 0) << i;

    // The angle slider's empty label takes a line above its groove, which so lies below the top of the "Angle" label
    // beside it, 10 down in its row.
    const auto* sliderLabel = slider->findChild<QLabel*>("SliderLabel");
    EXPECT_TRUE(sliderLabel->isVisible());
    EXPECT_EQ(sliderLabel->text(), "");
    const QLabel* angle = nullptr;
    for (const QLabel* label : tool->findChildren<QLabel*>())
        angle = label->text() == "Angle" ? label : angle;
    ASSERT_NE(angle, nullptr);
    const auto top = [this](const QWidget* widget) { return widget->mapTo(tool, QPoint()).y(); };
    EXPECT_GT(top(slider->findChild<QSlider*>()), top(angle));
}

TEST(CropOverlay, TheRotationGuidesFadeWithTheShorterSideInWholePixels)
{
    // The frame is drawn 480 view pixels wide, whatever its size in the image; the guides' alpha is read off the
    // first vertical one, where it crosses no other line.
    const struct {
        // The values fit the shorter side cut to whole pixels, times 64 / 240, cut again and held
        // at 64. For 123.9 that is 123 x 64 / 240 = 32.8, so 32; without the first cut it would be
        // 33.
        QSizeF frame;
        int alpha;
    } cases[] = {{{3.75, 3.75}, 0},  {{3.99, 3.99}, 0},    {{4, 4}, 1},      {{120, 120}, 32},
                 {{123.9, 500}, 32}, {{239.9, 239.9}, 63}, {{240, 240}, 64}, {{1000, 1000}, 64}};
    for (const auto& [size, alpha] : cases) {
        QGraphicsRectItem parent;
        parent.setFlag(QGraphicsItem::ItemIgnoresTransformations);
        // Declared after its parent and so destroyed first. In the other order the parent would
        // delete a child that lives on the stack.
        CropOverlay overlay(&parent);
        const double scale = 480 / size.width();
        overlay.SetLayout({{{500, 500}, size, 0}, {2000, 2000}, scale, QRectF(-300, -300, 600, 600)});
        overlay.ShowRotationGuides(true);

        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(300, 300);
        // There is no style option and no widget, so the overlay has to paint from its layout and
        // the painter alone.
        overlay.paint(&painter, nullptr, nullptr);
        painter.end();

        int least = 0;
        // The frame's left side is at 300 - 240 = 60, and the guide is looked for around 100. If
        // no pixel shows, least stays 0, which is what the smallest frames expect.
        for (int x = 94; x <= 106; ++x) {
            if (const int shown = qAlpha(image.pixel(x, 80)); shown > 0 && (least == 0 || shown < least))
                least = shown;
        }
        EXPECT_EQ(least, alpha) << size.width() << " x " << size.height();
    }
}

TEST(CropOverlay, DrawsItsLinesInDevicePixelsOnASharperScreen)
{
    QGraphicsRectItem parent;
    parent.setFlag(QGraphicsItem::ItemIgnoresTransformations);
    CropOverlay overlay(&parent);
    overlay.SetLayout({{{500, 500}, {480, 480}, 0}, {2000, 2000}, 1, QRectF(-300, -300, 600, 600)});
    overlay.ShowRotationGuides(true);

    QImage image(1200, 1200, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(300, 300);
    overlay.paint(&painter, nullptr, nullptr);
    painter.end();

    // Across the frame's left side, 240 view pixels left of the centre, on a row that no other line crosses: 3 device
    // pixels of the light pen, the black one of 1 among them.
    QList<QRgb> across;
    // The left side is at view pixel 300 - 240 = 60, which is device pixel 120 at a ratio of 2,
    // the middle of this range.
    for (int x = 100; x < 140; ++x) {
        if (const QRgb pixel = image.pixel(x, 590); qAlpha(pixel) > 0)
            across << pixel;
    }
    EXPECT_EQ(across.size(), 3);
    EXPECT_EQ(std::count(across.begin(), across.end(), qRgb(0, 0, 0)), 1);
}
