/*
 * Runs the product's layers and main window inside the test process, works them with clicks,
 * drags, keys and drops, and judges the outcome by exported files, window titles, sidecars and
 * stored preferences. The fixture empties the library and connects the layers; Start opens a
 * window, and Open also drops a photograph on it. Quit closes the window and empties the library
 * again, so a following Open stands for a restart that has only the files to go by. Export and
 * ExportFile answer the export dialog and give back the picture or its path. CroppingTest repeats
 * the crop tests for several Exif orientations.
 */
#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/imageio/ImageIO2.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/library/MetaDataFields.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/scan/Importer.h"
#include "LookControls.h"
#include "UILib/export/ExportDialogs.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/presets/browser/CategoryObject.h"
#include "UILib/presets/browser/SettingThumbnail.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/presets/browser/SettingsView.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/MainView.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/MainWindowBase.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/theme/Theme.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "standalonelib/Wiring.h"
#include "support/Gestures.h"
#include "support/Photographs.h"
#include "support/PresetTest.h"
#include "support/Printers.h"

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

// The longest wait in milliseconds; qWaitFor returns as soon as its condition holds.
constexpr int kPatience = 30'000;

/// The product's own layers and window, as a standalone run connects them.
class StandaloneTest : public PresetTest {
protected:
    StandaloneTest()
    {
        // The library outlives a test: each starts with it empty.
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
        // The inherited facade is let go first, because ConnectLayers makes the new one before it
        // assigns it, and the two would otherwise exist side by side for a moment.
        m_facade.reset();
        ConnectLayers();
        // Must follow ConnectLayers, which fills m_services; until then the optional is empty.
        m_exporter.emplace(std::make_unique<ExportDialogs>(m_services->session),
                           ExportServices{m_services->cache, m_services->library, m_services->usage});
        RegisterImageBrowserFields(MetaDataFieldRegistry::Instance()); // As the program does at start-up.
        InitializeTheme();
        Pref::AnalyticsEnabled.Set(false);
        m_importer.SetReadsMetaData(true);
        // ClickPreset looks this preset up as ">/Film__Gray.f1s". As it is black and white, its
        // effect can be measured in an export as lost saturation.
        WritePreset(Factory("Velumine"), "Film", "Gray", 0, FilterMode::BlackAndWhite);
    }

