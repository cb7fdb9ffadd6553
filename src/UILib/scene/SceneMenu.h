#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QMenu>

class MainScene;

/// The scene's context menu: the choice of background, and the commands for the image or folder under the pointer.
class SceneMenu : public QMenu {
    Q_OBJECT

public:
    /// `clicked` may be null. "Export" hands `toExport` to the scene's `ExportRequested`.
    SceneMenu(MainScene& scene, const MediaItemPtr& clicked, const MediaList& toExport);

    /// The background that the user chose last.
    static QBrush StoredBackground();
};
