/*
 * Builds the main window's widgets, connects the keys to them, and stops and restarts their
 * rendering. The scene has to come first, since the others become its docks, tool bar and notice
 * area. The right pane stays undocked until DockControlPane, so that its panels can be added
 * before its width is measured. Stopping and resuming cover both the navigator's picture and the
 * cache, which work independently of each other.
 */
#include "UILib/window/WindowFrame.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/library/LibraryServices.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/MainView.h"
#include "UILib/scene/MainWidget.h"
#include "UILib/scene/ThumbnailWidget.h"
#include "UILib/scene/folders/FolderTreeRollup.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/ButtonTabWidget.h"
#include "UILib/window/ControlLayoutWidget.h"
#include "UILib/window/KeyCommands.h"
#include "UILib/window/WindowServices.h"
#include "UILib/window/panes/ButtonRow.h"
#include "UILib/window/panes/NavigatorPanel.h"
#include "UILib/window/panes/NotificationPanel.h"
#include "UILib/window/panes/ViewToolBar.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QMainWindow>

namespace {

constexpr Preference<int> kSplitMode{"FilterDialog/Velumine/split mode", 0};
/// Always 0: the control pane is one column, without tabs.
constexpr Preference<int> kLastTab{"FilterDialog/Velumine/last tab", 0};

/// What the presets leave for the picture: this much, and a third of the window.
constexpr int kLeastPictureWidth = 150;
// Up to a window width of 452 the fixed least decides: 452 / 3 gives 150 in whole numbers, 453 / 3
// gives 151.
constexpr int kPictureShareDivisor = 3;
/// How much wider than the pane's panels the navigator is.
constexpr int kNavigatorExtraWidth = 15;

} // namespace

WindowFrame::WindowFrame(QMainWindow& window, const WindowServices& services, int paneKind, int paneWidth,
                         int contentWidth)
    : m_cache(services.cache)
{
    // Set before the frame's widgets exist, so that they are not all styled a second time.
    window.setStyleSheet(MakeFontStyleSheet("*", FontRole::Normal));
    BuildPreviewArea(window, services);
    BuildPresetPanel(services);
    BuildRightPane(paneKind, paneWidth, contentWidth);
}

void WindowFrame::BuildPreviewArea(QMainWindow& window, const WindowServices& services)
{
    auto* mainWidget = new MainWidget({services.library, services.notices, services.cache, services.session});
    scene = mainWidget->GetScene();

    auto* centre = new QWidget;
    centre->setObjectName("centralPanelWidget");
    auto* column = new QVBoxLayout(centre);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(mainWidget, 1);
    window.setCentralWidget(centre);

    // Over the picture alone, so that neither dock moves for a message.
    auto* noticeArea = new QWidget;
    noticeArea->setObjectName("notificationsWidget");
    noticeArea->setAttribute(Qt::WA_StyledBackground);
    noticeArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    notifications = new NotificationPanel(noticeArea);
    auto* grid = new QGridLayout(noticeArea);
    grid->setContentsMargins({});
    grid->addWidget(notifications, 0, 0);
    scene->SetNoticeWidget(noticeArea);

    toolBar = new ViewToolBar(*scene);
    scene->SetToolBarWidget(toolBar);
    mainWidget->GetView()->setFocus();
}

void WindowFrame::BuildPresetPanel(const WindowServices& services)
{
    // Hosted runs have no folder tree: folderTree keeps its null, and the preset panel below is
    // given null as well.
    FolderTreeRollup* folders = CurrentHostKind() == HostKind::Standalone
                                    ? new FolderTreeRollup({services.library, services.notices, services.tasks})
                                    : nullptr;
    if (folders) {
        folderTree = folders->Tree();
        scene->SetFolderTree(folderTree);
    }
    presetPanel = new SettingsWidget(scene->view(), {services.presets, services.cache, services.session}, folders);
    scene->SetLeftDockWidget(presetPanel);
}

