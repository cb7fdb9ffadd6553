#pragma once

#include "UILib/widgets/controls/OVRollUpControl.h"

class MainScene;
class QActionGroup;
class ThumbnailWidget;

/// The panel "Navigator": the whole image, and buttons that choose and show the view (grid, fitted or one to one).
class NavigatorPanel : public OVRollUpControl {
    Q_OBJECT

public:
    NavigatorPanel(MainScene& scene, int pictureWidth);

    ThumbnailWidget& Picture() const { return *m_picture; }

    /// Goes to one to one and, the next time, back to the fitted view.
    void ToggleZoom();

private:
    QAction* AddViewButton(const QString& text, const QString& toolTip);
    void ZoomStepped(double scale);
    void FollowSceneState();

    MainScene& m_scene;
    ThumbnailWidget* m_picture;
    QActionGroup* m_views;
    QAction* m_grid = nullptr; ///< A plug-in run has no grid.
    QAction* m_fit;
    QAction* m_oneToOne;
    bool m_toggleAtFit = true;
};
