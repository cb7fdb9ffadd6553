#include "UILib/window/FilterWindow.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/cache/MediaCacheJob.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/MetaDataResponderThread.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/preferences/PresetImportDialog.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/ButtonTabWidget.h"
#include "UILib/window/DisableMiniaturizeButton.h"
#include "UILib/window/FilterWindowPrivate.h"
#include "UILib/window/ImageOpening.h"
#include "UILib/window/LastLook.h"
#include "UILib/window/WindowPlacement.h"
#include "UILib/window/consent/UsageConsent.h"
#include "UILib/window/panes/ButtonRow.h"
#include "UILib/window/panes/NavigatorPanel.h"
#include "UILib/window/panes/ViewToolBar.h"

#include <QTimer>

using namespace std::chrono_literals;

namespace {

constexpr Preference<int> kSplitMode{"FilterDialog/Velumine/split mode", 0};
/// Always 0: the control pane is one column, without tabs.
constexpr Preference<int> kLastTab{"FilterDialog/Velumine/last tab", 0};

constexpr QSize kMinimumSize(1000, 650);

constexpr auto kFirstQuestionsDelay = 200ms;
/// Moves and resizes up to then are the desktop's doing, not the user's.
constexpr int kSettlingMilliseconds = 3000;

} // namespace

bool FilterWindow::Private::IsStandalone()
{
    return CurrentHostKind() == HostKind::Standalone;
}

void FilterWindow::Private::ApplyOpenTool()
{
    if (IActiveTool* tool = IActiveTool::Open())
        tool->collapseParentPanel();
}

FilterWindow::FilterWindow(Importer& importer, Exporter& exporter, const WindowServices& services, QWidget* parent)
    : MainWindowBase(parent), d(std::make_unique<Private>(importer, exporter, services))
{
    setObjectName("FilterWindow");
    setAcceptDrops(Private::IsStandalone());
    if (!Private::IsStandalone())
        DisableMiniaturizeButton(this);
    SetCurrent(this);
    services.session.Attach(*this);
}

FilterWindow::~FilterWindow()
{
    // The widgets go after this, and must find nobody to report to.
    d->services.session.Detach(*this);
    if (Current() == this)
        SetCurrent(nullptr);
    if (d->frame)
        d->frame->scene->disconnect(this);
}

const WindowServices& FilterWindow::Services() const
{
    return d->services;
}

void FilterWindow::Initialize()
{
    // Counted from the window's construction, so that the building below takes up the delay instead of adding to
    // it. The questions come with the window shown, over it where it stays.
    QTimer::singleShot(kFirstQuestionsDelay, this, [this] {
        WhenWindowPlaced(*this, [this] {
            RequestPermissionForAnalytics(this);
            if (!Pref::UserSettingsImported.Get() && RunPresetImport(this))
                OnPresetsImported();
        });
    });

    BuildUI();
    RestoreSettings();
}

void FilterWindow::BuildUI()
{
    setStyleSheet(MakeFontStyleSheet("*", FontRole::Normal));
    setMinimumSize(kMinimumSize);

    d->frame.emplace(*this, d->services, GetPaneLayout(), GetControlPaneWidth(), GetRollUpContentWidth());
    d->editor.emplace(*d->frame->scene, SettingsManager::Instance());
    d->menus.emplace(*this, *d->frame->toolBar);
    BuildControlPanels();
    d->frame->DockControlPane();

    ConnectEditing();
    ConnectCommands();
    ConnectNotices();
}

void FilterWindow::ConnectEditing()
{
    const ParameterEditor* editor = &*d->editor;
    connect(editor, &ParameterEditor::ValueArrived, this, &FilterWindow::SetControlValue);
    connect(editor, &ParameterEditor::IdentityChanged, this, &FilterWindow::UpdateWindowTitle);
    connect(editor, &ParameterEditor::FirstEdited, d->frame->presetPanel, &SettingsWidget::ClearSelection);
    connect(d->frame->presetPanel, &SettingsWidget::AddUndoStep, this, &FilterWindow::AddStepToUndoStack);
    connect(d->frame->presetPanel, &SettingsWidget::LoadNeutralSetting, this, &FilterWindow::LoadNeutralSettings);

    connect(d->frame->scene, &MainScene::currentImageChanged, this, &FilterWindow::currentImageChanged);
    connect(d->frame->scene, &MainScene::browserSelectionChanged, this, &FilterWindow::UpdateOkCancelButtons);
    connect(d->frame->scene, &MainScene::ExportRequested, this, [this](const MediaList& items) {
        Private::ApplyOpenTool();
        d->exporter.ExportItems(items, false);
    });
    // An import tells of each item as it enters the library; the scene shows them together once the import is over.
    connect(&d->importer, &Importer::FilesAdded, this, [this](const MediaItemPtr& item) {
        if (d->imported.isEmpty())
            QTimer::singleShot(0, this, &FilterWindow::ShowImported);
        d->imported << item;
    });
    connect(DBManager::Instance(), &DBManager::cropChanged, this, &FilterWindow::invalidateThisItem);
}

