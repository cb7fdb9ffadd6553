/*
 * Keeps one exclusive group of checkable actions in step with the scene's view. A click triggers
 * an action, which zooms the scene; the scene's signals come back and only move the check mark.
 * The zoom menu's entries and the action that holds the last chosen level belong to the same
 * group, so marking one view clears the mark of another. The chosen level is also stored as a
 * preference, from which the next panel starts.
 */
#include "UILib/window/panes/NavigatorPanel.h"

#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/ThumbnailWidget.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QActionGroup>
#include <QFontMetrics>
#include <QMenu>
#include <QToolButton>

#include <cmath>
#include <utility>

namespace {

constexpr Preference<double> kZoomChoice{"FilterDialog/zoom_choice", 0.5};

/// Levels closer than this are the same.
constexpr double kSameLevel = 1e-7;

/// The levels of the zoom menu, in logical pixels per image pixel.
constexpr std::pair<const char*, double> kZoomLevels[] = {
    {"1:16", 0.0625}, {"1:8", 0.125}, {"1:4", 0.25}, {"1:2", 0.5},   {"2:1", 2.0},
    {"3:1", 3.0},     {"4:1", 4.0},   {"8:1", 8.0},  {"11:1", 11.0}, {"16:1", 16.0},
};
/// "1:2", for a stored level that the menu does not have.
constexpr int kDefaultLevel = 3;
constexpr int kDropdownWidth = 9;

/// The buttons are measured in average characters of the normal font.
int CharacterWidth()
{
    return QFontMetrics(UIFont(FontRole::Normal)).averageCharWidth();
}

} // namespace

// The group must exist before AddViewButton and BuildZoomMenu add to it, and the zoom button must
// exist before ZoomStepped is connected, since that slot reads the button's action.
NavigatorPanel::NavigatorPanel(MainScene& scene, MediaCache& cache, int pictureWidth)
    : OVRollUpControl(tr("Navigator"), "Navigator", nullptr,
                      {.mirrored = true, .objectName = "RollUpFrameStyleDarker", .titleFontSize = FontRole::Title}),
      m_scene(scene), m_picture(new ThumbnailWidget(pictureWidth, cache)), m_views(new QActionGroup(this))
{
    m_picture->setObjectName("Thumbnail");
    m_picture->setToolTip(tr("Movable box shows how much of your image is visible in the preview window"));
    m_picture->Follow(scene);
    AddWidgetCentered(m_picture);

    // In a plug-in run m_grid stays null, so Fit gets the first check mark and FollowSceneState
    // does nothing.
    if (CurrentHostKind() != HostKind::PlugIn) {
        m_grid = AddViewButton(tr("Grid"), tr("Show images in a grid view"), GetMaxTextWidth({tr("Grid")}));
        connect(m_grid, &QAction::triggered, &scene, &MainScene::ZoomGrid);
    }
    m_fit = AddViewButton(tr("Fit"), tr("Fit one image in the preview area (z)"), 5 * CharacterWidth());
    connect(m_fit, &QAction::triggered, &scene, &MainScene::ZoomToFit);
    m_oneToOne = AddViewButton(tr("1:1"), tr("Zoom to the actual pixels (z)"), 5 * CharacterWidth());
    connect(m_oneToOne, &QAction::triggered, &scene, &MainScene::ZoomOneToOne);
    (m_grid ? m_grid : m_fit)->setChecked(true);
    BuildZoomMenu();

    // With no image to open, the scene stays in the grid.
    connect(m_views, &QActionGroup::triggered, this, [this] {
        // The click has already moved the check mark to the clicked action, so it is given back to
        // Grid here.
        if (m_scene.State() == SceneState::Grid)
            FollowSceneState();
    });
    // setChecked does not emit triggered, so marking a view that the scene reports does not zoom
    // the scene again.
    connect(&scene, &MainScene::ZoomWasFit, this, [this] { m_fit->setChecked(true); });
    connect(&scene, &MainScene::ZoomWasSetToOneToOne, this, [this] {
        // One to one becomes the toggle's target again, in place of a level chosen earlier from
        // the menu.
        m_toggleTarget = 0;
        m_oneToOne->setChecked(true);
    });
    connect(&scene, &MainScene::StepZoom, this, &NavigatorPanel::ZoomStepped);
    connect(&scene, &MainScene::currentStateChanged, this, &NavigatorPanel::FollowSceneState);
}