    ~StandaloneTest() override
    {
        // The window goes before the wait, so that it can ask for no more work. The cache is a
        // singleton that outlives the fixture, and its work should be over before the members are
        // destroyed.
        window.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, kPatience));
    }

    /// Opens a window as a start of the program does.
    void Start()
    {
        window = m_wiring.createMainWindow(*m_services, nullptr, m_importer, *m_exporter);
        window->Initialize();
        ASSERT_TRUE(ShowActive(*window));
    }

    /// Opens a window and drops the photograph on it.
    void Open(const QString& photo = {})
    {
        // A fatal failure inside Start only returns from Start; without this check the drop would
        // go to a window that is missing or not shown.
        ASSERT_NO_FATAL_FAILURE(Start());

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(photo.isEmpty() ? m_photo : photo)});
        QDragEnterEvent enter({}, Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent drop({}, Qt::CopyAction, &files, Qt::LeftButton, {});
        // sendEvent handles each event before it returns, so the events and their data can live on
        // the stack. The enter comes before the drop, as in a real drag.
        QApplication::sendEvent(window.get(), &enter);
        QApplication::sendEvent(window.get(), &drop);

        ClickButton(*window, "Fit");
        // The photograph arrives some time after the drop; callers may use the preview only once
        // this button shows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ButtonCalled(*window, "Before")->isVisible(); }, kPatience));
    }

    /// Leaves nothing of the run but its files.
    void Quit()
    {
        QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatience));
        // Pending work on the items is finished while the window and the library entries still
        // exist. Removing the entries afterwards forces the next Open to take the edits from disk
        // instead of from memory.
        ItemDispatcher::Instance()->Flush();
        window.reset();
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
        // The cache is shared by all windows of the process, so its queue has to be running again
        // for the next one.
        MediaCache::Instance()->ResumeQueue();
    }

    void ClickPreset() const
    {
        const SettingsScene& presets = window->findChild<SettingsWidget*>()->Scene();
        auto* view = window->findChild<SettingsView*>();
        const CategoryObject* category = presets.Categories().front();
        ClickAt(*view->viewport(), view->mapFromScene(category->sceneBoundingRect().center()));
        // The thumbnail's place is read only after the category has come to rest; a position taken
        // during the animation could make the click miss.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !category->IsAnimating(); }));

        const SettingThumbnail* preset = presets.Thumbnail(">/Film__Gray.f1s");
        ClickAt(*view->viewport(), view->mapFromScene(preset->mapToScene(preset->Face().center())));
    }

    void OpenCropPanel() const
    {
        // A click needs the button inside the visible part of the pane, which may be scrolled
        // elsewhere.
        window->findChild<QScrollArea*>("rightScrollWidget")
            ->ensureWidgetVisible(ButtonCalled(*window, "Crop And Rotate"));
        ClickButton(*window, "Crop And Rotate");
    }

    // The cast is unchecked: it relies on the main view showing a MainScene.
    MainScene& Scene() const { return static_cast<MainScene&>(*window->findChild<MainView*>()->scene()); }

    /// The points are measured from the centre of the crop.
    void DragInPreview(QPoint from, QPoint to) const
    {
        // Read afresh at each call, so after a drag that changes the preview the same offsets
        // count from its new centre.
        const QPoint centre = Scene().PreviewRect().center();
        Drag(Scene().view()->viewport(), centre + from, centre + to);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    CropAndRotationParameters ShownCrop() const
    {
        // Parsed from the value stored with the current image, not from the crop panel, so it
        // shows what has really been kept.
        return CropAndRotationParameters::fromString(Scene().CurrentImage()->GetValueString(Key::CropAndRotation),
                                                     true);
    }

    /// Exports as the dialog proposes, and takes the file away again.
    QImage Export()
    {
        const QString file = ExportFile("a");
        const QImage image(file);
        // Taken away after the image is loaded, so that the next search by stem cannot find this
        // older export.
        QFile::remove(file);
        return image;
    }

    /// Exports as the dialog proposes, beside the photograph; the path of the file that `stem` begins.
    QString ExportFile(const QString& stem)
    {
        // Watches from before the click, so that an export that ends quickly is not missed.
        const QSignalSpy finished(&*m_exporter, &Exporter::FinishedRendering);
        // The answer has to be in place before the click that brings the dialog up.
        InNextDialog([](QWidget& dialog) {
            ClickButton(dialog, "Same folder as original image");
            ClickButton(dialog, "Export");
        });
        ClickButton(*window, "Export");
        // Both must hold: the rendering is over and no modal window is left to take the next keys
        // or clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() && !qApp->activeModalWidget(); }, kPatience));
        EXPECT_TRUE(ShowActive(*window));

        const QDir folder = QFileInfo(m_photo).dir();
        // The "?" asks for at least one character between stem and extension, so the source
        // "a.jpg" is not matched while "a-1.jpg" would be. With no match, value(0) gives an empty
        // name.
        return folder.filePath(folder.entryList({stem + "?*.jpg", stem + "?*.tif"}).value(0));
    }

    /// Makes the facade afresh, as a run does.
    void ConnectLayers()
    {
        ConnectedLayers layers = m_wiring.connectLayers();
        m_facade = std::move(layers.facade);
        m_services.emplace(layers.services);
    }

    /// The session of the window that is open.
    IWindowSession& Session() const { return *m_services->session.Window(); }

    // Declared before the services, importer and exporter it is created with, so it would by
    // default be destroyed after them. The destructor therefore resets it explicitly.
    std::shared_ptr<MainWindowBase> window;
    const QString m_photo = WritePhotograph("photos/a.jpg", {640, 480});

private:
    const Wiring m_wiring = ProductWiring();
    std::optional<Services> m_services;
    Importer m_importer{*DBManager::Instance()};
    std::optional<Exporter> m_exporter;
};

TEST_F(StandaloneTest, TheFacadeHoldsTheBuiltInResources)
{
    EXPECT_TRUE(QFile::exists(":/styles/gray.txt"));
    // The resource must vanish with the facade and come back with a new one, so registering it has
    // to work more than once in a process.
    m_facade.reset();
    EXPECT_FALSE(QFile::exists(":/styles/gray.txt"));
    ConnectLayers();
    EXPECT_TRUE(QFile::exists(":/styles/gray.txt"));
}

