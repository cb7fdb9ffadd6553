/*
 * Drives the focus region editor and the aperture picker as a user would, with mouse, key and
 * button events, and checks what they report. The `RegionEditor` fixture stands in for the owner
 * of the control: a reported value is stored in `m_reported` and pushed straight back into the
 * control. Tests then read that store, so they see what left the control and not its inner state.
 * Tests of cursors, tool tips, drawn points and aperture shapes need no window and call the
 * functions or a control of their own directly.
 */
#include "look/filter/LookKeys.h"
#include "look/lensblur/aperture/ApertureKernel.h"
#include "look/ui/lensblur/InPreviewRegionsControl.h"
#include "look/ui/lensblur/KernelControl.h"
#include "look/ui/lensblur/RegionHints.h"
#include "ovlib/image/Image.h"
#include "support/FakeWindowSession.h"
#include "support/Gestures.h"
#include "support/MediaLibraryTest.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {

// The text starts with the number of regions, so "0" is an empty list. The first region's zero
// centre is the middle of the picture, pixel (500, 500) here.
const QString kRadial = "1 0 1 0 0 0.2 0.2 0 0.4";
constexpr IntRect kImage(0, 0, 1000, 1000);

/// A picture at half size, with the editor over it and its panel beside it.
class RegionEditor : public MediaLibraryTest {
protected:
    RegionEditor()
    {
        // At half scale the 1000-pixel picture fills the 500-unit scene, so one screen pixel is
        // two picture pixels. The view is a little larger than the scene, which leaves no need to
        // scroll.
        m_picture->setScale(0.5);
        m_control->setParentItem(m_picture);
        // Set before the signals are connected, so that `m_reported` starts empty and a test can
        // tell whether anything was reported.
        m_control->SetValueWithKey(Key::FocusRegions, kRadial);
        m_scene.setSceneRect(0, 0, 500, 500);
        m_view->setFixedSize(520, 520);

        // The layout makes the window the parent of the view and the control, so the window
        // deletes both.
        auto* layout = new QHBoxLayout(&m_window);
        layout->addWidget(m_view);
        layout->addWidget(m_control);

        QObject::connect(m_control, &ParameterControl::ValueChanged, [this](FourCC key, const QVariant& value) {
            m_reported.SetValue(key, value);
            // The echo arrives while a drag may still be running. It must not end that drag,
            // although a value pushed from elsewhere does.
            m_control->SetValueWithKey(key, value);
        });
        QObject::connect(m_control, &ParameterControl::AddUndoStep, [this] { ++m_undoSteps; });
        // Key events go to the focus widget, and there is one only while the window is active.
        EXPECT_TRUE(ShowActive(m_window));
    }

    // Goes from picture pixels through the scene to the viewport: (600, 440) becomes (300, 220).
    // Even coordinates land on whole screen pixels, which lets the tests use a tolerance of 0.01.
    QPoint OnScreen(QPointF pixel) const { return m_view->mapFromScene(m_picture->mapToScene(pixel)); }
    void Click(QPointF pixel) { QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, OnScreen(pixel)); }
    static void Type(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Matches from the start of the tool tip, so "Add planar" does not find the "Add half planar"
    // button.
    QToolButton* Button(const QString& toolTip) const
    {
        const auto buttons = m_control->findChildren<QToolButton*>();
        return *std::ranges::find_if(buttons,
                                     [&](QToolButton* button) { return button->toolTip().startsWith(toolTip); });
    }

    FocusRegionList Reported() const
    {
        FocusRegionList list;
        list.FromString(GetParamText(m_reported, Key::FocusRegions));
        return list;
    }

    // Measured in picture pixels, and only meaningful while the reported list has a current
    // region.
    double DistanceOfCurrentFrom(QPointF pixel) const
    {
        return QLineF(Reported().Current()->CentreInImage(kImage), pixel).length();
    }

    FakeWindowSession m_session;
    MediaParams m_reported;
    int m_undoSteps = 0;

    QGraphicsScene m_scene;
    // Declared after the scene and so destroyed before it: the control, which is also an item in
    // that scene, is deleted by the window while its parent item still exists.
    QWidget m_window;
    QGraphicsItem* m_picture = m_scene.addRect(0, 0, 1000, 1000, Qt::NoPen, Qt::black);
    QGraphicsView* m_view = new QGraphicsView(&m_scene);
    InPreviewRegionsControl* m_control =
        new InPreviewRegionsControl(m_session.link, Key::FocusRegions, Qt::white, nullptr, Key::BokehPreviewMode,
                                    BokehPreviewMode::Picture, BokehPreviewMode::DepthMap);
};

