#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QObject>
#include <QUrl>

class FolderView;
class Importer;
class MainScene;
class QDragEnterEvent;
class QDropEvent;
class QWidget;

/// Images brought into the main window by the open dialog or by a drop. The scene shows what an import has added once
/// the import is over; the folder tree, when there is one, keeps the imported folders at hand.
class WindowImports : public QObject {
    Q_OBJECT

public:
    /// `tree` may be null. Everything given outlives the imports.
    WindowImports(QWidget& window, Importer& importer, MainScene& scene, FolderView* tree);

    /// Runs the open dialog, and shows what it brought.
    void ChooseFiles();
    /// Standalone only; a drop elsewhere brings nothing.
    void Import(const QList<QUrl>& urls);

    static void DragEnter(QDragEnterEvent& event);
    void Drop(const QDropEvent& event);

private:
    /// Shows in the scene what imports have added since it last did.
    void ShowImported();

    QWidget& m_window;
    Importer& m_importer;
    MainScene& m_scene;
    bool m_dropping = false; ///< While the files of a drop are imported one by one.
    MediaList m_imported;    ///< What an import has added so far, for the scene to show once it is over.
};
