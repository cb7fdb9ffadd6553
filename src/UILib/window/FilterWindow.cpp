#include "UILib/window/FilterWindow.h"

#include "FrameworkLib/cache/MediaCache.h"
#include "FrameworkLib/export/Exporter.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/metadata/MetaDataResponderThread.h"
#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/Keys.h"
#include "FrameworkLib/params/SettingHeader.h"
#include "FrameworkLib/presets/SettingsManager.h"
#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/preferences/PreferencesDialog.h"
#include "UILib/preferences/PresetImportDialog.h"
#include "UILib/presets/SettingsWidget.h"
#include "UILib/scene/IActiveTool.h"
#include "UILib/scene/MainScene.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/controls/InPreviewParameterControl.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/theme/HiDpi.h"
#include "UILib/widgets/theme/UIFont.h"
#include "UILib/window/ButtonTabWidget.h"
#include "UILib/window/ImageOpening.h"
#include "UILib/window/KeyCommands.h"
#include "UILib/window/LastLook.h"
#include "UILib/window/WindowFrame.h"
#include "UILib/window/WindowMenus.h"
#include "UILib/window/WindowPlacement.h"
#include "UILib/window/consent/UsageConsent.h"
#include "UILib/window/editing/ParameterEditor.h"
#include "UILib/window/panes/ButtonRow.h"
#include "UILib/window/panes/NavigatorPanel.h"
#include "UILib/window/panes/NotificationPanel.h"
#include "UILib/window/panes/ViewToolBar.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTextDocument>

#include <functional>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr Preference<int> kSplitMode{"FilterDialog/Velumine/split mode", 0};
/// Always 0: the control pane is one column, without tabs.
constexpr Preference<int> kLastTab{"FilterDialog/Velumine/last tab", 0};

constexpr QSize kMinimumSize(1000, 650);
constexpr int kRollUpContentInset = 13;

constexpr auto kFirstQuestionsDelay = 200ms;
constexpr auto kCloseRetryDelay = 5ms;
/// Moves and resizes up to then are the desktop's doing, not the user's.
constexpr int kSettlingMilliseconds = 3000;

/// Disables buttons and actions for as long as it lives, then gives each the state it had.
class DisabledMeanwhile {
public:
    DisabledMeanwhile() = default;
    DisabledMeanwhile(const DisabledMeanwhile&) = delete;
    DisabledMeanwhile& operator=(const DisabledMeanwhile&) = delete;
    ~DisabledMeanwhile()
    {
        for (const auto& restore : m_restore)
            restore();
    }

    template <class Item>
    void Add(Item* item)
    {
        if (!item)
            return;
        m_restore.push_back([item, wasEnabled = item->isEnabled()] { item->setEnabled(wasEnabled); });
        item->setEnabled(false);
    }

private:
    std::vector<std::function<void()>> m_restore;
};

bool IsStandalone()
{
    return CurrentHostKind() == HostKind::Standalone;
}

bool MayDiscardChanges(QWidget* parent)
{
    if (!Pref::UnsavedWarningEnabled.Get() || !TheGeneralFilter->AnyImageHasUnsavedChanges())
        return true;
    return AskUser(parent, QMessageBox::Warning,
                   FilterWindow::tr("There are unsaved changes. Are you sure you want to exit? (You can turn off this "
                                    "warning in the Preferences panel.)"),
                   {{FilterWindow::tr("Continue Working"), QMessageBox::RejectRole},
                    {FilterWindow::tr("Discard Changes"), QMessageBox::AcceptRole}},
                   MakeFontStyleSheet("QPushButton", FontRole::Heading)) == QMessageBox::AcceptRole;
}

/// An open tool holds the images' crops, and writes them back only when it closes.
void ApplyOpenTool()
{
    if (IActiveTool* tool = IActiveTool::Open())
        tool->collapseParentPanel();
}

} // namespace

struct FilterWindow::Private {
    Private(Importer& importer, Exporter& exporter) : importer(importer), exporter(exporter) { age.start(); }

    Importer& importer;
    Exporter& exporter;

    std::optional<WindowFrame> frame;
    std::optional<ParameterEditor> editor;
    std::optional<WindowMenus> menus;
    KeyCommands keys;

