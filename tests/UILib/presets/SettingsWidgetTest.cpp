/*
 * Drives the preset panel with synthetic mouse, key, menu and drop events and checks the window's
 * parameters, the undo steps and the painted pixels. The presets written at set-up carry the
 * contrasts 10, 20 and 30, so the contrast in the window tells which one was applied. Parameters
 * travel from the panel through the manager's signal into the window, while undo steps are counted
 * from a signal of the panel. Pictures come from a source that notes requests and answers when a
 * test emits its signal, which lets the states in between be checked. Categories start closed and
 * open with an animation, so positions are read after it has settled.
 */
#include "UILib/presets/SettingsWidget.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "TwoImageWindow.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/presets/browser/SettingsView.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "support/FakeHostAdapter.h"
#include "support/Gestures.h"
#include "support/PresetTest.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QToolButton>

#include <cmath>

namespace {

// A key starts with a mark for its root, ">" for a factory preset and "<" for a user's, followed
// by the file's path below that root. Category and name are joined by two underscores.
const QString kSoft = ">/Film__Soft.f1s";
const QString kVivid = ">/Film__Vivid.f1s";
const QString kWarm = "</Mine__Warm.f1s";

/// Notes what is asked for, and leaves the answering to the test.
struct NotingSource final : IThumbnailSource {
    QSize PixelSize() const override { return {3000, 2000}; }
    // Answers at exactly the size asked for, or with a null image when nothing is cached, in which
    // case the scene has to request the plain image and wait for it.
    QImage ClosestAtHand(QSize size) override
    {
        closestAskedFor = size;
        return cached ? Plain(size) : QImage();
    }
    // Asking twice for one key leaves a single entry in owed, with the newer size, but adds to
    // asked and requests both times. Repeated requests therefore show up in those two.
    void Request(const QString& key, QSize size) override
    {
        owed[key] = size;
        asked << key;
        ++requests;
    }
    void Cancel(const QString& key) override { owed.remove(key); }

    static QImage Plain(QSize size)
    {
        QImage plain(size, QImage::Format_RGB32);
        // Blue marks the plain image; tests answer renders in red, so a single pixel tells which
        // of the two is on the screen.
        plain.fill(Qt::blue);
        return plain;
    }

    bool cached = true; ///< Whether the plain image is at hand at once.
    // What was requested and not cancelled, with its size. Emitting done does not take an entry
    // out by itself; a test that wants it gone takes or clears it.
    QMap<QString, QSize> owed;
    QStringList asked; ///< In the order of asking.
    // Compared before and after a step to prove that nothing was asked for anew.
    int requests = 0;
    QSize closestAskedFor; ///< The size of the plain image, last asked for.
};

/// The box around the pixels of the area that are clearly brighter than the view's background; null when there are
/// none.
QRect BrightPixels(const QImage& image, QRect area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A null box united with a pixel becomes that pixel, so the box grows from the first
            // hit. The limit of 110 leaves out the list's dividers, whose grey is 75.
            if (qGray(image.pixel(x, y)) > 110)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Holds a window, a manager and a panel that work together as in a run of the program, with
// helpers that turn preset keys into places in the viewport and send events there.
class SettingsWidgetTest : public PresetTest {
protected:
    void SetUp() override
    {
        WritePreset(Factory("Velumine"), "Film", "Soft", 10);
        WritePreset(Factory("Velumine"), "Film", "Vivid", 20, FilterMode::BlackAndWhite);
        WritePreset(User("Velumine"), "Mine", "Warm", 30);
        m_manager = std::make_unique<SettingsManager>(PresetRoots::Current);
        m_manager->SetSession(&m_window.link);
        // Copies the parameters into the window, which is what Contrast() reads; hovering and
        // clicking both show up through it.
        QObject::connect(m_manager.get(), &SettingsManager::newParametersFromSettingsManager,
                         [this](const MediaParamsPtr& params) { m_window.parameters = *params; });
        Open();
    }

    void Open(OVRollUpControl* folders = nullptr)
    {
        // The old panel has to go first: the assignment below would otherwise build the new one
        // while the old one still lives on the same manager. Tests call this again to see what a
        // new panel remembers.
        m_panel.reset();
        m_panel = std::make_unique<SettingsWidget>(
            nullptr, PresetPanelServices{*m_manager, *MediaCache::Instance(), m_window.link}, folders);
        QObject::connect(m_panel.get(), &SettingsWidget::AddUndoStep, [this] { ++m_window.undoSteps; });
        // The size is fixed because limits on how many thumbnails are in view, such as 14
        // requests, depend on it.
        m_panel->setGeometry(100, 100, 320, 700);
        ASSERT_TRUE(ShowActive(*m_panel));
        ChangeImage();
    }

    SettingsScene& Scene() const { return m_panel->Scene(); }
    SettingsView& View() const { return *m_panel->findChild<SettingsView*>(); }

    void ChangeImage(bool cached = true)
    {
        auto source = std::make_unique<NotingSource>();
        source->cached = cached;
        // The pointer is taken before the move, after which the local one is null. The scene owns
        // the source, and from here on the tests see the requests made to the new one alone.
        m_source = source.get();
        Scene().SetCurrentImage(std::move(source));
    }

    void Settle() const
    {
        // Waits until no category is moving, since a position read during the animation would be
        // out of date by the time of the click. A failed ASSERT leaves this helper but not the
        // test that called it.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return std::ranges::none_of(Scene().Categories(), &CategoryObject::IsAnimating); }));
    }

    void Click(QPoint position) const { QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, position); }

    void ToggleCategory(int index) const
    {
        // The place must be within the viewport, as nothing is scrolled into view before the
        // click.
        Click(View().mapFromScene(Scene().Categories()[index]->sceneBoundingRect().center()));
        Settle();
    }

    // The part is a member function that returns a rectangle in the thumbnail's coordinates: the
    // picture by default, or StarRect for the star. The key must belong to an existing thumbnail,
    // whose category should be open and settled for the place to be of use.
    QPoint Centre(const QString& key, QRectF (SettingThumbnail::*part)() const = &SettingThumbnail::Face) const
    {
        const SettingThumbnail* thumbnail = Scene().Thumbnail(key);
        return View().mapFromScene(thumbnail->mapToScene((thumbnail->*part)().center()));
    }

    void Hover(const QString& key) const { HoverAt(Centre(key)); }
    void HoverAt(QPoint position) const
    {
        // Sent straight to the viewport, with no button held, so the result does not depend on
        // where the real pointer is.
        QMouseEvent move(QEvent::MouseMove, position, View().viewport()->mapToGlobal(position), {}, {}, {});
        QApplication::sendEvent(View().viewport(), &move);
    }

    /// Whether a request for a context menu there opened one; it is closed again.
    bool OpensMenu(QPoint position) const
    {
        bool opened = false;
        bool looked = false;
        // Set up before the request because a menu may run its own event loop and keep sendEvent
        // from returning; the timer then fires within that loop and closes it.
        QTimer::singleShot(0, [&] {
            if (QWidget* menu = QApplication::activePopupWidget()) {
                opened = true;
                menu->close();
            }
            looked = true;
        });
        QContextMenuEvent request(QContextMenuEvent::Mouse, position, View().viewport()->mapToGlobal(position));
        QApplication::sendEvent(View().viewport(), &request);
        // When no menu opens, the timer fires here. The wait also keeps the two local flags alive
        // until the timer's function, which refers to them, has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return looked; }));
        return opened;
    }

    void Leave() const
    {
        // A pointer that leaves the view leaves its viewport as well, so both widgets get the
        // event.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(View().viewport(), &leave);
        QApplication::sendEvent(&View(), &leave);
    }

    /// The busy indicator that the thumbnail shows at present; null when it shows none.
    const QGraphicsPixmapItem* VisibleSpinner(const QString& key) const
    {
        for (const QGraphicsItem* child : Scene().Thumbnail(key)->childItems()) {
            const auto* pixmap = dynamic_cast<const QGraphicsPixmapItem*>(child);
            // The spinner is told from the star by its scale: it is drawn at half size, the star
            // at 1.
            if (pixmap && pixmap->scale() == 0.5 && pixmap->isVisible())
                return pixmap;
        }
        return nullptr;
    }

    QToolButton* Button(const QString& toolTipStart) const
    {
        const auto buttons = m_panel->findChildren<QToolButton*>();
        // Takes the first button whose tool tip begins with the text. There must be one, since the
        // result is dereferenced, and the text must be long enough to fit no other button before
        // it.
        return *std::find_if(buttons.begin(), buttons.end(),
                             [&](auto* button) { return button->toolTip().startsWith(toolTipStart); });
    }

    QStringList Shown() const
    {
        // Keeps the scene's order and drops what the filter hides. A preset in a closed category
        // still counts: after a search has ended, four keys are listed although the second
        // category is closed again.
        QStringList keys = Scene().OrderedKeys();
        const auto hidden = [&](const QString& key) { return !Scene().Thumbnail(key)->IsShown(); };
        keys.erase(std::remove_if(keys.begin(), keys.end(), hidden), keys.end());
        return keys;
    }

    // Members are destroyed from the last to the first, so the panel goes before the manager and
    // the window it was given references to.
    TwoImageWindow m_window;
    std::unique_ptr<SettingsManager> m_manager;
    std::unique_ptr<SettingsWidget> m_panel;
    // Owned by the scene, and replaced with each change of image.
    NotingSource* m_source = nullptr;
};

} // namespace