TEST_F(StandaloneTest, APhotographTakesAPresetAnEditAndAnUndoIntoItsExport)
{
    // A point in the left half of the 640 x 480 picture, where the unedited colour is about (200,
    // 60, 40).
    const QPoint inRed(100, 240);
    const QByteArray original = ReadFile(m_photo);
    Open();

    ClickPreset();
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray");
    const QImage gray = Export();
    ASSERT_EQ(gray.size(), QSize(640, 480));
    // Saturation runs from 0 to 255; a few steps are allowed for lossy compression.
    EXPECT_LE(gray.pixelColor(inRed).saturation(), 4);

    Slide(*window, Key::Exposure, 0.8);
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray (modified)");
    const QColor brightened = Export().pixelColor(inRed);
    EXPECT_LE(brightened.saturation(), 4);
    EXPECT_GT(brightened.value(), gray.pixelColor(inRed).value() + 30);

    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    // The first undo takes back only the slider, so the export must equal the earlier one pixel
    // for pixel.
    EXPECT_TRUE(Export() == gray);

    // The second undo takes back the preset, which brings the photograph's own colours back.
    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    const QColor unedited = Export().pixelColor(inRed);
    EXPECT_NEAR(unedited.red(), 200, 3);
    EXPECT_NEAR(unedited.green(), 60, 3);
    EXPECT_NEAR(unedited.blue(), 40, 3);
    EXPECT_EQ(ReadFile(m_photo), original);
}

TEST_F(StandaloneTest, ADroppedFolderJoinsTheFolderTree)
{
    Open();
    const QString folder = QFileInfo(WritePhotograph("dropped/b.jpg")).absolutePath();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(folder)});
    QDragEnterEvent enter({}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QDropEvent drop({}, Qt::CopyAction, &files, Qt::LeftButton, {});
    QApplication::sendEvent(window.get(), &enter);
    QApplication::sendEvent(window.get(), &drop);

    const auto* tree = window->findChild<FolderView*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tree->findItems(folder, Qt::MatchExactly).isEmpty(); }, kPatience));
    // The folder is also stored in the preferences, and only once.
    EXPECT_EQ(Pref::LibraryFolders.Get().count(folder), 1);
}

TEST_F(StandaloneTest, ATiffExportKeepsTheMetadataThatAJpegExportOfTheSameSourceKeeps)
{
    const QString tiff = HomePath("photos/t.tif");
    ASSERT_EQ(QProcess::execute("vips", {"copy", m_photo, tiff}), 0);
    RunExifTool(tiff, {"-IFD0:Rating=4", "-IFD0:XPKeywords=sea;boat", "-InteropIndex=R98"});
    std::shared_ptr<OVImageBuffer> pixels;
    ASSERT_TRUE(CreateImageIO2ForPath(tiff)->ReadImage(pixels).Succeeded());
    const QString jpeg = HomePath("as.jpg");
    // Written straight from the same pixels and source, this file is the measure for the program's
    // own TIFF export.
    ASSERT_TRUE(CreateImageIO2ForType(FileType::Jpeg)->WriteImage(*pixels, jpeg, tiff, nullptr).Succeeded());
    Open(tiff);

    const QString exported = ExportFile("t");
    ASSERT_TRUE(exported.endsWith(".tif")) << exported.toStdString();
    const QStringList kept{"-IFD0:Rating", "-IFD0:XPKeywords", "-InteropIndex", "-IFD0:Orientation"};
    // The expected text is pinned here first; otherwise the comparison below could hold with the
    // tags lost from both files.
    EXPECT_EQ(RunExifTool(jpeg, kept), "4|sea;boat|R98|1");
    EXPECT_EQ(RunExifTool(exported, kept), RunExifTool(jpeg, kept));
    EXPECT_EQ(RunExifTool(exported, {"-IFD0:ImageWidth", "-IFD0:ImageHeight"}), "640|480");
}

TEST_F(StandaloneTest, ThePaneScrollsToAPanelThatIsExpanded)
{
    Open();
    const auto* pane = window->findChild<QScrollArea*>("rightScrollWidget");
    QScrollBar* bar = pane->verticalScrollBar();
    OVRollUpControl* last = pane->findChildren<OVRollUpControl*>().last();
    last->HideChildren();
    // Lets the layout take in the collapsed panel before the bar is set to the top, so that
    // expanding it has to scroll.
    QApplication::processEvents();
    bar->setValue(0);
    last->ShowHideChildren();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // A panel of 200 pixels must be seen whole; one of 900 in a viewport of 600 can show no
        // more than 600.
        return last->visibleRegion().boundingRect().height() == std::min(last->height(), pane->viewport()->height());
    }));
    // A larger value would mean that the panel's top edge had been scrolled out of view.
    EXPECT_LE(bar->value(), last->y());
}