void WindowFrame::BuildRightPane(int paneKind, int paneWidth, int contentWidth)
{
    controlPane = new ControlLayoutWidget(paneKind);
    controlPane->setMinimumWidth(paneWidth);
    controlPane->setStyleSheet(MakeFontStyleSheet("QGroupBox", FontRole::Heading));
    buttons = new ButtonRow;

    // Filled where it will stay, since every change of parent has all its widgets styled again.
    rightPane = new QWidget(scene->view());
    rightPane->setObjectName("rightPaneWidget");
    // The other kinds keep it out of sight, for the commands that speak to it.
    navigator = new NavigatorPanel(*scene, m_cache, contentWidth);
    navigator->setFixedWidth(paneWidth + kNavigatorExtraWidth);
    // The navigator exists in every kind of pane, so ConnectKeys, Invalidate and StopRendering use
    // it without a check for null.
    if (paneKind == static_cast<int>(PaneKind::ColumnWithNavigator)) {
        controlPane->InsertWidget(navigator);
    } else {
        navigator->setParent(rightPane);
        navigator->hide();
    }
    auto* column = new QVBoxLayout(rightPane);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(controlPane, 1);
    column->addWidget(buttons);
}

void WindowFrame::DockControlPane() const
{
    // Polishing applies the style sheets, fonts included, before the size hint is read. The 1
    // added to the width makes up for the left margin that BuildRightPane sets.
    rightPane->ensurePolished();
    rightPane->setFixedWidth(controlPane->sizeHint().width() + 1);
    scene->SetRightDockWidget(rightPane);
}

void WindowFrame::LimitPresetPanel(int windowWidth) const
{
    // What the picture has beyond its share, the presets may take.
    const int leastPicture = std::max(kLeastPictureWidth, windowWidth / kPictureShareDivisor);
    // In a window 1200 wide the picture keeps max(150, 400) = 400. With the presets at 300 and the
    // browser at 700, room is 300 + 700 - 400 = 600.
    const int room = presetPanel->width() + scene->BrowserRect().width() - leastPicture;
    // In a narrow window room can fall below the panel's minimum; the minimum then wins, and the
    // picture gets less than its share.
    presetPanel->setMaximumWidth(std::max(room, presetPanel->minimumWidth()));
    scene->UpdateLayout();
}

void WindowFrame::ConnectKeys(const KeyCommands& keys) const
{
    // Undo, Confirm and QuitRequested are not connected here; the frame takes only what its own
    // widgets can carry out.
    QObject::connect(&keys, &KeyCommands::OriginalKeyChanged, toolBar, &ViewToolBar::ShowOriginal);
    QObject::connect(&keys, &KeyCommands::NextImage, scene, &MainScene::nextImage);
    QObject::connect(&keys, &KeyCommands::PreviousImage, scene, &MainScene::previousImage);
    QObject::connect(&keys, &KeyCommands::NextPreset, presetPanel, &SettingsWidget::SelectNextSetting);
    QObject::connect(&keys, &KeyCommands::PreviousPreset, presetPanel, &SettingsWidget::SelectPreviousSetting);
    QObject::connect(&keys, &KeyCommands::ToggleZoom, navigator, &NavigatorPanel::ToggleZoom);
}

void WindowFrame::RestoreViewSettings() const
{
    // Only tabs have a place to come back to; a column starts at its top.
    if (controlPane->IsTabbed())
        controlPane->Tabs()->setCurrentIndex(kLastTab.Get());
    toolBar->SetSplitMode(kSplitMode.Get());
}

void WindowFrame::SaveViewSettings() const
{
    kLastTab.Set(controlPane->IsTabbed() ? controlPane->Tabs()->currentIndex() : 0);
    kSplitMode.Set(toolBar->StoredSplitMode());
}

void WindowFrame::Invalidate(const MediaItemPtr& item) const
{
    scene->InvalidateItem(item);
    // The navigator and the preset thumbnails are redone only for the current image; a change to
    // another item concerns the scene alone.
    if (item == scene->CurrentImage()) {
        navigator->Picture().Invalidate();
        presetPanel->InvalidateThumbnails();
    }
}

bool WindowFrame::StopRendering() const
{
    // AbortRendering stands first so that it is called on every attempt; the cache is asked only
    // when that returned false. If either still has work, the cache is paused and emptied of
    // requests, and the caller has to try again until both are idle.
    if (!navigator->Picture().AbortRendering() && !m_cache.IsBusy())
        return true;
    m_cache.PauseAndCancelAll();
    return false;
}

void WindowFrame::ResumeRendering() const
{
    // The queue has to run again before the refreshes below put new requests into it.
    m_cache.ResumeQueue();
    navigator->Picture().ResumeRendering();
    // What was cancelled on the way has to be asked for again.
    scene->RefreshAll();
    presetPanel->InvalidateThumbnails();
}
