#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/scene/SceneTypes.h"

#include <QObject>

#include <memory>

class BrowserItem;
class DBManager;
class FolderView;
class WindowSessionLink;
class ItemDispatcher;
class ItemResponder;
class PreviewSwitch;
class SceneLayout;
class QWidget;

/// What the browser lists, from the library, a folder of the tree or an import, and the moves through the list that
/// the keys and the Edit menu make.
class BrowserNavigation : public QObject {
    Q_OBJECT

public:
    /// `state` is the scene's; `session` leads to the window, while there is one. Questions are asked over the window
    /// of `view`. Everything given outlives the navigation.
    BrowserNavigation(QWidget& view, BrowserItem& browser, SceneLayout& layout, PreviewSwitch& previews,
                      const SceneState& state, DBManager& library, ItemDispatcher& dispatcher,
                      const WindowSessionLink& session);
    ~BrowserNavigation() override;

    /// The browser shows the folder that is selected in `tree`.
    void SetFolderTree(FolderView* tree);
    /// Standalone, lists what has just been imported, each under its folder's row, and selects the first usable image;
    /// in a hosted run, lists the host's images and previews the first.
    void ShowImported(const MediaList& imported);
    /// Asks, then takes the selected images out of the library. Their files stay.
    void RemoveSelected();

    void SelectAll();
    /// Keeps only the current image selected.
    void DeselectAll();
    /// Moves the selection as an arrow key does: round among several selected images, or on to the next one.
    void Step(Qt::Key arrow);
    /// Lists the shown folder again when a scan has added images to it.
    void OnNewItems();

private:
    /// Which image a new list starts on.
    enum class FirstSelection { Kept, TopRow, FirstUsable };
    void ShowList(const MediaList& items, FirstSelection first);
    void ShowFolderSelection(const MediaList& selection);
    void ShowHostImages();
    MediaList GroupedByFolder(const MediaList& images);

    QWidget& m_view;
    BrowserItem& m_browser;
    SceneLayout& m_layout;
    PreviewSwitch& m_previews;
    const SceneState& m_state;
    DBManager& m_library;
    const WindowSessionLink& m_session;
    FolderView* m_folderTree = nullptr;
    MediaItemPtr m_shownFolder;
    std::shared_ptr<ItemResponder> m_scanNotices;
};