TEST_F(StandaloneTest, EditsAndTheWindowsPlaceSurviveARestart)
{
    const QRect place(10, 20, 1100, 700);
    Open();
    ClickPreset();
    Slide(*window, Key::Exposure, 0.8);
    // Read back instead of calculated, since the value a click gives depends on the slider's
    // width.
    const int exposure = SliderOf(*window, Key::Exposure).value();
    // Leaves any maximised state first, so that the geometry set next is that of a normal window.
    window->showNormal();
    window->setGeometry(place);
    Quit();

    Open();
    EXPECT_EQ(window->geometry(), place);
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray (modified)");
    EXPECT_EQ(SliderOf(*window, Key::Exposure).value(), exposure);
}

TEST_F(StandaloneTest, AStartWithNothingChangedLeavesTheStoredSettingsAlone)
{
    // The store is replaced by a new file at every write, so its file number tells whether it was written.
    const auto fileNumber = [](const QString& path) {
        struct stat status {};
        // Zero stands for a file that cannot be examined.
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : ino_t{0};
    };
    Open();
    // The first start's own work comes a moment after the window: the older presets are looked for once.
    ASSERT_TRUE(QTest::qWaitFor([] { return Pref::UserSettingsImported.Get(); }, kPatience));
    Quit();
    const QString store = OpenPreferences().fileName();
    const ino_t before = fileNumber(store);
    // If the store were missing, both numbers would be 0 and the final comparison would prove
    // nothing.
    ASSERT_NE(before, ino_t{0});

    // Start and not Open, because dropping a photograph would itself be a change.
    Start();
    QTest::qWait(1000); // Past the moment at which a start asks its first questions.
    EXPECT_EQ(fileNumber(store), before);
}

TEST_F(StandaloneTest, ALookOfAnUnknownFilterModeSaysSoUntilAModeIsChosen)
{
    // As another program could leave it: a mode that nothing renders, beside a value that the sliders show.
    const QString setting =
        QString("<setting set=\"Velumine 7\" filter=\"\" ovxml_version=\"1\"><parameters><param keyid=\"%1\">7</param>"
                "<param keyid=\"%2\">1.5</param></parameters></setting>")
            .arg(Key::FilterMode.Value())
            .arg(Key::Exposure.Value());
    // The setting is XML inside an XML attribute, so its quotes and angle brackets are escaped.
    // The sidecar is written before Open so that it is there when the photograph is loaded.
    WriteFile(
        m_photo + ".xmp",
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:orvelumine=\"http://ns.orvella.example/velumine/1.0/\" "
        "orvelumine:renderparams=\"" +
            setting.toHtmlEscaped().toUtf8() + "\"/></rdf:RDF></x:xmpmeta>");
    Open();

    const auto* bar = window->findChild<QWidget*>("notificationsWidget");
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, kPatience));
    EXPECT_TRUE(bar->findChildren<QLabel*>().last()->text().contains("unknown filter mode"));
    const QSlider& exposure = SliderOf(*window, Key::Exposure); // 1.5 of -3 to 3
    // (1.5 + 3) / 6 is 3/4 of the travel: the value is still taken over although the mode beside
    // it is unknown.
    EXPECT_EQ(exposure.value(), exposure.minimum() + (exposure.maximum() - exposure.minimum()) * 3 / 4);

    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Other buttons may carry the same text; only a checkable one can stand for a mode.
        if (button->text() == "Color" && button->isCheckable())
            ClickAt(*button, {8, button->height() / 2});
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, kPatience));
    EXPECT_EQ(Export().size(), QSize(640, 480));
}

/// An old sidecar whose XML is broken, and a photograph whose Exif segment is damaged, keep the edits all the same.
TEST_F(StandaloneTest, EditsSurviveARestartBesideMetadataThatCannotBeRead)
{
    const QByteArray malformed = "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/";
    WriteFile(m_photo + ".xmp", malformed);
    const QString damaged = HomePath("photos/damaged.jpg");
    QByteArray bytes = ReadFile(m_photo);
    // Goes in right after the two-byte marker that begins a JPEG. The segment's length, 0x0010 =
    // 16, counts its own two bytes and the 14 that follow, so the file stays readable around it.
    // The explicit 14 is needed because the text holds zero bytes, at which a plain conversion
    // would stop.
    bytes.insert(2, QByteArray::fromHex("ffe10010") + QByteArray("Exif\0\0MM\0\x2a\xff\xff\xff\xff", 14));
    WriteFile(damaged, bytes);

    for (const QString& photo : {m_photo, damaged}) {
        Open(photo);
        ClickPreset();
        Slide(*window, Key::Exposure, 0.8);
        const int exposure = SliderOf(*window, Key::Exposure).value();
        OpenCropPanel();
        DragInPreview({320, 240}, {160, 120});
        Press(Qt::Key_Return);
        const CropAndRotationParameters crop = ShownCrop();
        ASSERT_TRUE(crop.isModified()) << photo.toStdString();
        Quit();
        // ExifTool can read the sidecar, so for the first photograph the malformed one has been
        // replaced by a valid file.
        EXPECT_EQ(RunExifTool(photo + ".xmp", {"-AlreadyApplied"}), "False") << photo.toStdString();

        Open(photo);
        EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray (modified)") << photo.toStdString();
        EXPECT_EQ(SliderOf(*window, Key::Exposure).value(), exposure) << photo.toStdString();
        // The crop has passed through text on its way to disk and back, so it is compared with a
        // small tolerance.
        EXPECT_NEAR(ShownCrop().left, crop.left, 1e-5) << photo.toStdString();
        Quit();
    }
    // The old sidecar is not lost: its bytes are kept unchanged under another name.
    EXPECT_EQ(ReadFile(m_photo + ".xmp.unreadable"), malformed);
}

