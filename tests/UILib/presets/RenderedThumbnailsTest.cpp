/*
 * Renders real presets through the cache and the render pipeline, then compares the pixels the
 * panel paints with the colours of the source images. The cache gets preset parameters by key from
 * the manager through a loader, so both the loader and the pipeline factory are in place before
 * the panel is built. An image is then set on the panel, the thumbnail's rendered size tells when
 * its picture has come, and a grab of the viewport gives the colour. The last image cannot be
 * decoded.
 */
#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/ImageMediaItem.h"
#include "FrameworkLib/metadata/ConnectLibrary.h"
#include "FrameworkLib/render/FilterRender.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/presets/browser/SettingsScene.h"
#include "UILib/presets/browser/SettingsView.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "look/pipeline/VelumineRenderPipeline.h"
#include "support/Gestures.h"
#include "support/PresetTest.h"
#include "support/ProgramServices.h"

using RenderedThumbnailsTest = PresetTest;

TEST_F(RenderedThumbnailsTest, EachShowsItsOwnPresetOnTheCurrentImage)
{
    WritePreset(Factory("Velumine"), "Film", "Color");
    WritePreset(Factory("Velumine"), "Film", "Gray", 0, FilterMode::BlackAndWhite);
    QImage photo(600, 400, QImage::Format_RGB32);
    photo.fill(QColor(200, 90, 40));
    ASSERT_TRUE(photo.save(HomePath("photo.png")));

    SettingsManager manager(PresetRoots::Current);
    ConnectLibraryToFiles(ProgramLibrary());
    SetRenderPipelineFactory(CreateLookPipeline);
    // The loader refers to the local manager, so the cache may call it only while this test runs.
    MediaCache::Instance()->SetPresetLoader(
        [&](const QString& key, MediaParams& set) { return manager.LoadSettingParameters(key, set); });

    const WindowSessionLink noWindow;
    SettingsWidget panel(nullptr, {manager, *MediaCache::Instance(), noWindow});
    ASSERT_TRUE(ShowActive(panel));
    SettingsScene& scene = panel.Scene();
    scene.Categories().front()->SetExpanded(true);
    panel.SetCurrentImage(std::make_shared<ImageMediaItem>(HomePath("photo.png")));

    const auto renderedColor = [&](const QString& key) {
        const SettingThumbnail* thumbnail = scene.Thumbnail(key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->RenderedSize().isValid(); }, 60'000));
        const SettingsView* view = panel.findChild<SettingsView*>();
        // The point goes from the thumbnail to the scene and on to the viewport, whose grab is
        // read there.
        const QPoint centre = view->mapFromScene(thumbnail->mapToScene(thumbnail->Face().center()));
        return view->viewport()->grab().toImage().pixelColor(centre);
    };
    EXPECT_NEAR(renderedColor(">/Film__Color.f1s").red(), 200, 3);
    EXPECT_LT(renderedColor(">/Film__Gray.f1s").saturation(), 4);

    // An image smaller than a thumbnail, a very tall one and a very wide one: the cache makes each render at the size
    // asked for, never larger than the image, and the thumbnail shows it.
    const SettingThumbnail& color = *scene.Thumbnail(">/Film__Color.f1s");
    for (const auto& [size, fill] : {std::pair{QSize(60, 40), QColor(40, 90, 200)},
                                     {QSize(100, 2000), QColor(40, 200, 90)},
                                     {QSize(2000, 100), QColor(200, 200, 40)}}) {
        const QString path = HomePath(QString("%1x%2.png").arg(size.width()).arg(size.height()));
        QImage odd(size, QImage::Format_RGB32);
        odd.fill(fill);
        ASSERT_TRUE(odd.save(path));
        panel.SetCurrentImage(std::make_shared<ImageMediaItem>(path));
        // Width and height are limited separately: an image 100 wide and 2000 high gives at most
        // 100 across but the full picture height.
        const QSize render = scene.Layout().pictureSize.boundedTo(size);
        EXPECT_TRUE(QTest::qWaitFor([&] { return color.RenderedSize() == render; }, 60'000)) << size.width();
        const QRectF face = color.Face();
        const SettingsView* view = panel.findChild<SettingsView*>();
        // The sample lies at most 20 down, so that it still hits a low picture.
        const QPoint inside =
            view->mapFromScene(color.mapToScene(face.center().x(), std::min(face.center().y(), 20.0)));
        const QColor shown = view->viewport()->grab().toImage().pixelColor(inside);
        EXPECT_NEAR(shown.red(), fill.red(), 3) << size.width();
        EXPECT_NEAR(shown.green(), fill.green(), 3) << size.width();
    }

    panel.SetCurrentImage(std::make_shared<ImageMediaItem>(WriteFile(HomePath("damaged.jpg"), "no picture")));
    // Besides the scene giving up the image, the cache must be idle before the manager used by its
    // loader goes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scene.HasImage() && !MediaCache::Instance()->IsBusy(); }));
}
