#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QMenu>

class MainScene;
class QGraphicsSceneContextMenuEvent;

/// The scene's context menu: the choice of background, and the commands for the image or folder under the pointer.
class SceneMenu : public QMenu {
    Q_OBJECT

public:
    /// `clicked` may be null. "Export" hands `toExport` to the scene's `ExportRequested`.
    SceneMenu(MainScene& scene, const MediaItemPtr& clicked, const MediaList& toExport);

    /// For the image or folder under the pointer; over the preview, or without a current image, it exports just that
    /// one, else the selection.
    static void PopUp(MainScene& scene, QGraphicsSceneContextMenuEvent& event);

    /// The background that the user chose last.
    static QBrush StoredBackground();
};