TEST_F(RegionEditor, ADragIsOneUndoStepAndArrowKeysNudgeByScreenPixels)
{
    // The press reports nothing; each of the two moves reports where the region is.
    int reports = 0;
    QObject::connect(m_control, &ParameterControl::ValueChanged, [&] { ++reports; });
    Drag(m_view->viewport(), OnScreen({500, 500}), OnScreen({600, 440}));
    EXPECT_LT(DistanceOfCurrentFrom({600, 440}), 0.01);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(m_undoSteps, 1);

    // One screen pixel to the left is two picture pixels at half scale, so 600 becomes 598. The
    // nudge is reported but adds no undo step.
    Type(Qt::Key_Left);
    EXPECT_LT(DistanceOfCurrentFrom({598, 440}), 0.01);
    EXPECT_EQ(m_undoSteps, 1);
}

TEST_F(RegionEditor, APushedValueEndsARunningDrag)
{
    QTest::mousePress(m_view->viewport(), Qt::LeftButton, {}, OnScreen({500, 500}));
    // The empty list arrives between press and release. The later move and release must then do
    // nothing, and the empty `m_reported` also shows that a pushed value is not reported back.
    m_control->SetValueWithKey(Key::FocusRegions, "0");
    DragTo(m_view->viewport(), OnScreen({600, 600}));
    QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, {}, OnScreen({600, 600}));
    EXPECT_TRUE(m_reported.IsEmpty());
    EXPECT_EQ(m_undoSteps, 0);
}

TEST_F(RegionEditor, ButtonsAddUpToTwentyRegionsAndResetToOne)
{
    for (int i = 0; i < 25; ++i)
        Button("Add half planar")->click();
    // One region is there at the start, so 19 of the 25 clicks add one. The other six change
    // nothing and leave no undo step.
    EXPECT_EQ(Reported().Count(), 20);
    EXPECT_EQ(m_undoSteps, 19);
    EXPECT_LT(DistanceOfCurrentFrom({500, 500}), 100.1);

    // Going from 20 regions to 19 makes room again, so adding is enabled.
    Button("Delete")->click();
    EXPECT_TRUE(Button("Add radial")->isEnabled());
    Button("Reset")->click();
    EXPECT_EQ(Reported().ToString(), "1 0 3 0 0 50 0.1 0 1");
    Button("Delete")->click();
    EXPECT_FALSE(Button("Delete")->isEnabled());
    // With the list empty, Home still works and brings back the radial region, whereas the Reset
    // button gave one of another type.
    Type(Qt::Key_Home);
    EXPECT_EQ(Reported().ToString(), kRadial);
}

TEST_F(RegionEditor, DeleteTakesTheClickedRegionAndNotTheWindowsShortcut)
{
    bool shortcutFired = false;
    // Qt offers a key to the focus widget as a shortcut override before it fires a shortcut. The
    // shortcut stays silent only if the editor accepts that offer.
    QObject::connect(new QShortcut(Qt::Key_Delete, &m_window), &QShortcut::activated, [&] { shortcutFired = true; });
    m_control->SetValueWithKey(Key::FocusRegions, "2 0 1 0 0 0.2 0.2 0 0.4 2 0.1 0 50 0.1 0 1");

    // The click makes the second region current, which is not a change of value and so is not
    // reported. Its centre value of 0.1 is about 141 pixels of the picture's 1414-pixel diagonal,
    // hence 641.
    Click({641, 500});
    EXPECT_TRUE(m_reported.IsEmpty());
    Type(Qt::Key_Delete);
    EXPECT_EQ(GetParamText(m_reported, Key::FocusRegions), kRadial);
    EXPECT_FALSE(shortcutFired);

    // A click outside both regions leaves none current: the editor fades to half opacity and lets
    // Delete through to the window.
    Click({10, 10});
    EXPECT_EQ(m_control->opacity(), 0.5);
    Type(Qt::Key_Delete);
    EXPECT_TRUE(shortcutFired);
}

TEST_F(RegionEditor, TheMaskShowsWhileItsButtonIsHeld)
{
    // The add, delete and reset buttons are tool buttons, which are not `QPushButton`s, so this
    // finds the mask button.
    auto* button = m_control->findChild<QPushButton*>();
    QTest::mousePress(button, Qt::LeftButton);
    EXPECT_EQ(GetParamCode(m_reported, Key::BokehPreviewMode), BokehPreviewMode::DepthMap);
    QTest::mouseRelease(button, Qt::LeftButton);
    EXPECT_EQ(GetParamCode(m_reported, Key::BokehPreviewMode), BokehPreviewMode::Picture);
}