TEST_F(SettingsWidgetTest, HoveringIsATrialAndAClickOneUndoStep)
{
    ToggleCategory(0);
    Hover(kSoft);
    EXPECT_EQ(m_window.Contrast(), 10);
    Leave();
    // Leaving puts back the contrast of 0 that the window had before the trial.
    EXPECT_EQ(m_window.Contrast(), 0);
    EXPECT_EQ(m_window.undoSteps, 0);

    Hover(kVivid);
    Click(Centre(kVivid));
    // The second click falls on the preset already chosen and adds no step, so the count below is
    // 1. The trial of the other preset then falls back to the chosen 20 and not to 0.
    Click(Centre(kVivid));
    Hover(kSoft);
    Leave();
    EXPECT_EQ(m_window.Contrast(), 20);
    EXPECT_EQ(m_window.undoSteps, 1);

    Hover(kSoft);
    // The image changes while the trial is still on, with no leave event before it.
    ChangeImage();
    EXPECT_EQ(m_window.Contrast(), 20) << "the trial does not stay on the image that was left";

    // Choosing the chosen preset again, whatever the window shows now, applies nothing and adds no undo step.
    m_window.parameters = {};
    Click(Centre(kVivid));
    Leave();
    EXPECT_EQ(m_window.Contrast(), 0);
    EXPECT_EQ(m_window.undoSteps, 1);
    // Two changes of the choice, there and back, add two steps to the one before: 3.
    Click(Centre(kSoft));
    Click(Centre(kVivid));
    Leave();
    EXPECT_EQ(m_window.Contrast(), 20);
    EXPECT_EQ(m_window.undoSteps, 3);

    // A key of no preset in view is chosen and handed on all the same, with nothing highlighted.
    Scene().SelectSetting("</Mine__Gone.f1s");
    EXPECT_EQ(Scene().SelectedKey(), "</Mine__Gone.f1s");
    // Between them, the selection of the absent key and this click add one step, from 3 to 4. The
    // click counts as a new choice although this preset was the last one clicked.
    Click(Centre(kVivid));
    EXPECT_EQ(m_window.undoSteps, 4);
}

TEST_F(SettingsWidgetTest, OnlyThePictureTriesItsPresetAndOffersItsMenuAndTheNameSelectsIt)
{
    ToggleCategory(0);
    const SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    const QRectF face = soft.Face();
    const auto at = [&](QPointF inThumbnail) { return View().mapFromScene(soft.mapToScene(inThumbnail)); };
    // One point lies 13 below the picture, in its name, the other 3 to its left, within the 5 wide
    // frame. Both belong to the thumbnail but not to the picture.
    const QPoint name = at({face.center().x(), face.bottom() + 13});
    const QPoint frame = at({face.left() - 3, face.center().y()});
    for (const QPoint place : {name, frame}) {
        HoverAt(place);
        EXPECT_EQ(m_window.Contrast(), 0) << place.y();
        EXPECT_FALSE(OpensMenu(place)) << place.y();
    }
    HoverAt(at(face.center()));
    EXPECT_EQ(m_window.Contrast(), 10);
    // Moves off the picture and out of the view, so that the menu is asked for with no trial going
    // on.
    HoverAt(name);
    Leave();
    EXPECT_TRUE(OpensMenu(at(face.center())));

    // The right button must not select, while the left one at the same place does.
    QTest::mouseClick(View().viewport(), Qt::RightButton, {}, name);
    EXPECT_EQ(Scene().SelectedKey(), "");
    Click(name);
    EXPECT_EQ(Scene().SelectedKey(), kSoft);
}

