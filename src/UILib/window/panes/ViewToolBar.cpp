/*
 * Offers the controls that suit the scene's state: split mode and the Before button for a single
 * preview, the thumbnail slider otherwise, though not in a plug-in run. The controls act on the
 * scene directly, and the scene's state changes come back through FollowSceneState, which shows
 * and hides them. ZoomIn and ZoomOut choose by the same state between the thumbnail size and the
 * scene's own zoom.
 */
#include "UILib/window/panes/ViewToolBar.h"

#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/window/panes/ThumbnailSizeSlider.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kSpaceAfterSplitButton = 8;
constexpr int kSpaceAfterBeforeButton = 5;

struct SplitChoice {
    SplitMode mode;
    const char* text;
    const char* usageEvent;
    const char* icon;
};

// The order matters: BuildSplitMenu adds one menu entry for each row, and SetSplitMode uses a
// row's index to find its entry. The first row is also the fallback for an unknown mode.
constexpr SplitChoice kSplitChoices[] = {
    {SplitMode::None, QT_TRANSLATE_NOOP("ViewToolBar", "No Split"), "NO_SPLIT", "none"},
    {SplitMode::Vertical, QT_TRANSLATE_NOOP("ViewToolBar", "Before/After Left/Right"), "VERTICAL", "vertical_AB"},
    {SplitMode::VerticalBA, QT_TRANSLATE_NOOP("ViewToolBar", "After/Before Left/Right"), "VERTICAL_BA", "vertical_BA"},
    {SplitMode::Horizontal, QT_TRANSLATE_NOOP("ViewToolBar", "Before/After Top/Bottom"), "HORIZONTAL", "horizontal_BA"},
    {SplitMode::HorizontalBA, QT_TRANSLATE_NOOP("ViewToolBar", "After/Before Top/Bottom"), "HORIZONTAL_BA",
     "horizontal_AB"},
};

/// An empty item of the toolbar, at least this wide.
QWidget* MakeSpacer(int minimumWidth)
{
    auto* spacer = new QWidget;
    spacer->setMinimumWidth(minimumWidth);
    return spacer;
}

} // namespace

ViewToolBar::ViewToolBar(MainScene& scene)
    : m_scene(scene), m_splitButton(new QToolButton), m_beforeButton(new QToolButton),
      m_thumbnailSlider(new ThumbnailSizeSlider)
{
    setObjectName("mainToolBar");
    setAttribute(Qt::WA_StyledBackground);
    // Keeps mouse events on the bar from passing on to the widget beneath it.
    setAttribute(Qt::WA_NoMousePropagation);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    BuildSplitMenu();
    m_beforeButton->setObjectName("OriginalButton");
    m_beforeButton->setText(tr("Before"));
    m_beforeButton->setToolTip(tr("Press to show original image (Space or \\)"));
    connect(m_beforeButton, &QToolButton::pressed, this, [this] { ShowOriginal(true); });
    connect(m_beforeButton, &QToolButton::released, this, [this] { ShowOriginal(false); });

    auto* bar = new QToolBar(tr("ToolBar"));
    bar->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A widget in a QToolBar is shown and hidden through the action that addWidget returns, so
    // these actions are kept for FollowSceneState.
    m_splitAction = bar->addWidget(m_splitButton);
    bar->addWidget(MakeSpacer(kSpaceAfterSplitButton));
    m_beforeAction = bar->addWidget(m_beforeButton);
    bar->addWidget(MakeSpacer(kSpaceAfterBeforeButton));
    QWidget* filler = MakeSpacer(0);
    // Takes up the spare width between the Before button and the slider.
    filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->addWidget(filler);
    m_thumbnailAction = bar->addWidget(m_thumbnailSlider);
    // Measured with everything in it, so that the bar keeps one height in every state of the scene.
    bar->ensurePolished();
    bar->setFixedHeight(bar->sizeHint().height());

    auto* row = new QHBoxLayout(this);
    row->addStretch();
    row->addWidget(bar);
    row->addStretch();

    connect(m_thumbnailSlider, &ThumbnailSizeSlider::ThumbnailSizeChanged, &scene, &MainScene::ThumbSizeChanged);
    // The slider took its stored position before the connection existed, so the scene has to be
    // told the starting size once.
    scene.ThumbSizeChanged(m_thumbnailSlider->ThumbnailSize());
    connect(&scene, &MainScene::currentStateChanged, this, &ViewToolBar::FollowSceneState);
    FollowSceneState();
}

