/*
 * Ties the parts of the main window together. The constructor attaches it to the session service;
 * `Initialize` then builds the frame, the helper objects and the control panels, connects them and
 * restores the saved settings. Events and slots are largely handed on: closing, accepting and
 * cancelling to `m_ending`, opening and dropping files to `m_imports`, messages to `m_notices`.
 * These helpers are null until `BuildUI` has run, so a method that uses them without a test must
 * not be called earlier.
 */
#include "UILib/window/FilterWindow.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/window/DisableMiniaturizeButton.h"
#include "UILib/window/KeyCommands.h"
#include "UILib/window/WindowDialogs.h"
#include "UILib/window/WindowEnding.h"
#include "UILib/window/WindowFrame.h"
#include "UILib/window/WindowImports.h"
#include "UILib/window/WindowMenus.h"
#include "UILib/window/WindowNotices.h"
#include "UILib/window/WindowPlacement.h"
#include "UILib/window/panes/ButtonRow.h"

namespace {

constexpr QSize kMinimumSize(1000, 650);

/// Moves and resizes up to then are the desktop's doing, not the user's.
constexpr int kSettlingMilliseconds = 3000;

bool IsStandalone()
{
    return CurrentHostKind() == HostKind::Standalone;
}

} // namespace

FilterWindow::FilterWindow(Importer& importer, Exporter& exporter, const WindowServices& services, QWidget* parent)
    : MainWindowBase(parent), m_importer(importer), m_exporter(exporter), m_services(services),
      m_keys(std::make_unique<KeyCommands>())
{
    // Time zero for the settling period that `OnGeometryChanged` applies.
    m_age.start();
    setObjectName("FilterWindow");
    setAcceptDrops(IsStandalone());
    if (!IsStandalone())
        DisableMiniaturizeButton(this);
    services.session.Attach(*this);
}

FilterWindow::~FilterWindow()
{
    // The widgets go after this, and must find nobody to report to.
    m_services.session.Detach(*this);
    // The scene is set together with the frame; a window destroyed before `Initialize` has
    // neither.
    if (m_frame)
        m_scene->disconnect(this);
}

void FilterWindow::Initialize()
{
    AskFirstStartQuestions(*this, m_services.usage, m_services.presets, [this] { scanForImportedPartialPresets(); });

    BuildUI();
    RestoreSettings();
}

void FilterWindow::BuildUI()
{
    setMinimumSize(kMinimumSize);

    // The frame must come first: the scene, tool bar, control pane, folder tree and notification
    // area given to the objects below are taken from it.
    m_frame = std::make_unique<WindowFrame>(*this, m_services, GetPaneLayout(), GetControlPaneWidth(),
                                            GetRollUpContentWidth());
    m_scene = m_frame->scene;
    MainScene& scene = *m_scene;
    m_session = std::make_unique<WindowSession>(scene, m_services.presets, m_services.library);
    m_menus = std::make_unique<WindowMenus>(*this, *m_frame->toolBar);
    m_panes = std::make_unique<ControlPaneBuilder>(*m_frame->controlPane, *m_session, scene, GetControlPaneWidth());
    m_notices = std::make_unique<WindowNotices>(*this, *m_frame->notifications, m_frame->folderTree);
    m_imports = std::make_unique<WindowImports>(*this, m_importer, scene, m_frame->folderTree);
    m_ending = std::make_unique<WindowEnding>(*this, m_exporter, scene, *m_frame, *m_session);
    // The helpers exist by now, so panel code can use them. The pane is docked after its panels
    // are built, and signals are connected last, still before `Initialize` restores the settings,
    // so that whatever restoring emits finds its receivers.
    BuildControlPanels();
    m_frame->DockControlPane();
    ConnectParts();
}