TEST_F(SettingsWidgetTest, OnlyThumbnailsInViewAreRendered)
{
    std::vector<SettingEntry> many;
    // Four digits throughout make the order of the keys as text the same as their order as
    // numbers, on which the sorting below relies.
    for (int i = 1000; i < 2000; ++i)
        many.push_back({QString("/%1.f1s").arg(i), PresetOrigin::Factory, "Many", QString::number(i), {}, {}});
    m_manager->Library().Add(many);
    // The entries went into the library directly, so the scene is told to look at it again.
    Scene().RefreshFilter(false);
    EXPECT_TRUE(m_source->owed.isEmpty()) << "all categories are collapsed";

    m_source->asked.clear();
    ToggleCategory(1);
    EXPECT_TRUE(m_source->owed.contains(">/1000.f1s"));
    EXPECT_LE(m_source->owed.size(), 14);
    // The topmost item first, which is the one added last.
    QStringList descending = m_source->asked;
    // The list of requests must equal its own descending copy, which puts 1000, the smallest, at
    // the end. That is the topmost item, so the source is expected to serve the latest request
    // first.
    std::sort(descending.begin(), descending.end(), std::greater());
    EXPECT_EQ(m_source->asked, descending);
    EXPECT_EQ(m_source->asked.last(), ">/1000.f1s");

    // Taking the entry gives the size to answer with and clears it from what is owed.
    QImage red(m_source->owed.take(">/1000.f1s"), QImage::Format_RGB32);
    red.fill(Qt::red);
    emit m_source->done(">/1000.f1s", red);
    const QImage screen = View().viewport()->grab().toImage();
    EXPECT_EQ(red.size(), Scene().Layout().pictureSize);
    EXPECT_EQ(screen.pixelColor(Centre(">/1000.f1s")), Qt::red);
    // The neighbour has no render yet and still shows the plain image.
    EXPECT_EQ(screen.pixelColor(Centre(">/1001.f1s")), Qt::blue);

    View().verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_source->owed.contains(">/1999.f1s"); }));
    // Nothing is taken out by the test here, so the bound holds only if requests for rows that
    // were scrolled away do not pile up beside the new ones.
    EXPECT_LE(m_source->owed.size(), 16);

    Button("Show only settings name")->click();
    // The list has no pictures, so what was still owed is cancelled.
    EXPECT_TRUE(m_source->owed.isEmpty());
}

TEST_F(SettingsWidgetTest, RendersAreAskedForWithTheirSpinnersBeforeThePlainImageComes)
{
    ChangeImage(false);
    EXPECT_EQ(m_source->owed.keys(), QStringList{""}) << "only the plain image, while every category is closed";

    ToggleCategory(0);
    // The renders do not wait for the plain image, which is still on its way.
    ASSERT_TRUE(m_source->owed.contains(kSoft) && m_source->owed.contains(kVivid));
    EXPECT_TRUE(VisibleSpinner(kSoft) && VisibleSpinner(kVivid));

    // The plain image's arrival asks for nothing that is still owed, and leaves the spinners.
    const int requests = m_source->requests;
    emit m_source->done({}, NotingSource::Plain(m_source->owed.value("")));
    EXPECT_EQ(m_source->requests, requests);
    EXPECT_TRUE(VisibleSpinner(kSoft) && VisibleSpinner(kVivid));

    QImage red(m_source->owed.value(kSoft), QImage::Format_RGB32);
    red.fill(Qt::red);
    emit m_source->done(kSoft, red);
    EXPECT_FALSE(VisibleSpinner(kSoft));
    EXPECT_TRUE(VisibleSpinner(kVivid));
    const QImage screen = View().viewport()->grab().toImage();
    EXPECT_EQ(screen.pixelColor(Centre(kSoft)), Qt::red);
    // The answer for one preset leaves the other with the plain image, which has come by now, and
    // with its spinner.
    EXPECT_EQ(screen.pixelColor(Centre(kVivid)), Qt::blue);
}

TEST_F(SettingsWidgetTest, ARenderIsShownPixelForPixelAndOneOfAnotherSizeIsDropped)
{
    ToggleCategory(0);
    const QSize size = m_source->owed.value(kSoft);
    ASSERT_TRUE(size.isValid());

    // One-pixel stripes: any blending on the way to the screen would mix them.
    QImage stripes(size, QImage::Format_RGB32);
    for (int x = 0; x < size.width(); ++x) {
        for (int y = 0; y < size.height(); ++y)
            stripes.setPixelColor(x, y, x % 2 ? Qt::red : Qt::blue);
    }
    emit m_source->done(kSoft, stripes);
    const SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    // One unit is cut from each side, which keeps the picture's border out of the count.
    const QRect inner = View().mapFromScene(soft.mapToScene(soft.Face().adjusted(1, 1, -1, -1))).boundingRect();
    QImage screen = View().viewport()->grab().toImage();
    int mixed = 0;
    for (int y = inner.top(); y < inner.bottom(); ++y) {
        // Adds 1 for a pixel that is neither pure red nor pure blue; a shift by half a pixel or
        // any scaling would give such mixtures.
        for (int x = inner.left(); x < inner.right(); ++x)
            mixed += screen.pixelColor(x, y) != Qt::red && screen.pixelColor(x, y) != Qt::blue;
    }
    EXPECT_EQ(mixed, 0);

    // A render of another size, or none at all, leaves the picture as it was and takes the spinner away; the next
    // look at the view asks again.
    for (const QSize made : {size / 2, QSize()}) {
        QImage other(made, QImage::Format_RGB32);
        other.fill(Qt::red);
        emit m_source->done(kVivid, other);
        screen = View().viewport()->grab().toImage();
        EXPECT_EQ(screen.pixelColor(Centre(kVivid)), Qt::blue) << made.width();
        EXPECT_FALSE(VisibleSpinner(kVivid)) << made.width();
        Scene().RefreshFilter(false);
        EXPECT_EQ(m_source->owed.value(kVivid), size) << made.width();
    }
}

TEST_F(SettingsWidgetTest, TheSelectionAndTheRowsOfTheListAreDrawnByTheirMeasures)
{
    ToggleCategory(0);
    Click(Centre(kSoft));
    const SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    const auto pixel = [&](QPointF inThumbnail) {
        // The viewport is grabbed anew for each call, so the value follows a switch from grid to
        // list.
        const QImage screen = View().viewport()->grab().toImage();
        return qGray(screen.pixel(View().mapFromScene(soft.mapToScene(inThumbnail))));
    };
    // The white frame, 5 wide, ends in a soft black line on its edge.
    const double middle = soft.Face().center().y();
    EXPECT_EQ(pixel({-4, middle}), 255);
    EXPECT_GT(pixel({-5, middle}), 90);
    EXPECT_LT(pixel({-5, middle}), 170);
    EXPECT_LT(pixel({-6, middle}), 60) << "darker than the grid";

    // In the list the selected row is grey down to 1 above the divider, which runs from 5 in from the scene's left
    // edge to 6 in from its right one.
    Button("Show only settings name")->click();
    Settle();
    const double width = Scene().sceneRect().width();
    // Ten in from the right edge the row is free of the name, which stands at the left.
    const double x = soft.mapFromScene(width - 10, 0).x();
    const int row = pixel({x, 0});
    // Qt::gray is (160, 160, 164), for which qGray gives (160 * 11 + 160 * 16 + 164 * 5) / 32 =
    // 160.
    EXPECT_EQ(row, qGray(QColor(Qt::gray).rgb()));
    EXPECT_EQ(pixel({x, 18}), row);
    EXPECT_NE(pixel({x, 19}), row);
    const int divider = qGray(qRgb(75, 75, 75));
    const double sceneY = soft.mapToScene(0, 20).y();
    const auto dividerAt = [&](double sceneX) { return pixel(soft.mapFromScene(sceneX, sceneY)) == divider; };
    // Both ends are checked from inside and outside: with a scene 300 wide, the divider covers the
    // pixels 5 to 294, and 4 and 295 are free of it.
    EXPECT_TRUE(dividerAt(5) && dividerAt(width - 6));
    EXPECT_FALSE(dividerAt(4) || dividerAt(width - 5));
}

