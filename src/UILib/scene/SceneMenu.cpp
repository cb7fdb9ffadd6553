/*
 * Builds a context menu for one click and lets it delete itself on closing. `PopUp` finds what
 * lies under the pointer and what an export would take, and the constructor turns that into
 * actions. The actions run after `PopUp` has returned, so they hold copies of the path and the
 * export list. The chosen background goes to the scene at once and to the preferences, from which
 * `StoredBackground` reads it back.
 */
#include "UILib/scene/SceneMenu.h"

#include "FrameworkLib/product/Preferences.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/RevealFile.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/preview/PreviewItem.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>

namespace {

constexpr char kBackgroundKey[] = "FilterDialog/sceneBackground";
constexpr int kDefaultGrey = 34;

// One entry uses `kDefaultGrey`, so that the default background also shows as checked in the menu.
constexpr std::pair<const char*, int> kBackgrounds[] = {
    {QT_TRANSLATE_NOOP("SceneMenu", "White Background"), 255},
    {QT_TRANSLATE_NOOP("SceneMenu", "Light Gray Background"), 180},
    {QT_TRANSLATE_NOOP("SceneMenu", "Medium Gray Background"), 140},
    {QT_TRANSLATE_NOOP("SceneMenu", "Dark Gray Background"), 100},
    {QT_TRANSLATE_NOOP("SceneMenu", "Almost Black Background"), kDefaultGrey},
    {QT_TRANSLATE_NOOP("SceneMenu", "Black Background"), 0},
};

QBrush Grey(int level)
{
    return QColor(level, level, level);
}

} // namespace

SceneMenu::SceneMenu(MainScene& scene, const MediaItemPtr& clicked, const MediaList& toExport) : QMenu(scene.view())
{
    for (const auto& [text, level] : kBackgrounds) {
        // The scene is the connection's context, so the action cannot call into a scene that is
        // gone.
        QAction* action = addAction(tr(text), &scene, [&scene, brush = Grey(level)] {
            scene.setBackgroundBrush(brush);
            OpenPreferences().setValue(kBackgroundKey, brush);
        });
        action->setCheckable(true);
        // Compared by colour: a background that is not in the table leaves every entry unchecked.
        action->setChecked(Grey(level).color() == scene.backgroundBrush().color());
    }
    if (!clicked)
        return;

    addSeparator()->setText(clicked->IsCollection() ? tr("folder") : tr("image"));
    addAction(tr("Show In File Manager"), [path = clicked->Path()] {
        // The image that an image editor handed over has a name, but no file.
        if (path.startsWith('/'))
            RevealInFileManager(path);
    });
    if (!clicked->IsCollection())
        addAction(tr("Export"), &scene, [&scene, toExport] { emit scene.ExportRequested(toExport); });
}

void SceneMenu::PopUp(MainScene& scene, QGraphicsSceneContextMenuEvent& event)
{
    const QPointF position = event.scenePos();
    const PreviewItem* preview = scene.Preview();
    // The state is tested first, so `preview` is followed only in the single preview. The point
    // must lie both in the preview's area and on the picture; otherwise the browser is asked what
    // is there.
    const bool onPreview = scene.State() == SceneState::SinglePreview &&
                           scene.PreviewRect().contains(position.toPoint()) &&
                           preview->sceneBoundingRect().contains(position);
    const MediaItemPtr clicked = onPreview ? preview->Item() : scene.Browser().ItemAt(position);

    // When nothing was clicked the list may hold a null item. It is not used then, since the
    // constructor returns before it adds "Export".
    const MediaList toExport = onPreview || !scene.CurrentImage() ? MediaList{clicked} : scene.GetSelectedItems();
    // `popup` does not wait for the menu to close, so the menu lives on the heap and deletes
    // itself.
    auto* menu = new SceneMenu(scene, clicked, toExport);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event.screenPos() + QPoint(1, 1));
    event.accept();
}

QBrush SceneMenu::StoredBackground()
{
    const auto stored = OpenPreferences().value(kBackgroundKey).value<QBrush>();
    // A missing preference reads as a default `QBrush`, whose style is `NoBrush`.
    return stored.style() == Qt::NoBrush ? Grey(kDefaultGrey) : stored;
}