void FilterWindow::ConnectParts()
{
    const WindowSession* session = m_session.get();
    connect(session, &WindowSession::ValueArrived, this, &FilterWindow::SetControlValue);
    connect(session, &WindowSession::IdentityChanged, this, &FilterWindow::UpdateWindowTitle);
    connect(session, &WindowSession::FirstEdited, m_frame->presetPanel, &SettingsWidget::ClearSelection);
    connect(m_frame->presetPanel, &SettingsWidget::AddUndoStep, this, &FilterWindow::AddStepToUndoStack);
    connect(m_frame->presetPanel, &SettingsWidget::LoadNeutralSetting, this, &FilterWindow::LoadNeutralSettings);

    const MainScene* scene = m_scene;
    connect(scene, &MainScene::currentImageChanged, this, &FilterWindow::currentImageChanged);
    connect(scene, &MainScene::browserSelectionChanged, this, &FilterWindow::UpdateOkCancelButtons);
    connect(scene, &MainScene::ExportRequested, this, [this](const MediaList& items) { m_ending->ExportItems(items); });
    connect(&m_services.library, &DBManager::cropChanged, this, &FilterWindow::invalidateThisItem);

    // Both slots run on one click, in the order they are connected: first the neutral settings are
    // loaded, then the press is counted.
    connect(m_frame->buttons, &ButtonRow::RevertClicked, this, &FilterWindow::LoadNeutralSettings);
    connect(m_frame->buttons, &ButtonRow::RevertClicked, this, &FilterWindow::RevertButtonPressed);
    connect(m_frame->buttons, &ButtonRow::QuitClicked, this, &FilterWindow::OnCancel);
    connect(m_frame->buttons, &ButtonRow::OkClicked, this, &FilterWindow::OnOk);
    connect(m_frame->controlPane, &ControlLayoutWidget::currentChanged, this, &FilterWindow::currentTabChanged);
    m_frame->ConnectKeys(*m_keys);
    connect(m_keys.get(), &KeyCommands::Undo, this, &FilterWindow::Undo);
    connect(m_keys.get(), &KeyCommands::QuitRequested, this, &FilterWindow::OnCancel);
    // Only in a plug-in does the confirm key act like the OK button; for other hosts it is not
    // connected here.
    if (CurrentHostKind() == HostKind::PlugIn)
        connect(m_keys.get(), &KeyCommands::Confirm, this, &FilterWindow::OnOk);
    m_notices->ConnectCache(m_services.cache, *m_scene);
}

void FilterWindow::RestoreSettings()
{
    RestoreWindowGeometry(*this);
    m_frame->RestoreViewSettings();
    m_session->ShowLastLook();

    // Both are removed whenever a window is set up, so that nothing counted earlier carries over.
    UsageCounters().remove("UserSettingsTried");
    UsageCounters().remove("FactorySettingsTried");
}

void FilterWindow::SaveSettings()
{
    SaveWindowGeometry(*this);
    m_frame->SaveViewSettings();
    // Geometry and view are kept after a cancel too, but the look becomes the last one only when
    // the user accepted.
    if (m_ending->WasAccepted())
        m_session->KeepAsLastLook();
}

void FilterWindow::currentImageChanged(const MediaItemPtr& image)
{
    m_notices->TellWhetherFileEndsEarly(image);
    m_frame->presetPanel->SetCurrentImage(image);
    m_menus->SetHasCurrentImage(image != nullptr);
    UpdateOkCancelButtons();
}

void FilterWindow::UpdateOkCancelButtons()
{
    const int count = m_scene->GetSelectedItems().size();
    m_frame->buttons->SetSelectionCount(count);
    m_menus->SetSelectionCount(count);
}

void FilterWindow::resizeEvent(QResizeEvent* event)
{
    MainWindowBase::resizeEvent(event);
    // Null until `BuildUI` has made the frame; a resize that arrives earlier must not reach it.
    if (m_frame)
        m_frame->LimitPresetPanel(width());
    OnGeometryChanged("WindowResized");
}

void FilterWindow::moveEvent(QMoveEvent* event)
{
    MainWindowBase::moveEvent(event);
    OnGeometryChanged("WindowMoved");
}