TEST_F(SettingsWidgetTest, FilesAreTakenOverTheCategoriesAndTheirPresetsInAStandaloneRunOnly)
{
    ToggleCategory(0);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/a.jpg")});
    const QPoint title = View().mapFromScene(Scene().Categories()[1]->sceneBoundingRect().center());
    // Five above the foot of the viewport, below the two categories, there is no item to take the
    // files.
    const QPoint below(50, View().viewport()->height() - 5);
    struct Case {
        QPoint place;
        HostKind host;
        bool taken;
    };
    for (const auto& [place, host, taken] :
         {Case{Centre(kSoft), HostKind::Standalone, true}, Case{title, HostKind::Standalone, true},
          Case{below, HostKind::Standalone, false}, Case{Centre(kSoft), HostKind::ExternalEditor, false}}) {
        // Made for the one case and gone at the end of the round, so the next case starts with its
        // own kind of host.
        const FakeHostAdapter adapter(host);
        m_window.droppedUrls.clear();
        QDragEnterEvent enter(place, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(View().viewport(), &enter);
        QDragMoveEvent move(place, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(View().viewport(), &move);
        // The drop is sent even when the move was refused, which Qt would not do for a real drag.
        // The window's list thus proves that the drop itself is refused too.
        QDropEvent drop(place, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(View().viewport(), &drop);
        EXPECT_EQ(move.isAccepted(), taken) << place.y();
        EXPECT_EQ(m_window.droppedUrls, taken ? files.urls() : QList<QUrl>()) << place.y();
    }
}

TEST_F(SettingsWidgetTest, AColumnCountOtherThanOneToThreeChangesNothing)
{
    ToggleCategory(0);
    const QPointF vivid = Scene().Thumbnail(kVivid)->scenePos();
    // The values just outside the range at both ends and a negative one; the two columns set
    // before must stay, and with them the places of the thumbnails.
    for (const int columns : {0, -1, 4}) {
        Scene().SetColumnCount(columns);
        EXPECT_EQ(Scene().Layout().columns, 2) << columns;
        EXPECT_EQ(Scene().Thumbnail(kVivid)->scenePos(), vivid) << columns;
    }
}

TEST_F(SettingsWidgetTest, ANewImageFramesTheSelectionOnceItsPlainPictureHasCome)
{
    ToggleCategory(0);
    Click(Centre(kSoft));
    const SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    const auto framed = [&] {
        // Three to the left of the picture is within the white frame, clear of the soft line at
        // its outer edge.
        const QPointF frame(-3, soft.Face().center().y());
        const QImage screen = View().viewport()->grab().toImage();
        return qGray(screen.pixel(View().mapFromScene(soft.mapToScene(frame)))) == 255;
    };
    ASSERT_TRUE(framed());

    ChangeImage(false);
    // The selection itself was not cleared; its frame is held back while there is no picture to
    // put it around.
    EXPECT_FALSE(framed());
    emit m_source->done({}, NotingSource::Plain(m_source->owed.value("")));
    EXPECT_TRUE(framed());

    // The same image anew keeps the frame while its plain picture is fetched again.
    m_source->owed.clear();
    Scene().InvalidateThumbnails();
    EXPECT_TRUE(m_source->owed.contains(""));
    EXPECT_TRUE(framed());
}

TEST_F(SettingsWidgetTest, TabsAndSearchFilterAndTheSearchRestoresWhatWasOpen)
{
    ToggleCategory(0);
    m_panel->findChild<QToolButton*>("presetSearchButton")->click();
    QTest::keyClicks(m_panel->findChild<QLineEdit*>(), "wa");
    EXPECT_EQ(Shown(), QStringList{kWarm});
    EXPECT_TRUE(Scene().Categories()[1]->IsExpanded());

    // A preset that arrives during a search goes through the search as well: "Cold" does not
    // contain "wa" and stays out of view.
    WritePreset(User("Velumine"), "Mine", "Cold");
    m_manager->scanForImportedSettings();
    EXPECT_EQ(Shown(), QStringList{kWarm});

    // The second click on the button ends the search. The three presets and the new one are back,
    // and the categories return to how they were: the first open, the second, which the search had
    // opened, closed.
    m_panel->findChild<QToolButton*>("presetSearchButton")->click();
    EXPECT_EQ(Shown().size(), 4);
    EXPECT_TRUE(Scene().Categories()[0]->IsExpanded());
    EXPECT_FALSE(Scene().Categories()[1]->IsExpanded());

    Button("Show presets that emulate Black")->click();
    Button("Show thumbnails in three")->click();
    // A new panel on the same manager must come up with the filter and the column count chosen in
    // the old one.
    Open();
    EXPECT_EQ(Shown(), QStringList{kVivid});
    EXPECT_TRUE(Button("Show presets that emulate Black")->isChecked());
    EXPECT_EQ(Scene().Layout().columns, 3);
}

TEST_F(SettingsWidgetTest, UnderTheRecentFilterTheEndOfASearchLeavesClosedWhatWasClosedBefore)
{
    WritePreset(User("Velumine/Recently Used"), "Film", "Faded");
    m_manager->scanForImportedSettings();
    Button("Show recently used presets")->click();
    Settle();
    CategoryObject& film = *Scene().Categories()[0];
    ASSERT_EQ(film.Name(), "Film");
    // Nothing was clicked to open it: choosing this filter did so. It is then closed by hand, and
    // that is the state the search has to bring back.
    ASSERT_TRUE(film.IsExpanded());
    ToggleCategory(0);
    ASSERT_FALSE(film.IsExpanded());

    auto* search = m_panel->findChild<QToolButton*>("presetSearchButton");
    search->click();
    QTest::keyClicks(m_panel->findChild<QLineEdit*>(), "fa");
    EXPECT_TRUE(film.IsExpanded());
    search->click();
    EXPECT_FALSE(film.IsExpanded());
}

TEST_F(SettingsWidgetTest, TheFilterButtonsActAndTheSearchFieldStandsInTheMiddleAtThePanelsWidth)
{
    // Each filter button works through an action of its own, named as the button shows it.
    const QStringList texts{"All", "Color", "B&&&W", "Favorite", "User", "Recent"};
    QStringList actions;
    QStringList shown;
    for (const QToolButton* button : m_panel->findChildren<QToolButton*>("NavigatorZoomButton")) {
        // A button without an action adds an empty text, which fails the comparison instead of
        // following a null pointer.
        actions << (button->defaultAction() ? button->defaultAction()->text() : QString());
        shown << QString(button->text()).replace("&&", "&");
    }
    EXPECT_EQ(actions, texts);
    EXPECT_EQ(shown, (QStringList{"All", "Color", "B&W", "Favorite", "User", "Recent"}));

    auto* field = m_panel->findChild<QLineEdit*>();
    m_panel->findChild<QToolButton*>("presetSearchButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    EXPECT_EQ(field->width(), m_panel->minimumWidth());
    const QWidget* bar = field->parentWidget();
    // The difference may be odd, so a pixel of rounding is allowed: a field of 300 in a bar of 321
    // starts at 10 or 11.
    EXPECT_NEAR(field->x(), (bar->width() - field->width()) / 2, 1);
    EXPECT_EQ(field->parentWidget()->layout()->itemAt(1)->layout()->contentsMargins(), QMargins(0, 0, 0, 2));
}

TEST_F(SettingsWidgetTest, TheTitleRowReachesBothEdgesOfThePanelAndTheViewEndsTenPixelsAboveItsFoot)
{
    const QLabel* title = m_panel->findChild<QLabel*>();
    ASSERT_EQ(title->text(), "Presets");
    EXPECT_EQ(title->mapTo(m_panel.get(), QPoint()).x(), 0);
    const QToolButton* create = Button("Create a new preset");
    // The point at the button's width is one past its last pixel, so it equals the panel's width
    // when the two edges meet.
    EXPECT_EQ(create->mapTo(m_panel.get(), QPoint(create->width(), 0)).x(), m_panel->width());
    // In a panel 700 high, the view ends at 690.
    EXPECT_EQ(m_panel->height() - View().mapTo(m_panel.get(), QPoint(0, View().height())).y(), 10);
}

TEST_F(SettingsWidgetTest, TheStarTogglesOnceAndSelectsNothing)
{
    ToggleCategory(0);
    // The star lies on the picture, yet a click there marks the preset without choosing it.
    Click(Centre(kSoft, &SettingThumbnail::StarRect));
    EXPECT_EQ(Scene().SelectedKey(), "");
    Button("Show presets that have been marked")->click();
    EXPECT_EQ(Shown(), QStringList{kSoft});

    Click(Centre(kSoft, &SettingThumbnail::StarRect));
    // Unmarking hides the preset at once, which leaves the filter with nothing to show.
    EXPECT_TRUE(Shown().isEmpty());

    const QSignalSpy neutral(m_panel.get(), &SettingsWidget::LoadNeutralSetting);
    // With no preset in view an arrow key cannot move to one; it asks for the neutral setting once
    // and returns to the filter that shows all.
    QTest::keyClick(&View(), Qt::Key_Right);
    EXPECT_EQ(neutral.size(), 1);
    EXPECT_TRUE(Button("Show all")->isChecked());
}

TEST_F(SettingsWidgetTest, ArrowKeysApplyPresetsAndOnlyTheUsersCanBeDeleted)
{
    // With nothing selected, the first key takes the first preset. The path is Soft, Vivid, down
    // to Warm in the other category, up to Vivid again and left to Soft, seen as 10, 20, 30, 20,
    // 10.
    for (const auto& [key, contrast] : {std::pair{Qt::Key_Right, 10},
                                        {Qt::Key_Right, 20},
                                        {Qt::Key_Down, 30},
                                        {Qt::Key_Up, 20},
                                        {Qt::Key_Left, 10}}) {
        QTest::keyClick(&View(), key);
        EXPECT_EQ(m_window.Contrast(), contrast);
        // Warm, with a contrast of 30, is the one preset of the user on this path.
        EXPECT_EQ(Button("Delete")->isEnabled(), contrast == 30);
    }
    EXPECT_EQ(m_window.undoSteps, 5);
}

TEST_F(SettingsWidgetTest, UpAndDownKeepTheirColumnWhenTheWindowHighlightsAnotherPreset)
{
    // Film: Soft and Vivid in the first row, X alone in the second; Mine: Warm alone.
    WritePreset(User("Velumine"), "Film", "X", 40);
    m_manager->scanForImportedSettings();
    const QString x = "</Film__X.f1s";
    ASSERT_TRUE(Scene().Thumbnail(x));

    Scene().SelectSetting(kVivid);
    Settle();
    ASSERT_EQ(Scene().Thumbnail(kVivid)->Column(), 1);
    ASSERT_EQ(Scene().Thumbnail(x)->Column(), 0);
    // From the second column Down passes over X, which stands in the first column of its row, and
    // lands on Warm.
    QTest::keyClick(&View(), Qt::Key_Down);
    ASSERT_EQ(Scene().SelectedKey(), kWarm);

    // The window's parameters name X: it is highlighted, and Up goes on in the second column.
    Scene().HighlightSetting(x);
    // Soft stands right above X in the first column. Up reaches Vivid instead, because the
    // highlighting left the column of the last key in force.
    QTest::keyClick(&View(), Qt::Key_Up);
    EXPECT_EQ(Scene().SelectedKey(), kVivid);
}

TEST_F(SettingsWidgetTest, APresetHighlightedUnderAFilterThatHidesItOpensItsCategoryForWhenTheFilterEnds)
{
    CategoryObject& mine = *Scene().Categories()[1];
    ASSERT_EQ(mine.Name(), "Mine");
    // Opening or closing is a toggle, so the state is looked at first to be sure that it ends
    // closed.
    if (mine.IsExpanded())
        ToggleCategory(1);
    ASSERT_FALSE(mine.IsExpanded());

    Button("Show presets that emulate Black")->click();
    Settle();
    ASSERT_EQ(Shown(), QStringList{kVivid});
    // The preset is selected and its category opened although the filter shows neither; the second
    // half checks that this outlasts the filter.
    Scene().HighlightSetting(kWarm);
    Settle();
    EXPECT_EQ(Scene().SelectedKey(), kWarm);
    EXPECT_TRUE(mine.IsExpanded());

    Button("Show all presets, including user presets")->click();
    Settle();
    EXPECT_TRUE(mine.isVisible());
    EXPECT_TRUE(mine.IsExpanded());
}

TEST_F(SettingsWidgetTest, TheMenuDeletesOneOfTwoPresetsOfTheSameName)
{
    // Same category and name in another folder: the keys differ by "/Copy" alone, so deleting by
    // name would not tell the two apart.
    WritePreset(User("Velumine/Copy"), "Mine", "Warm", 40);
    m_manager->scanForImportedSettings();
    ToggleCategory(1);

    // The timer comes before the request, because the open menu holds up the event that caused it.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        EXPECT_EQ(menu->actions().size(), 4);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
        // The answer can be set up after the click, since the question comes up once this function
        // has returned.
        InNextDialog([](QWidget& question) { QTest::keyClick(&question, Qt::Key_Return); });
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, Centre(kWarm), View().viewport()->mapToGlobal(Centre(kWarm)));
    QApplication::sendEvent(View().viewport(), &request);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Scene().Thumbnail(kWarm); }));

    // The preset in the other folder must still be there and apply its own contrast of 40.
    Click(Centre("</Copy/Mine__Warm.f1s"));
    EXPECT_EQ(m_window.Contrast(), 40);
}