TEST_F(RegionEditor, StepsAsideWhileTheUnprocessedPictureIsShown)
{
    // The picture is black, so a pixel with any grey in it was drawn by the editor. Grabbing the
    // viewport paints it anew, so the changed flag shows without an explicit update.
    const auto handleShows = [this] {
        return qGray(m_view->viewport()->grab().toImage().pixel(OnScreen({670, 500}))) > 0;
    };
    EXPECT_TRUE(handleShows());

    m_session.showingOriginal = true;
    EXPECT_FALSE(handleShows());
    Drag(m_view->viewport(), OnScreen({500, 500}), OnScreen({600, 440}));
    EXPECT_TRUE(m_reported.IsEmpty());
}

TEST_F(RegionEditor, TheAddButtonsShareTheWidthOfTheWidest)
{
    int widest = 0;
    for (const char* toolTip : {"Add radial", "Add planar", "Add half planar"})
        widest = std::max(widest, Button(toolTip)->sizeHint().width());
    for (const char* toolTip : {"Add radial", "Add planar", "Add half planar"})
        EXPECT_EQ(Button(toolTip)->minimumWidth(), widest) << toolTip;
}

TEST_F(RegionEditor, KeysAreTheEditorsWhileARegionIsCurrentAndReleasesGoOn)
{
    // Whether a key that the control's widget gets stops there, and where the current region is after it.
    const auto send = [this](QEvent::Type type, int key, bool repeat = false) {
        // A key event starts out accepted, so it goes on only if the control ignores it. Sending
        // it straight to the control leaves focus and shortcuts out of the test.
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(m_control, &event);
        return event.isAccepted();
    };
    struct Case {
        QString regions;
        bool visible;
        int key;
        bool taken; ///< The press.
        // Picture pixels to the left; 0 means that nothing may be reported.
        double moved;
    };
    // Without a region both keys pass through. With one, both are taken, even X, which does
    // nothing, and even when the editor is not visible, though Left then moves nothing.
    for (const auto& [regions, visible, key, taken, moved] :
         {Case{"0", true, Qt::Key_Left, false, 0}, Case{"0", true, Qt::Key_X, false, 0},
          Case{kRadial, true, Qt::Key_Left, true, 2}, Case{kRadial, true, Qt::Key_X, true, 0},
          Case{kRadial, false, Qt::Key_Left, true, 0}, Case{kRadial, false, Qt::Key_X, true, 0}}) {
        m_control->SetValueWithKey(Key::FocusRegions, regions);
        m_control->SetVisible(visible);
        // Clears what the case before reported, so that an empty store means this press reported
        // nothing.
        m_reported = {};
        EXPECT_EQ(send(QEvent::KeyPress, key), taken) << regions.toStdString() << visible << key;
        if (moved > 0)
            EXPECT_LT(DistanceOfCurrentFrom({500 - moved, 500}), 0.01);
        else
            EXPECT_TRUE(m_reported.IsEmpty()) << regions.toStdString() << visible << key;
        for (const bool repeat : {true, false})
            EXPECT_FALSE(send(QEvent::KeyRelease, key, repeat)) << regions.toStdString() << visible << key;
    }

    // A release that acts goes on too.
    m_control->SetValueWithKey(Key::FocusRegions, kRadial);
    // Delete acts on the release, not the press. The editor is still set invisible by the last
    // case, and the region is deleted all the same.
    EXPECT_FALSE(send(QEvent::KeyRelease, Qt::Key_Delete));
    EXPECT_EQ(GetParamText(m_reported, Key::FocusRegions), "0");
}

TEST_F(RegionEditor, AnActionIsReportedBeforeTheButtonsFollowIt)
{
    std::vector<bool> deleteEnabledWhenReported;
    // The fixture's slot was connected first, so the value has already been pushed back when this
    // one runs, and the buttons must still show the old state. Deleting the only region therefore
    // sees true, and adding the next one sees false.
    QObject::connect(m_control, &ParameterControl::ValueChanged,
                     [&] { deleteEnabledWhenReported.push_back(Button("Delete")->isEnabled()); });
    Button("Delete")->click();
    Button("Add planar")->click();
    EXPECT_EQ(deleteEnabledWhenReported, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Button("Delete")->isEnabled());
}