// Leaves the button without an icon and the entries unchecked; SetSplitMode sets both.
void ViewToolBar::BuildSplitMenu()
{
    auto* menu = new QMenu(this);
    auto* group = new QActionGroup(this);
    for (const SplitChoice& choice : kSplitChoices) {
        QAction* action = group->addAction(menu->addAction(tr(choice.text)));
        action->setCheckable(true);
        // Capturing the row by reference is sound because the table is static and outlives the
        // menu.
        connect(action, &QAction::triggered, this, [this, &choice] { SetSplitMode(static_cast<int>(choice.mode)); });
    }
    m_splitButton->setObjectName("SplitButton");
    m_splitButton->setIconSize({24, 24});
    m_splitButton->setPopupMode(QToolButton::InstantPopup);
    m_splitButton->setMenu(menu);
}

void ViewToolBar::SetSplitMode(int mode)
{
    m_splitMode = mode;
    // Searches the table by its mode member. A number that matches no row falls back to "No Split"
    // and is not counted as usage.
    const SplitChoice* choice = std::ranges::find(kSplitChoices, static_cast<SplitMode>(mode), &SplitChoice::mode);
    if (choice == std::end(kSplitChoices))
        choice = kSplitChoices;
    else
        CountUsageEvent(QString("SplitMode-") + choice->usageEvent);

    m_scene.SetSplitMode(choice->mode);
    m_splitButton->setIcon(LoadHiDpiPixmap(QString(":/icons/split_%1_24_normal.png").arg(choice->icon)));
    // The row's distance from the start of the table is the index of its menu entry. The group is
    // exclusive, so checking this entry unchecks the previous one.
    m_splitButton->menu()->actions().at(static_cast<int>(choice - kSplitChoices))->setChecked(true);
}

void ViewToolBar::ShowOriginal(bool show)
{
    // Only showing is refused while a tool is open. Hiding still goes through, so a release ends
    // the original view even if a tool was opened after the press.
    if (show && IActiveTool::Open())
        return;
    if (show)
        CountUsageEvent("OriginalPressed");
    // Keeps the button's look in step when the call does not come from the button itself. setDown
    // emits neither pressed nor released, so this does not call back into the method.
    m_beforeButton->setDown(show);
    m_scene.setShowOriginal(show);
}

void ViewToolBar::ZoomIn()
{
    // In the grid the new size reaches the scene through the slider's signal. In a state that is
    // neither grid nor single preview, nothing happens.
    if (m_scene.State() == SceneState::Grid)
        m_thumbnailSlider->StepUp();
    else if (m_scene.State() == SceneState::SinglePreview)
        m_scene.ZoomIn();
}

void ViewToolBar::ZoomOut()
{
    if (m_scene.State() == SceneState::Grid)
        m_thumbnailSlider->StepDown();
    else if (m_scene.State() == SceneState::SinglePreview)
        m_scene.ZoomOut();
}

void ViewToolBar::FollowSceneState()
{
    // During a transition the controls stay as they were; they change once a call finds the scene
    // settled.
    if (!m_scene.IsSettled())
        return;
    const bool preview = m_scene.State() == SceneState::SinglePreview;
    m_splitAction->setVisible(preview);
    m_beforeAction->setVisible(preview);
    m_thumbnailAction->setVisible(!preview && CurrentHostKind() != HostKind::PlugIn);
}