TEST_F(SettingsWidgetTest, ALookOnTrialEndsWithItsMenu)
{
    ToggleCategory(1);
    Hover(kWarm);
    EXPECT_EQ(m_window.Contrast(), 30);

    // The pointer goes to the menu and on to a dialog, so the view hears of no leaving.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The third action opens a dialog, which Escape closes without a change.
        QAction* edit = menu->actions().at(2);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(edit).center());
        InNextDialog([](QWidget& details) { QTest::keyClick(&details, Qt::Key_Escape); });
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, Centre(kWarm), View().viewport()->mapToGlobal(Centre(kWarm)));
    QApplication::sendEvent(View().viewport(), &request);
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }));
    // Gives events still in the queue time to run, so that a trial wrongly started again would be
    // seen.
    QTest::qWait(50);
    EXPECT_EQ(m_window.Contrast(), 0);
    EXPECT_EQ(m_window.undoSteps, 0);
}

TEST_F(SettingsWidgetTest, PullingTheHandleOpensTheFoldersWhoseHeightIsRemembered)
{
    const auto openWithFolders = [&] {
        auto* folders = new OVRollUpControl("Folders", "Folders", nullptr, {.expandedByDefault = false});
        folders->AddWidget(new QGraphicsView);
        Open(folders);
        return folders;
    };
    const OVRollUpControl* folders = openWithFolders();
    // Closed by default, the folders take little more than their title.
    EXPECT_LT(folders->height(), 60);

    QSplitter* splitter = m_panel->findChild<QSplitter*>();
    QTest::mousePress(splitter->handle(1), Qt::LeftButton, {}, {9, 3});
    DragTo(splitter->handle(1), {9, 3 - 150});
    // The press was at y = 3, so this is a pull of 150, which is not enough yet. One more pixel
    // opens the folders, while the button is still down.
    EXPECT_FALSE(folders->IsExpanded());
    DragTo(splitter->handle(1), {9, 3 - 151});
    QTest::mouseRelease(splitter->handle(1), Qt::LeftButton);
    EXPECT_TRUE(folders->IsExpanded());

    // Sets the height to be remembered; the panel built next must give its own folders 250, within
    // 2 for the splitter's rounding.
    splitter->setSizes({444, 250});
    EXPECT_NEAR(openWithFolders()->height(), 250, 2);

    // A black bar with four dots, drawn with the painter's own pen: from x = m - 2.5 T in steps of 1.5 T, each in
    // (x, 1)-(x + T - 1, T), where m is the middle and T the bar's thickness less one.
    QWidget* handle = m_panel->findChild<QSplitter*>()->handle(1);
    ASSERT_EQ(handle->height(), 6);
    QImage expected(handle->size(), QImage::Format_ARGB32_Premultiplied);
    {
        // The inner block ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.fillRect(expected.rect(), Qt::black);
        painter.setBrush(Qt::darkGray);
        painter.setRenderHint(QPainter::Antialiasing);
        const int thickness = 5;
        const double middle = handle->width() * 0.5;
        // The step is 1.5 * 5 = 7.5 cut to 7. For a handle 320 wide, the middle is 160 and the
        // dots start at 147, 154, 161 and 168, each 5 by 5.
        for (int x = int(middle - 12.5), dots = 0; dots < 4; x += 7, ++dots)
            painter.drawEllipse(QRect(QPoint(x, 1), QPoint(x + thickness - 1, thickness)));
    }
    EXPECT_EQ(handle->grab().toImage().convertToFormat(expected.format()), expected);
}

