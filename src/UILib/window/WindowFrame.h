#pragma once

#include "FrameworkLib/library/MediaItem.h"

class ButtonRow;
class ControlLayoutWidget;
class FolderView;
class KeyCommands;
class MainScene;
class MediaCache;
class NavigatorPanel;
class NotificationPanel;
class QMainWindow;
class QWidget;
class SettingsWidget;
class ViewToolBar;
struct WindowServices;

/// The widgets that every filter's main window has, in their places, and what they keep between runs. The window owns
/// them.
struct WindowFrame {
    /// The control pane, of the `PaneKind` numbered `paneKind`, holds only the navigator so far, and that only in the
    /// kind with a navigator. The services outlive the frame.
    WindowFrame(QMainWindow& window, const WindowServices& services, int paneKind, int paneWidth, int contentWidth);

    /// Gives the control pane its place beside the picture, once it has all its panels.
    void DockControlPane() const;
    /// Keeps the presets from pushing the picture out of a window of this width.
    void LimitPresetPanel(int windowWidth) const;
    /// The keys that move through the images and presets, zoom, and show the unprocessed image.
    void ConnectKeys(const KeyCommands& keys) const;
    /// The tab of a tabbed control pane and the preview's split.
    void RestoreViewSettings() const;
    void SaveViewSettings() const;

    /// Renders the item again wherever it is shown.
    void Invalidate(const MediaItemPtr& item) const;
    /// False while workers have yet to report back, which takes the event loop.
    bool StopRendering() const;
    void ResumeRendering() const;

    MainScene* scene;
    NotificationPanel* notifications;
    ViewToolBar* toolBar;
    SettingsWidget* presetPanel;
    FolderView* folderTree = nullptr; ///< In a standalone run only.
    QWidget* rightPane;
    ControlLayoutWidget* controlPane;
    NavigatorPanel* navigator;
    ButtonRow* buttons;

private:
    void BuildPreviewArea(QMainWindow& window, const WindowServices& services);
    void BuildPresetPanel(const WindowServices& services);
    void BuildRightPane(int paneKind, int paneWidth, int contentWidth);

    MediaCache& m_cache;
};