void FilterWindow::OnGeometryChanged(const QString& usageEvent)
{
    // Measured from the constructor: a move after 2 seconds goes uncounted, one after 4 seconds
    // counts.
    if (m_age.hasExpired(kSettlingMilliseconds))
        CountUsageEvent(usageEvent);
    // Done at any age, since the desktop's first placement may already put the window on another
    // screen.
    TellScreenOf(*this);
}

void FilterWindow::closeEvent(QCloseEvent* event)
{
    // A refusal returns before anything is saved or `mainWindowClosed` is emitted.
    if (!m_ending->MayClose(*event))
        return;
    // The settings are read from the live window, hence before `m_ending` closes it.
    SaveSettings();
    m_ending->Close(*event);
    emit mainWindowClosed();
}

void FilterWindow::Help()
{
    m_ending->OpenHelp(m_menus->ExportAction());
}

void FilterWindow::ShowPreferences()
{
    CountUsageEvent("PreferencesInvoked");
    // `OnPreferencesChanged` runs only on a true result, whereas the two settings below are read
    // again however the dialog ended.
    if (RunPreferences(*this, m_services.presets, m_services.usage, [this] { scanForImportedPartialPresets(); }))
        OnPreferencesChanged();
    m_keys->ReadToolTipPreference();
    m_frame->presetPanel->ReadHoverPreviewSetting();
}

void FilterWindow::invalidateThisItem(unsigned rowId)
{
    if (const MediaItemPtr item = m_services.library.GetItemByRowId(rowId))
        m_frame->Invalidate(item);
}

void FilterWindow::UpdateWindowTitle()
{
    // An empty title keeps the one shown so far, instead of blanking the title bar.
    if (const QString title = m_session->Title(); !title.isEmpty())
        setWindowTitle(title);
}

void FilterWindow::OfferToOpenImages()
{
    if (m_frame->folderTree)
        return;
    // The guard needs its name: it lives until the function returns, so it covers the whole of the
    // file choice, and then puts the former value back.
    const QScopedValueRollback busy = m_ending->Busy();
    showFileOpen();
}

int FilterWindow::GetControlPaneWidth() const
{
    return ControlPaneBuilder::StandardPaneWidth();
}

void FilterWindow::RevertButtonPressed()
{
    CountUsageEvent("RevertPressed");
}

void FilterWindow::OnOk()
{
    m_ending->Ok();
}

void FilterWindow::onExport()
{
    m_ending->Export();
}

void FilterWindow::OnCancel()
{
    m_ending->Cancel();
}

bool FilterWindow::WasCancelled() const
{
    // A window that never got as far as `BuildUI` counts as cancelled.
    return !m_ending || !m_ending->WasAccepted();
}

void FilterWindow::Reopen()
{
    m_ending->Reopen();
}

void FilterWindow::showFileOpen()
{
    m_imports->ChooseFiles();
}

void FilterWindow::urlsDropped(const QList<QUrl>& urls)
{
    m_imports->Import(urls);
}

void FilterWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // A static function, so a drag does not need `m_imports`, whereas a drop does.
    WindowImports::DragEnter(*event);
}

void FilterWindow::dropEvent(QDropEvent* event)
{
    m_imports->Drop(*event);
}

void FilterWindow::ShowNotifyPanel(const Notification& notification)
{
    m_notices->Show(notification);
}

void FilterWindow::HideNotifyPanel()
{
    m_notices->Hide();
}

void FilterWindow::updateAvailable(const OVUpdateDetails& details)
{
    m_notices->TellOfUpdate(details);
}

void FilterWindow::showOutOfMemoryMessage()
{
    m_notices->TellOfLackOfMemory();
}

void FilterWindow::EnablePasteAction()
{
    m_menus->EnablePaste();
}

bool FilterWindow::IsShowingOriginal() const
{
    return m_keys->IsOriginalKeyHeld();
}

ControlLayoutWidget& FilterWindow::ControlPane() const
{
    // A reference into the frame, so this must not be called before `BuildUI` has made that; the
    // constructor of a derived class is too early.
    return *m_frame->controlPane;
}

QWidget* FilterWindow::RightPane() const
{
    return m_frame->rightPane;
}