TEST_F(SettingsWidgetTest, OneClickOnAFilterLightsThatFilterAlone)
{
    const QStringList filters{"Show all",
                              "Show presets that emulate Color",
                              "Show presets that emulate Black",
                              "Show presets that have been marked",
                              "Show user",
                              "Show recently"};
    // Each from every other, and each once more from itself.
    for (const QString& from : filters) {
        for (const QString& to : filters) {
            // The six filters give 36 pairs. Where both are the same, the second click must leave
            // the filter lit and not switch it off.
            Button(from)->click();
            QTest::mouseClick(Button(to), Qt::LeftButton);
            for (const QString& other : filters)
                EXPECT_EQ(Button(other)->isChecked(), other == to)
                    << from.toStdString() << " then " << to.toStdString();
        }
    }
}

TEST_F(SettingsWidgetTest, UnderTheFavoriteFilterANewStarWaitsForARefreshAndAWordlessSearchNarrowsNothing)
{
    ToggleCategory(0);
    m_manager->ToggleFavorite(kSoft);
    Button("Show presets that have been marked")->click();
    EXPECT_EQ(Shown(), QStringList{kSoft});

    m_manager->ToggleFavorite(kVivid);
    // A star added under this filter shows its preset after the next refresh, but one taken away
    // hides its preset at once, as seen below.
    EXPECT_EQ(Shown(), QStringList{kSoft});
    Scene().RefreshFilter(false);
    EXPECT_EQ(Shown(), (QStringList{kSoft, kVivid}));
    m_manager->ToggleFavorite(kSoft);
    EXPECT_EQ(Shown(), QStringList{kVivid});

    Button("Show all")->click();
    m_panel->findChild<QToolButton*>("presetSearchButton")->click();
    auto* search = m_panel->findChild<QLineEdit*>();
    QTest::keyClicks(search, "wa");
    EXPECT_EQ(Shown(), QStringList{kWarm});
    // Quotes, a dot and spaces hold no word to look for, so the last result stays.
    search->setText("\"\" . ");
    EXPECT_EQ(Shown(), QStringList{kWarm}) << "a text without words changes no thumbnail";
    Button("Show all")->click();
    EXPECT_EQ(Shown().size(), 3);
}

