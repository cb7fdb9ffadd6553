#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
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
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/IWindowSession.h"
#include "UILib/widgets/MainWindowBase.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/widgets/theme/Theme.h"
#include "ovlib/geometry/CropAndRotationParameters.h"
#include "standalonelib/Wiring.h"
#include "support/Gestures.h"
#include "support/Photographs.h"
#include "support/PresetTest.h"
#include "support/Printers.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

constexpr int kPatience = 30'000;

/// The product's own layers and window, as a standalone run connects them.
class StandaloneTest : public PresetTest {
protected:
    StandaloneTest()
    {
        // The library outlives a test: each starts with it empty.
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
        m_facade.reset();
        m_facade = m_wiring.connectLayers();
        InitializeTheme();
        Pref::AnalyticsEnabled.Set(false);
        m_importer.SetReadsMetaData(true);
        WritePreset(Factory("Velumine"), "Film", "Gray", 0, FilterMode::BlackAndWhite);
    }

    ~StandaloneTest() override
    {
        window.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, kPatience));
    }

    /// Opens a window and drops the photograph on it.
    void Open()
    {
        window = m_wiring.createMainWindow(m_importer, m_exporter);
        window->Initialize();
        ASSERT_TRUE(ShowActive(*window));

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(m_photo)});
        QDragEnterEvent enter({}, Qt::CopyAction, &files, Qt::LeftButton, {});
        QDropEvent drop({}, Qt::CopyAction, &files, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        QApplication::sendEvent(window.get(), &drop);

        ClickButton(*window, "Fit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return ButtonCalled(*window, "Before")->isVisible(); }, kPatience));
    }

    /// Leaves nothing of the run but its files.
    void Quit()
    {
        QTest::keyClick(window->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kPatience));
        ItemDispatcher::Instance()->Flush();
        window.reset();
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
        MediaCache::Instance()->ResumeQueue();
    }

    void ClickPreset() const
    {
        const SettingsScene& presets = window->findChild<SettingsWidget*>()->Scene();
        auto* view = window->findChild<SettingsView*>();
        const CategoryObject* category = presets.Categories().front();
        ClickAt(*view->viewport(), view->mapFromScene(category->sceneBoundingRect().center()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !category->IsAnimating(); }));

        const SettingThumbnail* preset = presets.Thumbnail(">/Film__Gray.f1s");
        ClickAt(*view->viewport(), view->mapFromScene(preset->mapToScene(preset->Face().center())));
    }

    /// Exports as the dialog proposes, and takes the file away again.
    QImage Export()
    {
        const QSignalSpy finished(&m_exporter, &Exporter::FinishedRendering);
        InNextDialog([](QWidget& dialog) {
            ClickButton(dialog, "Same folder as original image");
            ClickButton(dialog, "Export");
        });
        ClickButton(*window, "Export");
        EXPECT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() && !qApp->activeModalWidget(); }, kPatience));
        EXPECT_TRUE(ShowActive(*window));

        const QDir folder = QFileInfo(m_photo).dir();
        const QString file = folder.filePath(folder.entryList({"a?*.jpg", "a?*.tif"}).value(0));
        const QImage image(file);
        QFile::remove(file);
        return image;
    }

    /// Makes the facade afresh, as a run does.
    void ConnectLayers() { m_facade = m_wiring.connectLayers(); }

    std::unique_ptr<MainWindowBase> window;
    const QString m_photo = WritePhotograph("photos/a.jpg", {640, 480});

private:
    const Wiring m_wiring = ProductWiring();
    Importer m_importer;
    Exporter m_exporter{std::make_unique<ExportDialogs>()};
};

TEST_F(StandaloneTest, TheFacadeHoldsTheBuiltInResources)
{
    EXPECT_TRUE(QFile::exists(":/styles/gray.txt"));
    m_facade.reset();
    EXPECT_FALSE(QFile::exists(":/styles/gray.txt"));
    ConnectLayers();
    EXPECT_TRUE(QFile::exists(":/styles/gray.txt"));
}

TEST_F(StandaloneTest, APhotographTakesAPresetAnEditAndAnUndoIntoItsExport)
{
    const QPoint inRed(100, 240);
    const QByteArray original = ReadFile(m_photo);
    Open();

    ClickPreset();
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray");
    const QImage gray = Export();
    ASSERT_EQ(gray.size(), QSize(640, 480));
    EXPECT_LE(gray.pixelColor(inRed).saturation(), 4);

    Slide(*window, Key::Exposure, 0.8);
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray (modified)");
    const QColor brightened = Export().pixelColor(inRed);
    EXPECT_LE(brightened.saturation(), 4);
    EXPECT_GT(brightened.value(), gray.pixelColor(inRed).value() + 30);

    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Export() == gray);

    QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    const QColor unedited = Export().pixelColor(inRed);
    EXPECT_NEAR(unedited.red(), 200, 3);
    EXPECT_NEAR(unedited.green(), 60, 3);
    EXPECT_NEAR(unedited.blue(), 40, 3);
    EXPECT_EQ(ReadFile(m_photo), original);
}