    QElapsedTimer age;
    bool accepted = false;
    bool busy = false; ///< While set, the window neither exports nor closes.
    bool toldOfMemory = false;
    bool toldOfEnd = false; ///< While the bar says that the current image's file ends early.
    bool dropping = false;  ///< While the files of a drop are imported one by one.
    MediaList imported;     ///< What an import has added so far, for the scene to show once it is over.
};

FilterWindow::FilterWindow(Importer& importer, Exporter& exporter, QWidget* parent)
    : MainWindowBase(parent), d(std::make_unique<Private>(importer, exporter))
{
    setObjectName("FilterWindow");
    setAcceptDrops(IsStandalone());
    SetCurrent(this);
}

FilterWindow::~FilterWindow()
{
    // The widgets go after this, and must find nobody to report to.
    if (Current() == this)
        SetCurrent(nullptr);
    if (d->frame)
        d->frame->scene->disconnect(this);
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

    d->frame.emplace(*this, GetPaneLayout(), GetControlPaneWidth(), GetRollUpContentWidth());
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
        ApplyOpenTool();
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
    connect(&d->frame->folderTree->MetaDataWriter(), &MetaDataResponderThread::writeFailed, this,
            [this](const QString& path, const QString& cause) {
                ShowNotifyPanel({NotifyType::Warning,
                                 Qt::convertFromPlainText(
                                     tr("The changes to \"%1\" could not be saved, and will be lost when you quit. %2")
                                         .arg(path, cause))});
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

int FilterWindow::GetControlPaneWidth() const
{
    return 280 + 21 * QFontMetrics(UIFont(FontRole::Normal)).averageCharWidth();
}

int FilterWindow::GetRollUpContentWidth() const
{
    return GetControlPaneWidth() - kRollUpContentInset;
}

void FilterWindow::RegisterControl(ParameterControl* control, bool isPrimary)
{
    d->editor->RegisterControl(control, isPrimary);
}

OVRollUpControl* FilterWindow::CreateRollUp(const QString& title, const QString& name, const RollUpOptions& options)
{
    // Made where `ControlLayoutWidget::AddRollUp` puts it: a change of parent has every widget in it styled again.
    QWidget* column = ControlPane().GetLayout() ? ControlPane().GetLayout()->parentWidget() : &ControlPane();
    auto* panel = new OVRollUpControl(title, name, column, options);
    panel->setFixedWidth(GetControlPaneWidth());
    connect(panel, &OVRollUpControl::VisibilityToggled, this, [this, panel](bool expanded) {
        if (expanded)
            d->frame->controlPane->Reveal(panel);
    });
    connect(panel, &OVRollUpControl::ResetWasPressed, d->frame->scene,
            &MainScene::ForceAbortRenderingForSelectedImages);
    RegisterControl(panel);
    return panel;
}

void FilterWindow::AddControlToRollUp(ParameterControl* control, OVRollUpControl* panel, bool isPrimary)
{
    RegisterControl(control, isPrimary);
    control->setFixedWidth(GetRollUpContentWidth());
    panel->AddWidget(control);
}

void FilterWindow::AddControlToWidget(ParameterControl* control, QWidget* host, bool isPrimary)
{
    RegisterControl(control, isPrimary);
    host->layout()->addWidget(control);
}

void FilterWindow::AddInPreviewControlToRollUp(InPreviewParameterControl* control, OVRollUpControl* panel)
{
    AddControlToRollUp(control, panel);
    d->frame->scene->AddInPreviewControl(control);
}

void FilterWindow::AddInPreviewControlToWidget(InPreviewParameterControl* control, QWidget* host)
{
    AddControlToWidget(control, host);
    d->frame->scene->AddInPreviewControl(control);
}

QGroupBox* FilterWindow::AddGroupBox(const QString& title, OVRollUpControl* panel)
{
    AddLineAfterGroupBox(panel);
    auto* box = new QGroupBox(title);
    box->setFixedWidth(GetRollUpContentWidth());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(3);
    panel->AddWidget(box);
    return box;
}

QWidget* FilterWindow::AddLineAfterGroupBox(OVRollUpControl* panel)
{
    const QLayout* content = panel->GetContentLayout();
    const QWidget* last = content->count() > 0 ? content->itemAt(content->count() - 1)->widget() : nullptr;
    if (!last || !(last->inherits("QGroupBox") || last->inherits("PresetGroupbox")))
        return nullptr;
    QWidget* line = CreateHorizontalLine();
    panel->AddWidget(line);
    return line;
}

ParameterControl* FilterWindow::ControlOf(FourCC key) const
{
    return d->editor->Controls().ControlOf(key);
}

void FilterWindow::SetControlValue(FourCC key, const QVariant& value)
{
    d->editor->Controls().ShowEdit(key, value);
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

MediaParams FilterWindow::CurrentParameters() const
{
    return d->editor ? d->editor->Current() : MediaParams();
}

void FilterWindow::SetCurrentValue(FourCC key, const QVariant& value)
{
    d->editor->SetCurrentValue(key, value);
}

MediaParams FilterWindow::GetSavableParameters() const
{
    return d->editor->Savable();
}

void FilterWindow::setModifiedFlag(bool modified)
{
    d->editor->SetModified(modified);
}

void FilterWindow::UpdateWindowTitle()
{
    if (const QString text = SettingDisplayName("|", d->editor->Current()); !text.isEmpty())
        setWindowTitle(CompanyName() + ' ' + text);
}

void FilterWindow::AddStepToUndoStack()
{
    d->editor->AddUndoStep();
}

void FilterWindow::InitUndoStack(const MediaItemPtr& item)
{
    if (item)
        d->editor->BeginHistory(*item);
}

bool FilterWindow::IsUndoingOrRedoing() const
{
    return d->editor->IsRestoringHistory();
}

void FilterWindow::SaveParameters()
{
    d->editor->BeginTrial();
}

void FilterWindow::RestoreParameters()
{
    d->editor->RevertTrial();
}

void FilterWindow::DiscardSavedParameters()
{
    d->editor->KeepTrial();
}

void FilterWindow::CopyParametersForPaste(const MediaParams& source, MediaParams& target)
{
    target = source;
}

void FilterWindow::EnablePasteAction()
{
    d->menus->EnablePaste();
}

void FilterWindow::invalidateThisItem(unsigned rowId)
{
    if (const MediaItemPtr item = DBManager::Instance()->GetItemByRowId(rowId))
        d->frame->Invalidate(item);
}

bool FilterWindow::IsShowingOriginal() const
{
    return d->keys.IsOriginalKeyHeld();
}

void FilterWindow::Undo()
{
    d->editor->StepThroughHistory(UndoHistory::Direction::Back);
}

void FilterWindow::Redo()
{
    d->editor->StepThroughHistory(UndoHistory::Direction::Forward);
}

void FilterWindow::LoadNeutralSettings()
{
    d->editor->LoadNeutral();
}

void FilterWindow::RevertButtonPressed()
{
    CountUsageEvent("RevertPressed");
}

void FilterWindow::Save()
{
    SettingsManager::Instance().SaveCurrent();
}

void FilterWindow::OnOk()
{
    if (d->busy)
        return;
    ApplyOpenTool();
    if (IsStandalone())
        d->exporter.ExportItems(d->frame->scene->GetSelectedItems(), true);
    SetCurrentValue(Key::UnsavedChanges, false);
    d->accepted = true;
    if (!IsStandalone())
        close();
}

void FilterWindow::onExport()
{
    if (CurrentHostKind() != HostKind::ExternalEditor)
        OnOk();
    else if (!d->busy)
        d->exporter.ExportItems(d->frame->scene->GetSelectedItems(), false);
}

void FilterWindow::OnCancel()
{
    if (d->busy || !isVisible())
        return;
    // Standalone, every way of quitting keeps what an export earlier in the run made of it, as the title bar's button
    // does: the look that was exported is filed among the recent ones.
    if (!IsStandalone())
        d->accepted = false;
    close();
}

bool FilterWindow::WasCancelled() const
{
    return !d->accepted;
}

void FilterWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (d->busy || !isVisible())
        return;

    // A look that is only being tried under the pointer must not reach the files.
    RestoreParameters();
    ApplyOpenTool();
    if (!d->frame->StopRendering()) {
        QTimer::singleShot(kCloseRetryDelay, this, &QWidget::close);
        return;
    }
    if (const QScopedValueRollback asking(d->busy, true); !d->accepted && !MayDiscardChanges(this)) {
        d->frame->ResumeRendering();
        return;
    }

    SaveSettings();
    UsageCounters()["UndoStackSize"] = d->editor->History().ImageCount();
    RecordUserFolderKind();
    d->accepted = d->accepted && !IsStandalone();
    event->accept();
    emit mainWindowClosed();
}

void FilterWindow::Reopen()
{
    d->accepted = false;
    d->frame->ResumeRendering();
    show();
}

void FilterWindow::OfferToOpenImages()
{
    if (d->frame->folderTree)
        return;
    const QScopedValueRollback busy(d->busy, true);
    showFileOpen();
}

void FilterWindow::showFileOpen()
{
    ChooseAndImportImages(this, d->importer);
    ShowImported();
}

void FilterWindow::urlsDropped(const QList<QUrl>& urls)
{
    if (!IsStandalone())
        return;
    {
        // The browser shows all that the drop brought, also when a message about one of its files comes between.
        const QScopedValueRollback dropping(d->dropping, true);
        ImportDroppedUrls(d->importer, urls);
    }
    ShowImported();
}

void FilterWindow::ShowImported()
{
    if (!d->imported.isEmpty() && !d->dropping)
        d->frame->scene->InitializeScene(std::exchange(d->imported, {}));
}

void FilterWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FilterWindow::dropEvent(QDropEvent* event)
{
    urlsDropped(event->mimeData()->urls());
}

void FilterWindow::Help()
{
    CountUsageEvent("HelpInvoked");
    const QScopedValueRollback busy(d->busy, true);

    // Nothing that ends the run is offered while the page opens, or while the message that it could not is read.
    DisabledMeanwhile ending;
    for (QPushButton* button : d->frame->buttons->EndingButtons())
        ending.Add(button);
    ending.Add(d->menus->ExportAction());
    OpenWebPage(this, WebAddress::Documentation);
}

void FilterWindow::ShowPreferences()
{
    CountUsageEvent("PreferencesInvoked");
    PreferencesDialog dialog(this);
    connect(&dialog, &PreferencesDialog::newUserSettingsAdded, this, &FilterWindow::OnPresetsImported);
    connect(&dialog, &PreferencesDialog::UserFolderPathChanged, &SettingsManager::Instance(),
            &SettingsManager::OnUserFolderChanged);
    if (dialog.exec() == QDialog::Accepted)
        OnPreferencesChanged();
    d->keys.ReadToolTipPreference();
    d->frame->presetPanel->ReadHoverPreviewSetting();
}

void FilterWindow::OnPresetsImported()
{
    SettingsManager::Instance().scanForImportedSettings();
    scanForImportedPartialPresets();
}

void FilterWindow::SetFieldOfSelection(FourCC field, const QVariant& value)
{
    for (const MediaItemPtr& item : d->frame->scene->GetSelectedItems())
        item->SetValue(field, value);
}

void FilterWindow::ShowNotifyPanel(const Notification& notification)
{
    d->toldOfEnd = false;
    d->frame->notifications->ShowNotification(notification);
}

void FilterWindow::TellWhetherFileEndsEarly(const MediaItemPtr& image)
{
    if (image && image->EndsEarly()) {
        ShowNotifyPanel({NotifyType::Warning,
                         Qt::convertFromPlainText(
                             tr("\"%1\" ends early: the lower part of the picture, or its finer detail, is missing.")
                                 .arg(image->DisplayName()))});
        d->toldOfEnd = true;
    } else if (d->toldOfEnd) {
        HideNotifyPanel();
    }
}

void FilterWindow::updateAvailable(const OVUpdateDetails& details)
{
    ShowNotifyPanel({NotifyType::Update, tr("New Update Available!\r\nCurrentVersion: %1\r\nNew Version: %2")
                                             .arg(details.currentVersion, details.newVersion)});
}

void FilterWindow::HideNotifyPanel()
{
    d->toldOfEnd = false;
    d->frame->notifications->HideNotification();
}

void FilterWindow::showOutOfMemoryMessage()
{
    if (std::exchange(d->toldOfMemory, true))
        return;
    QMessageBox::critical(
        this, tr("Out of memory"),
        tr("The program ran out of memory while opening a file. Some images will not be displayed properly."));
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
