#pragma once

#include "UILib/widgets/controls/OVRollUpControl.h"

class MainScene;
class MediaCache;
class QActionGroup;
class QMenu;
class QToolButton;
class ThumbnailWidget;

/// The panel "Navigator": the whole image, and buttons that choose and show the view (grid, fitted or one to one).
/// It also keeps the zoom menu, whose levels the Z key reaches once one has been chosen.
class NavigatorPanel : public OVRollUpControl {
    Q_OBJECT

public:
    /// Both outlive the panel.
    NavigatorPanel(MainScene& scene, MediaCache& cache, int pictureWidth);

    ThumbnailWidget& Picture() const { return *m_picture; }

    /// From the fitted view to one to one, or to the level last chosen in the zoom menu; the next time back.
    void ToggleZoom();

    /// The levels "1:16" to "16:1", the factor of each as its data. Only tests call it.
    QMenu& ZoomMenu() const { return *m_zoomMenu; }
    /// Shows the chosen level; its action applies it again. Only tests call it.
    QToolButton& ZoomMenuButton() const { return *m_zoomButton; }

    /// Zooms the view to the action's level, and keeps it for the button, the Z key and the next run.
    void newZoomChosen(QAction* chosen);

private:
    QAction* AddViewButton(const QString& text, const QString& toolTip, int width);
    void BuildZoomMenu();
    void ZoomStepped(double scale);
    void FollowSceneState();

    MainScene& m_scene;
    ThumbnailWidget* m_picture;
    QActionGroup* m_views;
    QAction* m_grid = nullptr; ///< A plug-in run has no grid.
    QAction* m_fit;
    QAction* m_oneToOne;
    QMenu* m_zoomMenu = nullptr;
    QToolButton* m_zoomButton = nullptr;
    QToolButton* m_zoomDropdown = nullptr;
    bool m_toggleAtFit = true;
    /// Where Z goes from the fitted view: one to one (0), or the zoom menu's level (1).
    int m_toggleTarget = 0;
};
