#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/render/FilterRender.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/presets/browser/SettingsView.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/Gestures.h"
#include "support/PresetTest.h"

using RenderedThumbnailsTest = PresetTest;

TEST_F(RenderedThumbnailsTest, EachShowsItsOwnPresetOnTheCurrentImage)
{
    WritePreset(Factory("Velumine"), "Film", "Color");
    WritePreset(Factory("Velumine"), "Film", "Gray", 0, FilterMode::BlackAndWhite);
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(200, 90, 40));
    ASSERT_TRUE(photo.save(HomePath("photo.png")));

    SettingsManager manager;
    ConnectLibraryToFiles();
    SetRenderPipelineFactory(CreateLookPipeline);
    MediaCache::Instance()->SetPresetLoader(
        [&](const QString& key, MediaParams& set) { return manager.LoadSettingParameters(key, set); });

    SettingsWidget panel(nullptr, nullptr, manager);
    ASSERT_TRUE(ShowActive(panel));
    SettingsScene& scene = panel.Scene();
    scene.Categories().front()->SetExpanded(true);
    panel.SetCurrentImage(std::make_shared<ImageMediaItem>(HomePath("photo.png")));

    const auto renderedColor = [&](const QString& key) {
        const SettingThumbnail* thumbnail = scene.Thumbnail(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->RenderedSize().isValid(); }, 60'000));
        const SettingsView* view = panel.findChild<SettingsView*>();
        const QPoint centre = view->mapFromScene(thumbnail->mapToScene(thumbnail->Face().center()));
        return view->viewport()->grab().toImage().pixelColor(centre);
    };
    EXPECT_NEAR(renderedColor(">/Film__Color.f1s").red(), 200, 3);
    EXPECT_LT(renderedColor(">/Film__Gray.f1s").saturation(), 4);

    panel.SetCurrentImage(std::make_shared<ImageMediaItem>(WriteFile(HomePath("damaged.jpg"), "no picture")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.HasImage() && !MediaCache::Instance()->IsBusy(); }));
}