using RegionHints = LookTest;

TEST_F(RegionHints, EachPartHasItsToolTipAndCursor)
{
    // An unturned region of each kind in a 1000 x 1000 picture, and a point up and to the right of its centre.
    FocusRegionList regions;
    regions.FromString("2 0 1 0 0 0.2 0.2 0 0.4 2 0 0 0.1 0.1 0 1");
    const QPointF point(600, 400);
    const QSize side(20, 20);
    struct Case {
        RegionPart part;
        const char* radialTip;
        const char* planarTip;
        QPoint radialHotSpot; ///< (-1, -1) for a cursor turned by the angle at the point, hot in its middle.
        QPoint planarHotSpot;
    };
    const QPoint middle(10, 10);
    const QPoint turned(-1, -1);
    for (const auto& [part, radialTip, planarTip, radialHotSpot, planarHotSpot] : {
             Case{RegionPart::None, "", "", {0, 0}, {0, 0}},
             Case{RegionPart::Marker, "Click to expand this collapsed region", "Click to expand this collapsed region",
                  middle, middle},
             Case{RegionPart::Body, "Click to drag this region", "Click to drag this region", middle, middle},
             Case{RegionPart::InnerEdge, "Drag to stretch or shrink the region", "Drag to rotate this region", turned,
                  turned},
             Case{RegionPart::OuterEdge, "Drag to increase or decrease feathering",
                  "Drag to increase or decrease feathering", turned, middle},
             Case{RegionPart::RightHandle,
                  "Drag to stretch and rotate this region",
                  "Click to drag this region",
                  {0, 0},
                  {0, 0}},
             Case{RegionPart::BottomHandle,
                  "Drag to stretch and rotate this region",
                  "Click to drag this region",
                  {0, 0},
                  {0, 0}},
         }) {
        // Index 0 is the radial region and index 1 the planar one, in the order of the text above.
        for (int i = 0; i < 2; ++i) {
            const SingleRegion& region = *regions.At(i);
            EXPECT_EQ(RegionToolTip(region.TypeNumber(), part), i == 0 ? radialTip : planarTip) << int(part) << i;
            const QCursor cursor = RegionCursor(region, part, point, kImage);
            const QPoint hotSpot = i == 0 ? radialHotSpot : planarHotSpot;
            if (hotSpot == turned) {
                // Turned by an eighth, a 20-pixel square grows to about 28.
                EXPECT_GT(cursor.pixmap().width(), 26) << int(part) << i;
                EXPECT_EQ(cursor.hotSpot(), QPoint(cursor.pixmap().width() / 2, cursor.pixmap().height() / 2));
            } else {
                EXPECT_EQ(cursor.pixmap().size(), side) << int(part) << i;
                EXPECT_EQ(cursor.hotSpot(), hotSpot) << int(part) << i;
            }
        }
    }

    // The band edge of a planar region is turned a quarter from its angle: upright for an unturned one.
    const QImage upright = RegionCursor(*regions.At(1), RegionPart::OuterEdge, point, kImage).pixmap().toImage();
    const QImage resize = QPixmap(":/cursors/directional_resize_16_cursor.png").toImage();
    // Gives the largest difference in alpha or grey at any pixel. It reads `other` within the
    // bounds of `upright`, so the sizes have to be asserted equal before it is called.
    const auto largestDifference = [&](const QImage& other) {
        int largest = 0;
        for (int y = 0; y < upright.height(); ++y) {
            for (int x = 0; x < upright.width(); ++x) {
                const QRgb a = upright.pixel(x, y);
                const QRgb b = other.pixel(x, y);
                largest = std::max({largest, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qGray(a) - qGray(b))});
            }
        }
        return largest;
    };
    ASSERT_EQ(upright.size(), resize.size());
    EXPECT_LT(largestDifference(resize.transformed(QTransform().rotate(90))), 16);
    // The unturned image must differ clearly, or the check before it would also pass for a cursor
    // that looks the same both ways.
    EXPECT_GT(largestDifference(resize), 128);
}

using RegionActions = LookTest;