// The action holds the checked state and the button merely displays it as its default action, so
// the other methods check and trigger actions without touching the buttons.
QAction* NavigatorPanel::AddViewButton(const QString& text, const QString& toolTip, int width)
{
    QAction* action = m_views->addAction(text);
    action->setCheckable(true);
    action->setToolTip(toolTip);

    auto* button = new QToolButton;
    button->setObjectName("NavigatorZoomButton");
    button->setDefaultAction(action);
    button->setFixedWidth(width);
    AddToolBarWidget(button);
    return action;
}

void NavigatorPanel::BuildZoomMenu()
{
    m_zoomMenu = new QMenu(tr("Zoom"), this);
    const double stored = kZoomChoice.Get();
    const QAction* chosen = nullptr;
    for (const auto& [text, level] : kZoomLevels) {
        QAction* entry = m_zoomMenu->addAction(text);
        entry->setCheckable(true);
        entry->setData(level);
        m_views->addAction(entry);
        // The stored level is a double, so it is compared with a tolerance. A stored 0.25 picks
        // "1:4"; 0.3 matches no entry and leads to the default below.
        if (std::abs(level - stored) < kSameLevel)
            chosen = entry;
    }
    if (!chosen)
        chosen = m_zoomMenu->actions().at(kDefaultLevel);
    connect(m_zoomMenu, &QMenu::triggered, this, &NavigatorPanel::newZoomChosen);

    // Kept for the level they show, but placed nowhere.
    auto* current = new QAction(chosen->text(), this);
    current->setCheckable(true);
    current->setData(chosen->data());
    m_views->addAction(current);
    // The action is looked up at the click, and its data then holds the level chosen last, not the
    // one from the start.
    connect(current, &QAction::triggered, this, [this] { newZoomChosen(m_zoomButton->defaultAction()); });
    m_zoomButton = new QToolButton(this);
    m_zoomButton->setObjectName("NavigatorZoomButton");
    m_zoomButton->setFixedWidth(5 * CharacterWidth() + 3);
    m_zoomButton->setDefaultAction(current);
    m_zoomButton->hide();
    m_zoomDropdown = new QToolButton(this);
    m_zoomDropdown->setObjectName("NavigatorZoomDropdown");
    m_zoomDropdown->setFixedWidth(kDropdownWidth);
    m_zoomDropdown->setPopupMode(QToolButton::InstantPopup);
    m_zoomDropdown->setMenu(m_zoomMenu);
    m_zoomDropdown->hide();
}

// Serves the menu's entries as well as the button's own action. For an entry, text and level are
// copied into the button's action, which then takes the check mark from the entry because both are
// in one group.
void NavigatorPanel::newZoomChosen(QAction* chosen)
{
    if (!chosen)
        return;
    const double level = chosen->data().toDouble();
    CountUsageEvent("ZoomLevelChanged");
    m_scene.SetZoomLevel(true, level);
    if (QAction* current = m_zoomButton->defaultAction()) {
        current->setText(chosen->text());
        current->setData(level);
        current->setChecked(true);
    }
    kZoomChoice.Set(level);
    // From now on ToggleZoom leaves the fitted view for this level, until the scene reports one to
    // one.
    m_toggleTarget = 1;
}

// Each call flips m_toggleAtFit. With "4:1" chosen last, the first call zooms to 4.0, the second
// fits the image, and the third zooms to 4.0 again.
void NavigatorPanel::ToggleZoom()
{
    if (!m_toggleAtFit) {
        m_fit->trigger();
        m_fit->setChecked(true);
    } else if (m_toggleTarget == 1) {
        QAction* current = m_zoomButton->defaultAction();
        current->setChecked(true);
        newZoomChosen(current);
    } else if (m_toggleTarget == 0) {
        m_oneToOne->trigger();
        m_oneToOne->setChecked(true);
    }
    m_toggleAtFit = !m_toggleAtFit;
}

// The marks are cleared first because a step may end between the known levels. With 2.0 in the
// button's action, a scale of 1.0 marks one to one, 2.0 marks that action, and 1.5 marks neither.
// The stored level and the toggle's target stay as they are.
void NavigatorPanel::ZoomStepped(double scale)
{
    m_fit->setChecked(false);
    m_oneToOne->setChecked(false);
    QAction* current = m_zoomButton->defaultAction();
    if (!current)
        return;
    current->setChecked(false);
    if (std::abs(1 - scale) < kSameLevel)
        m_oneToOne->setChecked(true);
    else if (std::abs(current->data().toDouble() - scale) < kSameLevel)
        current->setChecked(true);
}

void NavigatorPanel::FollowSceneState()
{
    // While the scene is between states the mark stays where it is.
    if (m_grid && m_scene.IsSettled())
        m_grid->setChecked(m_scene.State() == SceneState::Grid);
}
