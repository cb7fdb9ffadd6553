/*
 * Runs the real picture area in a window of its own and judges the result by the pixels it shows.
 * The constructor empties the shared library and sets up the theme, the library's link to files
 * and the look pipeline. Start then builds the widget and waits for the scene's state to change,
 * while StartPreview imports photos before that and ends once the first is visible. Photos written
 * here have one plain colour, so a single pixel tells an edited picture from an unedited one. The
 * scene and viewport pointers belong to the widget and are null until Start.
 */
#pragma once

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/render/FilterRender.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/MainView.h"
#include "UILib/scene/MainWidget.h"
#include "UILib/scene/browser/BrowserImageItem.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/preview/PreviewItem.h"
#include "UILib/widgets/theme/Theme.h"
#include "look/filter/LookKeys.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/FakeWindowSession.h"
#include "support/Files.h"
#include "support/Gestures.h"
#include "support/MediaLibraryTest.h"
#include "support/Photographs.h"
#include "support/Printers.h"
#include "support/ProgramServices.h"

#include <QSignalSpy>
#include <QTest>

// Runs the event loop while it polls, for up to 20 seconds. ASSERT_TRUE returns from the enclosing
// function, so this fits only functions that return void, and their callers carry on after a
// failure.
#define ASSERT_SOON(condition) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, 20000)) << #condition

/// The picture area in a window of its own, over the real library, cache and look.
class SceneTest : public MediaLibraryTest {
protected:
    static constexpr QRgb kPhotoColor = 0xff604020;

    SceneTest()
    {
        // The library and its notices outlive a test: each starts with it empty and nothing pending.
        ItemDispatcher::Instance()->Flush();
        for (const MediaItemPtr& item : DBManager::Instance()->GetItems(ItemType::All))
            DBManager::Instance()->RemoveItem(item);
        ItemDispatcher::Instance()->Flush();
        InitializeTheme();
        ConnectLibraryToFiles(ProgramLibrary());
        SetRenderPipelineFactory(CreateLookPipeline);
    }

    ~SceneTest() override
    {
        // The widget goes before the wait, so that it can ask the cache for nothing more while
        // work already begun comes to its end.
        widget.reset();
        EXPECT_TRUE(QTest::qWaitFor([] { return !MediaCache::Instance()->IsBusy(); }, 20000));
    }

    static QString WritePhoto(const QString& name, QSize size = {1600, 1200})
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(kPhotoColor);
        return WriteImage(name, image);
    }

    static MediaList ImportPhotos(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << WritePhoto(QString("photos/%1.jpg").arg(i));
        return Importer(ProgramLibrary()).ImportFiles(paths).added;
    }

    /// Shows a new picture area, as a start of the program would.
    void Start()
    {
        widget.reset();
        widget = std::make_unique<MainWidget>(
            SceneServices{ProgramLibrary(), *ItemDispatcher::Instance(), *MediaCache::Instance(), session.link});
        widget->resize(1000, 700);
        scene = widget->GetScene();
        viewport = widget->GetView()->viewport();
        scene->SetAnimationDuration(0);
        scene->ThumbSizeChanged(150);
        // The spy has to exist before the window is shown, or a state change during ShowActive
        // would go unnoticed and the wait would run out.
        const QSignalSpy filled(scene, &MainScene::currentStateChanged);
        ASSERT_TRUE(ShowActive(*widget));
        ASSERT_SOON(!filled.isEmpty());
    }

    /// Starts with photos, and shows the first in the preview.
    void StartPreview(int count = 2)
    {
        photos = ImportPhotos(count);
        Start();
        scene->ZoomToFit();
        ASSERT_SOON(IsUnedited(Middle()));
    }

    QPoint CellCentre(const MediaItemPtr& item) const
    {
        return scene->Browser().CellOf(item)->sceneBoundingRect().center().toPoint();
    }
    QPoint Middle() const { return scene->PreviewRect().center(); }
    QColor ColorAt(QPoint point) const { return viewport->grab({point, QSize(1, 1)}).toImage().pixelColor(0, 0); }
    bool IsUnedited(QPoint point) const
    {
        // Red 96 and blue 32 may each be off by up to 3, which leaves room for the loss in a JPEG;
        // green is not compared.
        const QColor color = ColorAt(point);
        return qAbs(color.red() - qRed(kPhotoColor)) < 4 && qAbs(color.blue() - qBlue(kPhotoColor)) < 4;
    }
    bool IsBrightened(QPoint point) const { return ColorAt(point).red() > qRed(kPhotoColor) + 30; }
    void Brighten() { scene->OnUIParameterChanged(Key::Exposure, 2.0); }

    FakeWindowSession session;
    MediaList photos;
    std::unique_ptr<MainWidget> widget;
    MainScene* scene = nullptr;
    QWidget* viewport = nullptr;
};