void FilterWindow::ConnectCommands()
{
    connect(d->frame->buttons, &ButtonRow::RevertClicked, this, &FilterWindow::LoadNeutralSettings);
    connect(d->frame->buttons, &ButtonRow::RevertClicked, this, &FilterWindow::RevertButtonPressed);
    connect(d->frame->buttons, &ButtonRow::QuitClicked, this, &FilterWindow::OnCancel);
    connect(d->frame->buttons, &ButtonRow::OkClicked, this, &FilterWindow::OnOk);
    connect(d->frame->controlPane, &ControlLayoutWidget::currentChanged, this, &FilterWindow::currentTabChanged);

    const KeyCommands* keys = &d->keys;
    connect(keys, &KeyCommands::OriginalKeyChanged, d->frame->toolBar, &ViewToolBar::ShowOriginal);
    connect(keys, &KeyCommands::NextImage, d->frame->scene, &MainScene::nextImage);
    connect(keys, &KeyCommands::PreviousImage, d->frame->scene, &MainScene::previousImage);
    connect(keys, &KeyCommands::NextPreset, d->frame->presetPanel, &SettingsWidget::SelectNextSetting);
    connect(keys, &KeyCommands::PreviousPreset, d->frame->presetPanel, &SettingsWidget::SelectPreviousSetting);
    connect(keys, &KeyCommands::ToggleZoom, d->frame->navigator, &NavigatorPanel::ToggleZoom);
    connect(keys, &KeyCommands::Undo, this, &FilterWindow::Undo);
    connect(keys, &KeyCommands::QuitRequested, this, &FilterWindow::OnCancel);
    if (CurrentHostKind() == HostKind::PlugIn)
        connect(keys, &KeyCommands::Confirm, this, &FilterWindow::OnOk);
}

void FilterWindow::ConnectNotices()
{
    connect(MediaCache::Instance(), &MediaCache::outOfMemory, this, &FilterWindow::showOutOfMemoryMessage,
            Qt::QueuedConnection);
    connect(
        MediaCache::Instance(), &MediaCache::sourceEndsEarly, this,
        [this](const MediaItemPtr& item) {
            if (item == d->frame->scene->CurrentImage())
                TellWhetherFileEndsEarly(item);
        },
        Qt::QueuedConnection);
    if (!d->frame->folderTree)
        return;
    KeepImportedFoldersInTree(*d->frame->folderTree, d->importer);
    connect(
        &d->frame->folderTree->MetaDataWriter(), &MetaDataResponderThread::writeFailed, this,
        [this](const QString& path, const QString& cause) {
            ShowNotifyPanel(Notification::OfPlainText(
                NotifyType::Warning,
                tr("The changes to \"%1\" could not be saved, and will be lost when you quit. %2").arg(path, cause)));
        });
}

void FilterWindow::RestoreSettings()
{
    RestoreWindowGeometry(*this);
    // Only tabs have a place to come back to; a column starts at its top.
    if (const ControlLayoutWidget& pane = *d->frame->controlPane; pane.IsTabbed())
        pane.Tabs()->setCurrentIndex(kLastTab.Get());
    d->frame->toolBar->SetSplitMode(kSplitMode.Get());
    d->editor->Show(ResumeLastLook());

    UsageCounters().remove("UserSettingsTried");
    UsageCounters().remove("FactorySettingsTried");
}

void FilterWindow::SaveSettings()
{
    SaveWindowGeometry(*this);
    const ControlLayoutWidget& pane = *d->frame->controlPane;
    kLastTab.Set(pane.IsTabbed() ? pane.Tabs()->currentIndex() : 0);
    kSplitMode.Set(d->frame->toolBar->StoredSplitMode());
    if (d->accepted)
        SaveLastLook(d->editor->Current());
}

void FilterWindow::RegisterDisplayKey(FourCC key)
{
    d->editor->AddDisplayKey(key);
}

MainScene* FilterWindow::GetScene() const
{
    return d->frame ? d->frame->scene : nullptr;
}

ControlLayoutWidget& FilterWindow::ControlPane() const
{
    return *d->frame->controlPane;
}

QWidget* FilterWindow::RightPane() const
{
    return d->frame->rightPane;
}

void FilterWindow::currentImageChanged(const MediaItemPtr& image)
{
    TellWhetherFileEndsEarly(image);
    d->frame->presetPanel->SetCurrentImage(image);
    d->menus->SetHasCurrentImage(image != nullptr);
    UpdateOkCancelButtons();
}

void FilterWindow::UpdateOkCancelButtons()
{
    const int count = d->frame->scene->GetSelectedItems().size();
    d->frame->buttons->SetSelectionCount(count);
    d->menus->SetSelectionCount(count);
}

void FilterWindow::resizeEvent(QResizeEvent* event)
{
    MainWindowBase::resizeEvent(event);
    if (d->frame)
        d->frame->LimitPresetPanel(width());
    OnGeometryChanged("WindowResized");
}

void FilterWindow::moveEvent(QMoveEvent* event)
{
    MainWindowBase::moveEvent(event);
    OnGeometryChanged("WindowMoved");
}

void FilterWindow::OnGeometryChanged(const QString& usageEvent)
{
    if (d->age.hasExpired(kSettlingMilliseconds))
        CountUsageEvent(usageEvent);
    SetDevicePixelRatio(static_cast<float>(devicePixelRatioF()));
    SetMainWindowId(effectiveWinId());
}
