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
#include <QToolButton>

#include <algorithm>

namespace {

struct SplitChoice {
    SplitMode mode;
    const char* text;
    const char* usageEvent;
    const char* icon;
};

constexpr SplitChoice kSplitChoices[] = {
    {SplitMode::None, QT_TRANSLATE_NOOP("ViewToolBar", "No Split"), "NO_SPLIT", "none"},
    {SplitMode::Vertical, QT_TRANSLATE_NOOP("ViewToolBar", "Before/After Left/Right"), "VERTICAL", "vertical_AB"},
    {SplitMode::VerticalBA, QT_TRANSLATE_NOOP("ViewToolBar", "After/Before Left/Right"), "VERTICAL_BA", "vertical_BA"},
    {SplitMode::Horizontal, QT_TRANSLATE_NOOP("ViewToolBar", "Before/After Top/Bottom"), "HORIZONTAL", "horizontal_BA"},
    {SplitMode::HorizontalBA, QT_TRANSLATE_NOOP("ViewToolBar", "After/Before Top/Bottom"), "HORIZONTAL_BA",
     "horizontal_AB"},
};

} // namespace

ViewToolBar::ViewToolBar(MainScene& scene)
    : m_scene(scene), m_splitButton(new QToolButton), m_beforeButton(new QToolButton),
      m_thumbnailSlider(new ThumbnailSizeSlider)
{
    setObjectName("mainToolBar");
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_NoMousePropagation);

    BuildSplitMenu();
    m_beforeButton->setObjectName("OriginalButton");
    m_beforeButton->setText(tr("Before"));
    m_beforeButton->setToolTip(tr("Press to show original image (Space or \\)"));
    connect(m_beforeButton, &QToolButton::pressed, this, [this] { ShowOriginal(true); });
    connect(m_beforeButton, &QToolButton::released, this, [this] { ShowOriginal(false); });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(m_splitButton);
    row->addWidget(m_beforeButton);
    row->addWidget(m_thumbnailSlider);
    row->addStretch();
    // One height for both states.
    row->addStrut(std::max(m_thumbnailSlider->sizeHint().height(), m_splitButton->sizeHint().height()));

    connect(m_thumbnailSlider, &ThumbnailSizeSlider::ThumbnailSizeChanged, &scene, &MainScene::ThumbSizeChanged);
    scene.ThumbSizeChanged(m_thumbnailSlider->ThumbnailSize());
    connect(&scene, &MainScene::currentStateChanged, this, &ViewToolBar::FollowSceneState);
    FollowSceneState();
}

void ViewToolBar::BuildSplitMenu()
{
    auto* menu = new QMenu(this);
    auto* group = new QActionGroup(this);
    for (const SplitChoice& choice : kSplitChoices) {
        QAction* action = group->addAction(menu->addAction(tr(choice.text)));
        action->setCheckable(true);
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
    const SplitChoice* choice = std::ranges::find(kSplitChoices, static_cast<SplitMode>(mode), &SplitChoice::mode);
    if (choice == std::end(kSplitChoices))
        choice = kSplitChoices;
    else
        CountUsageEvent(QString("SplitMode-") + choice->usageEvent);

    m_scene.SetSplitMode(choice->mode);
    m_splitButton->setIcon(LoadHiDpiPixmap(QString(":/icons/split_%1_24_normal.png").arg(choice->icon)));
    m_splitButton->menu()->actions().at(static_cast<int>(choice - kSplitChoices))->setChecked(true);
}

void ViewToolBar::ShowOriginal(bool show)
{
    if (show && IActiveTool::Open())
        return;
    if (show)
        CountUsageEvent("OriginalPressed");
    m_beforeButton->setDown(show);
    m_scene.setShowOriginal(show);
}

void ViewToolBar::ZoomIn()
{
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
    if (!m_scene.IsSettled())
        return;
    const bool preview = m_scene.State() == SceneState::SinglePreview;
    m_splitButton->setVisible(preview);
    m_beforeButton->setVisible(preview);
    m_thumbnailSlider->setVisible(!preview && CurrentHostKind() != HostKind::PlugIn);
}
