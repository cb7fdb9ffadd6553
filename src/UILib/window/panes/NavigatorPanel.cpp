#include "UILib/window/panes/NavigatorPanel.h"

#include "FrameworkLib/product/HostKind.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/ThumbnailWidget.h"

#include <QActionGroup>
#include <QToolButton>

#include <cmath>

NavigatorPanel::NavigatorPanel(MainScene& scene, int pictureWidth)
    : OVRollUpControl(tr("Navigator"), "Navigator", nullptr,
                      {.mirrored = true, .objectName = "RollUpFrameStyleDarker", .titleFontSize = FontRole::Title}),
      m_scene(scene), m_picture(new ThumbnailWidget(pictureWidth)), m_views(new QActionGroup(this))
{
    m_picture->setObjectName("Thumbnail");
    m_picture->setToolTip(tr("Movable box shows how much of your image is visible in the preview window"));
    m_picture->Follow(scene);
    AddWidgetCentered(m_picture);

    if (CurrentHostKind() != HostKind::PlugIn) {
        m_grid = AddViewButton(tr("Grid"), tr("Show images in a grid view"));
        connect(m_grid, &QAction::triggered, &scene, &MainScene::ZoomGrid);
    }
    m_fit = AddViewButton(tr("Fit"), tr("Fit one image in the preview area (z)"));
    connect(m_fit, &QAction::triggered, &scene, &MainScene::ZoomToFit);
    m_oneToOne = AddViewButton(tr("1:1"), tr("Zoom to the actual pixels (z)"));
    connect(m_oneToOne, &QAction::triggered, &scene, &MainScene::ZoomOneToOne);
    (m_grid ? m_grid : m_fit)->setChecked(true);

    // With no image to open, the scene stays in the grid.
    connect(m_views, &QActionGroup::triggered, this, [this] {
        if (m_scene.State() == SceneState::Grid)
            FollowSceneState();
    });
    connect(&scene, &MainScene::ZoomWasFit, this, [this] { m_fit->setChecked(true); });
    connect(&scene, &MainScene::ZoomWasSetToOneToOne, this, [this] { m_oneToOne->setChecked(true); });
    connect(&scene, &MainScene::StepZoom, this, &NavigatorPanel::ZoomStepped);
    connect(&scene, &MainScene::currentStateChanged, this, &NavigatorPanel::FollowSceneState);
}

QAction* NavigatorPanel::AddViewButton(const QString& text, const QString& toolTip)
{
    QAction* action = m_views->addAction(text);
    action->setCheckable(true);
    action->setToolTip(toolTip);

    auto* button = new QToolButton;
    button->setObjectName("NavigatorZoomButton");
    button->setDefaultAction(action);
    button->setFixedWidth(GetMaxTextWidth({text, tr("Grid")}) + 10);
    AddToolBarWidget(button);
    return action;
}

void NavigatorPanel::ToggleZoom()
{
    (m_toggleAtFit ? m_oneToOne : m_fit)->trigger();
    m_toggleAtFit = !m_toggleAtFit;
}

void NavigatorPanel::ZoomStepped(double scale)
{
    m_fit->setChecked(false);
    m_oneToOne->setChecked(std::abs(scale - 1) < 1e-7);
}

void NavigatorPanel::FollowSceneState()
{
    if (m_grid && m_scene.IsSettled())
        m_grid->setChecked(m_scene.State() == SceneState::Grid);
}