/// The photograph is small enough to be shown pixel for pixel. The parameter is its Exif orientation.
class CroppingTest : public StandaloneTest, public testing::WithParamInterface<int> {
protected:
    // The base class has already written the photograph, and no window is open yet, so the tag is
    // in place before the program first reads the file.
    CroppingTest() { RunExifTool(m_photo, {QString("-Orientation=%1").arg(GetParam())}); }

    // Orientations 6 and 8 are quarter turns, so the stored 640 x 480 pixels are shown and
    // exported as 480 x 640.
    const QSize m_whole = GetParam() == 1 ? QSize(640, 480) : QSize(480, 640);
    // The bottom-right corner as DragInPreview measures it: (320, 240) for the upright photograph.
    const QPoint m_corner{m_whole.width() / 2, m_whole.height() / 2};
};

TEST_P(CroppingTest, ADraggedCropIsExportedUndoneInOneStepAndKeptOverARestart)
{
    Open();
    // At scale 1 a mouse movement in the preview is the same number of image pixels, which the
    // sizes below rely on.
    ASSERT_EQ(Scene().Preview()->scale(), 1);
    OpenCropPanel();
    // The crop shrinks about its centre: with its corner moved from (320, 240) to (160, 120), 320
    // x 240 of 640 x 480 remain.
    DragInPreview(m_corner, m_corner / 2);
    DragInPreview({}, {-100, -100});
    // Starts outside the halved crop and so turns it: the angle is atan(30 / 250) = 6.843 degrees,
    // which is checked after the restart. The turn leaves the crop's size alone.
    DragInPreview({250, 0}, {250, 30});
    Press(Qt::Key_Return);
    const QImage cropped = Export();
    EXPECT_EQ(cropped.size(), m_whole / 2);

    Press(Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back all three drags, as they were confirmed together by Return.
    EXPECT_EQ(Export().size(), m_whole);
    Press(Qt::Key_Y, Qt::ControlModifier);

    OpenCropPanel();
    DragInPreview(m_corner / 2, m_corner / 4);
    Press(Qt::Key_Escape);
    // Escape drops the drag just made but not the crop confirmed earlier.
    EXPECT_TRUE(Export() == cropped);

    // Neither exporting nor quitting with the panel open loses the crop.
    OpenCropPanel();
    EXPECT_EQ(Export().size(), cropped.size());
    // Taken before the panel is opened again and the program quits, as the measure for what the
    // restart must bring back.
    const CropAndRotationParameters before = ShownCrop();
    OpenCropPanel();
    Quit();

    Open();
    EXPECT_EQ(Export().size(), cropped.size());
    EXPECT_NEAR(ShownCrop().angle, 6.843, 0.001);
    EXPECT_NEAR(ShownCrop().left, before.left, 1e-5);
    EXPECT_NEAR(ShownCrop().top, before.top, 1e-5);
}

TEST_P(CroppingTest, ACropOutlastsALookThatWasOnlyTried)
{
    Open();
    OpenCropPanel();
    DragInPreview(m_corner, m_corner / 2);
    // The look is saved while the crop is still being dragged, and the crop is confirmed only
    // afterwards. Restoring that look must therefore not bring back the uncropped state.
    Session().SaveParameters();
    Press(Qt::Key_Return);
    Session().RestoreParameters();
    EXPECT_EQ(Scene().CurrentImage()->GetPixelSize(), m_whole / 2);
}

INSTANTIATE_TEST_SUITE_P(Orientations, CroppingTest, testing::Values(1, 6, 8));

} // namespace