TEST_F(RegionActions, EveryActionDrawsItsPointWhetherItUsesItOrNot)
{
    // Clicks the buttons in turn on an editor of its own, and gives the centre of the last region.
    const auto lastCentre = [](std::initializer_list<const char*> toolTips) {
        const WindowSessionLink noWindow;
        InPreviewRegionsControl control(noWindow, Key::FocusRegions, Qt::white, nullptr, Key::BokehPreviewMode,
                                        BokehPreviewMode::Picture, BokehPreviewMode::DepthMap);
        // Each report overwrites the one before, so the list after the last click remains. Nothing
        // pushes values back here; the clicks build on the control's own list.
        QString reported;
        QObject::connect(&control, &ParameterControl::ValueChanged,
                         [&](FourCC, const QVariant& value) { reported = value.toString(); });
        const auto buttons = control.findChildren<QToolButton*>();
        for (const char* toolTip : toolTips)
            (*std::ranges::find_if(buttons, [&](auto* button) {
                return button->toolTip().startsWith(toolTip);
            }))->click();
        FocusRegionList regions;
        regions.FromString(reported);
        return regions.At(regions.Count() - 1)->geometry.centre;
    };

    // Editors made within the same second draw the same points: a delete or a reset in between takes one of them.
    struct Case {
        // Both sequences have the same number of clicks, so their last regions get the same point
        // only if the delete or reset used one up as an add does.
        std::initializer_list<const char*> withAction;
        std::initializer_list<const char*> withoutIt;
    };
    for (const auto& [withAction, withoutIt] :
         {Case{{"Add radial", "Delete", "Add radial"}, {"Add radial", "Add radial", "Add radial"}},
          Case{{"Reset", "Add planar"}, {"Add radial", "Add planar"}}}) {
        QPointF drawn;
        QPointF expected;
        // Repeats until the clock shows the same second before and after both editors have run. If
        // it ticks over in between, their points may differ for that reason alone, and the pair is
        // made again.
        for (std::time_t second = 0; second != std::time(nullptr);) {
            second = std::time(nullptr);
            drawn = lastCentre(withAction);
            expected = lastCentre(withoutIt);
        }
        EXPECT_EQ(drawn, expected) << *withAction.begin();
        // Two centres left at the origin would be equal too, so this makes sure that a point was
        // drawn.
        EXPECT_NE(drawn, QPointF());
    }
}

using AperturePicker = LookTest;

TEST_F(AperturePicker, DrawsAndNamesTheShapes)
{
    const WindowSessionLink noWindow;
    KernelControl picker(noWindow, Key::ApertureShape, {}, {}, {60, 60}, nullptr);
    // Moving on from four blades checks the order of the shapes as well. The display name drops
    // the part up to the "&".
    picker.SetValueWithKey(Key::ApertureShape, "Internal&4 Blades");
    picker.MoveToNext();
    EXPECT_EQ(picker.GetDisplayName(picker.GetCurrentImage()), "5 Blades");

    // A pentagon with one corner to the right.
    const SingleChannelImage<float> image(*picker.GetImage(picker.GetCurrentImage()));
    EXPECT_EQ(image(30, 30), 1);
    EXPECT_GT(image(55, 30), 0.5);
    // Both side points are 25 pixels from the middle, but the left side of the pentagon is flat.
    // Even with corners 30 pixels out it lies at 30 × cos 36°, about 24.3, so this point is
    // outside.
    EXPECT_EQ(image(5, 30), 0);
    EXPECT_EQ(picker.GetImage("Internal&12 Blades"), nullptr);
}

TEST_F(AperturePicker, AnswersForItsShapes)
{
    const WindowSessionLink noWindow;
    const KernelControl picker(noWindow, Key::ApertureShape, {}, {}, {60, 60}, nullptr);
    EXPECT_EQ(picker.GetImageNames(), BuiltInApertureNames());
    EXPECT_EQ(picker.GetImageList(), BuiltInApertureNames());
    // A short name needs exactly one "&" with text after it; anything else gives an empty string.
    for (const auto& [name, shortName] :
         {std::pair("Internal&Heart", "Heart"), {"Heart", ""}, {"a&b&c", ""}, {"&", ""}, {"Internal&", ""}})
        EXPECT_EQ(picker.GetShortName(name), shortName) << name;
    EXPECT_TRUE(picker.GetBoolOption());
    EXPECT_EQ(picker.GetSharedResource(), nullptr);
    EXPECT_EQ(picker.GetCollectionName(), "Kernel Shapes");
    EXPECT_EQ(picker.GetDisplayName("Internal&Heart"), "Heart");
    // Unlike the short name, the display name falls back to the whole text when there is no "&".
    EXPECT_EQ(picker.GetDisplayName("Oval"), "Oval");
}

} // namespace