TEST_F(SettingsWidgetTest, CategoriesAndThumbnailsSitWhereTheirMeasuresPutThem)
{
    ToggleCategory(0);
    const QSize picture = Scene().Layout().pictureSize;
    const CategoryObject& film = *Scene().Categories()[0];
    EXPECT_EQ(film.y(), 3);
    EXPECT_EQ(film.Grid().pos(), QPointF(-1, 20));
    EXPECT_EQ(Scene().Thumbnail(kSoft)->pos(), QPointF(20, 10));
    // The second picture starts after the left margin of 20, one picture's width and a gap of 10.
    EXPECT_EQ(Scene().Thumbnail(kVivid)->pos(), QPointF(20 + picture.width() + 10, 10));

    // Arrow and title, then one row of pictures with their names below, and a gap.
    const int title = QFontMetrics(UIFont(FontRole::Normal)).height();
    // Margin above, picture, gap, and the room for the name. With a picture 80 high and a title of
    // 15, the grid takes 120 and the next category starts at 3 + 9 + 15 + 120 + 5 = 152.
    const double grid = 10 + picture.height() + 10 + 20;
    EXPECT_EQ(Scene().Categories()[1]->y(), std::round(3 + 9 + title + grid + 5));
    EXPECT_EQ(Scene().sceneRect().width(), Scene().Layout().viewWidth);

    // The arrow of the collapsed "Mine" points right from the middle of its place at (5, 5); the title starts at
    // (20, 0).
    const QImage screen = View().viewport()->grab().toImage();
    const QPoint mine = View().mapFromScene(0, Scene().Categories()[1]->y());
    const QRect arrow = BrightPixels(screen, QRect(mine, QSize(18, 20)));
    ASSERT_FALSE(arrow.isNull());
    // The arrow's middle is expected 6 right of and 4.5 below (5, 5), thus near (11, 9.5);
    // smoothing at its edges accounts for the tolerance.
    EXPECT_NEAR(arrow.center().x() - mine.x(), 5 + 6, 1.5);
    EXPECT_NEAR(arrow.center().y() - mine.y(), 5 + 4.5, 1.5);
    // Starts at 18, where the area searched for the arrow ends, so the arrow cannot count as part
    // of the name.
    const QRect name = BrightPixels(screen, QRect(mine + QPoint(18, 0), QSize(60, title)));
    ASSERT_FALSE(name.isNull());
    EXPECT_NEAR(name.left() - mine.x(), 20, 2);
    EXPECT_LE(name.top() - mine.y(), title / 4);

    Button("Show recently")->click();
    EXPECT_EQ(Scene().sceneRect().width(), 1) << "no category is shown";
}

TEST_F(SettingsWidgetTest, TheStarAndTheSpinnerKeepTheirPlaceAndSizeOnTheScreenAtEveryScaleOfTheGrid)
{
    ToggleCategory(0);
    m_manager->ToggleFavorite(kSoft);
    SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    soft.SetBusy(true);
    const auto onScreen = [&](const QGraphicsItem& item, QRectF area) {
        // Maps through all transformations down to viewport pixels, and also holds for items that
        // ignore the scale of their parents.
        return item.deviceTransform(View().viewportTransform()).mapRect(area);
    };
    const auto decorations = [&] {
        std::vector<QGraphicsPixmapItem*> items;
        // The star was made before the spinner, so it comes first in the list.
        for (QGraphicsItem* child : soft.childItems())
            if (auto* pixmap = dynamic_cast<QGraphicsPixmapItem*>(child))
                items.push_back(pixmap);
        return items;
    };
    QGraphicsItem& grid = *soft.parentItem();
    for (const double scale : {1.0, 0.5, 0.2}) {
        grid.setScale(scale);
        // The scale is set by hand, without the animation, so the decorations have to be told to
        // adjust.
        soft.UpdateDecorations();
        const QRectF face = onScreen(soft, soft.Face());
        ASSERT_EQ(decorations().size(), 2u) << scale;
        // The star, 16 pixels, at the picture's top right; the spinner, half of its 32, at its top left.
        const QRectF star = onScreen(*decorations()[0], decorations()[0]->boundingRect());
        EXPECT_NEAR(star.right(), face.right(), 0.01) << scale;
        EXPECT_NEAR(star.top(), face.top(), 0.01) << scale;
        EXPECT_NEAR(star.width(), 16, 0.01) << scale;
        const QGraphicsPixmapItem& spinner = *decorations()[1];
        const QRectF turning = onScreen(spinner, spinner.boundingRect());
        EXPECT_NEAR(turning.topLeft().x(), face.left(), 0.01) << scale;
        EXPECT_NEAR(turning.width(), 16, 0.01) << scale;
        EXPECT_TRUE(spinner.isVisible()) << scale;
    }
    // Whether the spinner shows is settled when it is made, below a grid scale of 0.1 as hidden, and again when the
    // grid's animation ends.
    grid.setScale(0.05);
    soft.UpdateDecorations();
    EXPECT_TRUE(decorations()[1]->isVisible()) << "made on an open grid";
    soft.SetBusy(false);
    EXPECT_EQ(decorations().size(), 1u);
    // Made anew at a scale of 0.05, the spinner starts hidden. Opening the grid to 0.5 does not
    // change that; the end of the animation does.
    soft.SetBusy(true);
    grid.setScale(0.5);
    soft.UpdateDecorations();
    EXPECT_FALSE(decorations()[1]->isVisible()) << "made on a grid that was almost closed";
    grid.setScale(1);
    soft.GridAnimationEnded();
    EXPECT_TRUE(decorations()[1]->isVisible());
    soft.SetBusy(false);

    Button("Show only settings name")->click();
    // A list row has no picture for the star to sit on, so it stands at a fixed place at the row's
    // left.
    EXPECT_EQ(decorations()[0]->pos(), QPointF(4, 2));
}

TEST_F(SettingsWidgetTest, TheSelectedNameOfTheListIsWhiteToo)
{
    Button("Show only settings name")->click();
    ToggleCategory(0);
    Click(Centre(kSoft));
    ASSERT_EQ(Scene().SelectedKey(), kSoft);
    const SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    const QRect row = View().mapFromScene(soft.mapToScene(soft.Face())).boundingRect();
    const QImage screen = View().viewport()->grab().toImage();
    int white = 0;
    for (int y = row.top(); y <= row.bottom(); ++y) {
        // Skips the 40 pixels before the name, where the star has its place. The row's own grey is
        // 160, so above 230 only the text is left to count.
        for (int x = row.left() + 40; x <= row.right(); ++x)
            white += qGray(screen.pixel(x, y)) > 230;
    }
    EXPECT_GT(white, 10);
}

TEST_F(SettingsWidgetTest, ThePlainImageComesAtAWholeMultipleOfTheDisplaySizeAndARenderFillsWholePixels)
{
    ToggleCategory(0);
    // The whole part of the ratio is the factor: 1.5 gives 1, not 2, and the plain image is
    // smaller than the screen could show.
    for (const auto& [ratio, factor] : {std::pair{1.5F, 1}, {1.3F, 1}, {2.0F, 2}}) {
        SetDevicePixelRatio(ratio);
        ChangeImage();
        const QSize picture = Scene().Layout().pictureSize;
        EXPECT_EQ(m_source->closestAskedFor, picture * factor) << ratio;
        // Cut to whole pixels: a picture 135 wide at 1.3 gives 175.5, so 175, which takes up about
        // 134.6 on the display.
        const QSize render(int(float(picture.width()) * ratio), int(float(picture.height()) * ratio));
        EXPECT_EQ(m_source->owed.value(kSoft), render) << ratio;

        // The render takes its own pixels on the screen, which at 1.3 fall short of the display size; the plain
        // image of the next one stands in at the display size again.
        emit m_source->done(kSoft, NotingSource::Plain(render));
        EXPECT_EQ(Scene().Thumbnail(kSoft)->Face().size(), QSizeF(render) / double(ratio)) << ratio;
        EXPECT_EQ(Scene().Thumbnail(kVivid)->Face().size(), QSizeF(picture)) << ratio;
    }
    // A new image drops the narrower render, and the place goes back to the full display size.
    ChangeImage();
    EXPECT_EQ(Scene().Thumbnail(kSoft)->Face().size(), QSizeF(Scene().Layout().pictureSize));
    // Put back, because the ratio is not part of the fixture and would otherwise stay for whatever
    // runs next.
    SetDevicePixelRatio(1);
}