TEST_F(StandaloneTest, ThePaneScrollsToAPanelThatIsExpanded)
{
    Open();
    const auto* pane = window->findChild<QScrollArea*>("rightScrollWidget");
    QScrollBar* bar = pane->verticalScrollBar();
    OVRollUpControl* last = pane->findChildren<OVRollUpControl*>().last();
    last->HideChildren();
    QApplication::processEvents();
    bar->setValue(0);
    last->ShowHideChildren();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return last->visibleRegion().boundingRect().height() == std::min(last->height(), pane->viewport()->height());
    }));
    EXPECT_LE(bar->value(), last->y());
}

TEST_F(StandaloneTest, EditsAndTheWindowsPlaceSurviveARestart)
{
    const QRect place(10, 20, 1100, 700);
    Open();
    ClickPreset();
    Slide(*window, Key::Exposure, 0.8);
    const int exposure = SliderOf(*window, Key::Exposure).value();
    window->showNormal();
    window->setGeometry(place);
    Quit();

    Open();
    EXPECT_EQ(window->geometry(), place);
    EXPECT_EQ(window->windowTitle(), "Orvella Velumine 7 | Film | Gray (modified)");
    EXPECT_EQ(SliderOf(*window, Key::Exposure).value(), exposure);
}

/// The photograph is small enough to be shown pixel for pixel. The parameter is its Exif orientation.
class CroppingTest : public StandaloneTest, public testing::WithParamInterface<int> {
protected:
    CroppingTest() { RunExifTool(m_photo, {QString("-Orientation=%1").arg(GetParam())}); }

    void OpenCropPanel() const
    {
        window->findChild<QScrollArea*>("rightScrollWidget")
            ->ensureWidgetVisible(ButtonCalled(*window, "Crop And Rotate"));
        ClickButton(*window, "Crop And Rotate");
    }

    MainScene& Scene() const { return static_cast<MainScene&>(*window->findChild<MainView*>()->scene()); }

    /// The points are measured from the centre of the crop.
    void DragInPreview(QPoint from, QPoint to) const
    {
        const QPoint centre = Scene().PreviewRect().center();
        Drag(Scene().view()->viewport(), centre + from, centre + to);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(window->windowHandle(), key, modifiers);
    }

    const QSize m_whole = GetParam() == 1 ? QSize(640, 480) : QSize(480, 640);
    const QPoint m_corner{m_whole.width() / 2, m_whole.height() / 2};
};

TEST_P(CroppingTest, ADraggedCropIsExportedUndoneInOneStepAndKeptOverARestart)
{
    Open();
    ASSERT_EQ(Scene().Preview()->scale(), 1);
    OpenCropPanel();
    DragInPreview(m_corner, m_corner / 2);
    DragInPreview({}, {-100, -100});
    DragInPreview({250, 0}, {250, 30});
    Press(Qt::Key_Return);
    const QImage cropped = Export();
    EXPECT_EQ(cropped.size(), m_whole / 2);

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Export().size(), m_whole);
    Press(Qt::Key_Y, Qt::ControlModifier);

    OpenCropPanel();
    DragInPreview(m_corner / 2, m_corner / 4);
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Export() == cropped);

    // Neither exporting nor quitting with the panel open loses the crop.
    OpenCropPanel();
    EXPECT_EQ(Export().size(), cropped.size());
    const auto shownCrop = [this] {
        return CropAndRotationParameters::fromString(Scene().CurrentImage()->GetValueString(Key::CropAndRotation),
                                                     true);
    };
    const CropAndRotationParameters before = shownCrop();
    OpenCropPanel();
    Quit();

    Open();
    EXPECT_EQ(Export().size(), cropped.size());
    EXPECT_NEAR(shownCrop().angle, 6.843, 0.001);
    EXPECT_NEAR(shownCrop().left, before.left, 1e-5);
    EXPECT_NEAR(shownCrop().top, before.top, 1e-5);
}

TEST_P(CroppingTest, ACropOutlastsALookThatWasOnlyTried)
{
    Open();
    OpenCropPanel();
    DragInPreview(m_corner, m_corner / 2);
    IWindowSession::Current()->SaveParameters();
    Press(Qt::Key_Return);
    IWindowSession::Current()->RestoreParameters();
    EXPECT_EQ(Scene().CurrentImage()->GetPixelSize(), m_whole / 2);
}

INSTANTIATE_TEST_SUITE_P(Orientations, CroppingTest, testing::Values(1, 6, 8));

} // namespace