TEST_F(SettingsWidgetTest, AFavouritesStarWaitsForItsGridToOpenAndStaysWhileItCloses)
{
    m_manager->ToggleFavorite(kSoft);
    const auto star = [&](const QString& key) {
        for (const QGraphicsItem* child : Scene().Thumbnail(key)->childItems()) {
            const auto* pixmap = dynamic_cast<const QGraphicsPixmapItem*>(child);
            // Looks for the pixmap at full scale, whether visible or not; the spinner has a scale
            // of 0.5.
            if (pixmap && pixmap->scale() == 1)
                return pixmap;
        }
        return static_cast<const QGraphicsPixmapItem*>(nullptr);
    };
    CategoryObject& film = *Scene().Categories()[0];
    const QGraphicsItem& grid = film.Grid();
    for (const bool open : {true, false}) {
        film.SetExpanded(open);
        // Catches the grid in the middle of its movement, well away from both ends, where the two
        // directions must differ.
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.isVisible() && grid.scale() > 0.2 && grid.scale() < 0.8; }))
            << open;
        EXPECT_EQ(star(kSoft)->isVisible(), !open) << "a full-size star on a grid that is still opening";
        Settle();
        // At rest it is the other way round: the star shows on the open grid and is gone with the
        // closed one.
        EXPECT_EQ(star(kSoft)->isVisible(), open) << open;
    }

    // Pointing at a preset that is no favourite shows its star until the pointer leaves; the favourite's stays.
    film.SetExpanded(true);
    Settle();
    EXPECT_FALSE(star(kVivid)->isVisible());
    Hover(kVivid);
    EXPECT_TRUE(star(kVivid)->isVisible());
    // This point is off the thumbnails but still in the view, so moving there has to end the hover
    // without a leave event.
    HoverAt({1, 1});
    EXPECT_FALSE(star(kVivid)->isVisible());
    EXPECT_TRUE(star(kSoft)->isVisible());
}

TEST_F(SettingsWidgetTest, TheListRowsTryTheirPresetsAcrossTheViewAndDrawTheirNamesAndDividersByTheirMeasures)
{
    Button("Show only settings name")->click();
    ToggleCategory(0);
    const SettingThumbnail& soft = *Scene().Thumbnail(kSoft);
    const auto onScreen = [&](QRectF inThumbnail) {
        return View().mapFromScene(soft.mapToScene(inThumbnail)).boundingRect();
    };

    // The name stands left and at the top of its room, which begins 2 below the row and 40 from its left.
    const QFont font = UIFont(FontRole::Normal);
    // The name drawn alone with the same font gives the expected top and height, whatever font the
    // system supplies.
    QImage expected(200, 20, QImage::Format_RGB32);
    expected.fill(Qt::black);
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, 2, 200, 18), Qt::AlignLeft, "Soft");
    }
    // The whole row, as wide as the view, tries its preset.
    HoverAt(View().mapFromScene(soft.mapToScene(Scene().Layout().viewWidth - 1, 10)));
    EXPECT_EQ(m_window.Contrast(), 10);
    Leave();

    const QRect name = BrightPixels(View().viewport()->grab().toImage(), onScreen({40, 0, 100, 20}));
    const QRect drawn = BrightPixels(expected, expected.rect());
    ASSERT_FALSE(name.isNull());
    // Both tops are counted from the top of the row, which is 0 in the drawing.
    EXPECT_EQ(name.top() - onScreen({0, 0, 1, 1}).top(), drawn.top());
    EXPECT_EQ(name.height(), drawn.height());

    // With the category's last preset filtered away, the one before it keeps its divider.
    const auto divider = [&] {
        const QImage screen = View().viewport()->grab().toImage();
        return qGray(screen.pixel(onScreen({20, 20, 1, 1}).topLeft())) == qGray(qRgb(75, 75, 75));
    };
    EXPECT_TRUE(divider());
    // Hides the black-and-white preset, the last of its category, and leaves the one before it at
    // the end.
    Button("Show presets that emulate Color")->click();
    ASSERT_EQ(Shown(), (QStringList{kSoft, kWarm}));
    EXPECT_TRUE(divider());
}

TEST_F(SettingsWidgetTest, AClickBetweenThePicturesSelectsTheNearestByWholeSquaredDistances)
{
    ToggleCategory(0);
    ThumbGrid& grid = Scene().Categories()[0]->Grid();
    const auto centre = [&](const QString& key) {
        const SettingThumbnail& thumbnail = *Scene().Thumbnail(key);
        return thumbnail.mapToParent(thumbnail.Face().center());
    };
    const QPointF soft = centre(kSoft);
    const QPointF vivid = centre(kVivid);
    ASSERT_EQ(soft.y(), vivid.y());

    // Between the two pictures, a little nearer to the second: by 0.2 in the square, which the first's squared
    // distance, N + 0.5 kept as N, does not give way to; clearly nearer, it does.
    const double half = (vivid.x() - soft.x()) / 2;
    const auto pressAt = [&](double nearerBy) {
        const double x = soft.x() + half + nearerBy / (4 * half);
        const double across = x - soft.x();
        // Leaves at least 1.5 under the root below, and makes the squared distance to the first
        // centre exactly n + 0.5.
        const double n = std::ceil(across * across) + 1;
        const double below = std::sqrt(n + 0.5 - across * across);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setPos({x, soft.y() + below});
        // The event is built by hand and skips the view, so its place in the scene has to be
        // filled in as well.
        press.setScenePos(grid.mapToScene(press.pos()));
        // Without this, the key chosen by the call before could be taken for the result of this
        // one.
        Scene().ClearSelection();
        Scene().sendEvent(&grid, &press);
        return Scene().SelectedKey();
    };
    // The second distance is n + 0.3, which is also kept as n; on a tie the first one stays.
    // Nearer by 2 it is n - 1.5, smaller in whole numbers too, and the second one wins.
    EXPECT_EQ(pressAt(0.2), kSoft);
    EXPECT_EQ(pressAt(2), kVivid);
}
