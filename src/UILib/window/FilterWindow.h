#pragma once

#include "UILib/widgets/IWindowSession.h"
#include "UILib/widgets/MainWindowBase.h"
#include "UILib/window/ControlLayoutWidget.h"
#include "UILib/window/ControlPaneBuilder.h"
#include "UILib/window/WindowServices.h"
#include "UILib/window/editing/WindowSession.h"

#include <QElapsedTimer>

#include <memory>

class Exporter;
class Importer;
class KeyCommands;
class OVRollUpControl;
class WindowEnding;
class WindowFrame;
class WindowImports;
class WindowMenus;
class WindowNotices;
struct Notification;
struct OVUpdateDetails;
struct RollUpOptions;

/// The main window of a filter: the preview and the browser between the presets and a pane of controls. It holds those
/// widgets and connects them to the parts that do the window's work: the editing session, the building of the control
/// pane, what OK, Cancel and closing mean for the kind of host, the notices, and the images brought in. It answers as
/// the window's session from its construction, and passes the answers on to the session from `Initialize` on. A filter
/// derives from it and fills the pane in `BuildControlPanels`.
class FilterWindow : public MainWindowBase, public IWindowSession {
    Q_OBJECT

public:
    /// The filter facade must exist. Importer and exporter outlive the window.
    FilterWindow(Importer& importer, Exporter& exporter, const WindowServices& services, QWidget* parent = nullptr);
    ~FilterWindow() override;

    void Initialize() override;
    bool WasCancelled() const override;
    void OfferToOpenImages() override;
    void Reopen() override;

    /// Null before `Initialize`.
    MainScene* GetScene() const { return m_scene; }
    /// The control that was registered last under the key; null when there is none.
    ParameterControl* ControlOf(FourCC key) const { return m_session->Controls().ControlOf(key); }

    // For building the panels. Of the controls of one key, the last registered is the key's control; a primary one
    // also displaces its predecessor from hearing of single edits. All of them are shown every whole set.

    /// What the window was handed, for what it builds.
    const WindowServices& Services() const { return m_services; }

    /// Binds the control to its keys, the selected images and the undo history. It stays for the window's life.
    void RegisterControl(ParameterControl* control, bool isPrimary = true)
    {
        m_session->RegisterControl(control, isPrimary);
    }
    /// `key` only chooses what the preview shows. Its edits modify no look and leave no unsaved change; the usage
    /// report counts them as it counts any edit.
    void RegisterDisplayKey(FourCC key) { m_session->AddDisplayKey(key); }
    /// A panel as wide as the pane, with its switch registered. `ControlLayoutWidget::AddRollUp` places it.
    OVRollUpControl* CreateRollUp(const QString& title, const QString& name, const RollUpOptions& options)
    {
        return m_panes->CreateRollUp(title, name, options);
    }
    /// These register the control and append it to a panel, at the panel's content width, or to `host`'s layout.
    void AddControlToRollUp(ParameterControl* control, OVRollUpControl* panel, bool isPrimary = true)
    {
        m_panes->AddToRollUp(control, panel, isPrimary);
    }
    void AddControlToWidget(ParameterControl* control, QWidget* host, bool isPrimary = true)
    {
        m_panes->AddToWidget(control, host, isPrimary);
    }
    /// These also lay the control's item over the preview.
    void AddInPreviewControlToRollUp(InPreviewParameterControl* control, OVRollUpControl* panel)
    {
        m_panes->AddInPreviewToRollUp(control, panel);
    }
    void AddInPreviewControlToWidget(InPreviewParameterControl* control, QWidget* host)
    {
        m_panes->AddInPreviewToWidget(control, host);
    }
    /// Appends an empty box with a vertical layout.
    QGroupBox* AddGroupBox(const QString& title, OVRollUpControl* panel) { return m_panes->AddGroupBox(title, panel); }
    /// If the panel ends in a group box or a preset box, appends a line and returns it; else null.
    static QWidget* AddLineAfterGroupBox(OVRollUpControl* panel)
    {
        return ControlPaneBuilder::AddLineAfterGroupBox(panel);
    }

    virtual int GetControlPaneWidth() const;
    int GetRollUpContentWidth() const { return ControlPaneBuilder::ContentWidth(GetControlPaneWidth()); }
    int GetControlWidth() const { return GetRollUpContentWidth(); }

    // The commands of buttons, menus and keys.
    /// Standalone, exports the selection; in a hosted run, closes the window as accepted.
    void OnOk();
    void OnCancel();
    void onExport();
    void Undo() { m_session->StepThroughHistory(UndoHistory::Direction::Back); }
    void Redo() { m_session->StepThroughHistory(UndoHistory::Direction::Forward); }
    /// Puts the controls and the selected images back to the defaults, as one undo step.
    void LoadNeutralSettings() { m_session->LoadNeutral(); }
    /// Saves the current look as a preset.
    void Save() { m_session->SaveAsPreset(); }
    void showFileOpen();
    void ShowPreferences();
    void Help();

    void ShowNotifyPanel(const Notification& notification);
    void HideNotifyPanel();
    /// Tells of a newer version on the notification bar. Whatever looks for one calls it.
    Q_SLOT void updateAvailable(const OVUpdateDetails& details);

    MediaParams CurrentParameters() const override { return m_session ? m_session->Current() : MediaParams(); }
    void SetCurrentValue(FourCC key, const QVariant& value) override { m_session->SetCurrentValue(key, value); }
    MediaParams GetSavableParameters() const override { return m_session->Savable(); }
    void setModifiedFlag(bool modified) override { m_session->SetModified(modified); }
    void UpdateWindowTitle() override;
    void AddStepToUndoStack() override { m_session->AddUndoStep(); }
    void InitUndoStack(const MediaItemPtr& item) override { m_session->BeginHistory(item); }
    bool IsUndoingOrRedoing() const override { return m_session->IsRestoringHistory(); }
    void SaveParameters() override { m_session->BeginTrial(); }
    void RestoreParameters() override { m_session->RevertTrial(); }
    void DiscardSavedParameters() override { m_session->KeepTrial(); }
    void CopyParametersForPaste(const MediaParams& source, MediaParams& target) override { target = source; }
    void EnablePasteAction() override;
    void invalidateThisItem(unsigned rowId) override;
    void urlsDropped(const QList<QUrl>& urls) override;
    bool IsShowingOriginal() const override;

protected:
    /// Fills `ControlPane`, below the navigator. Called once, by `Initialize`, when the scene exists.
    virtual void BuildControlPanels() {}
    /// Hears of every edit, and of every value of a whole set after the controls were shown it; the current set already
    /// holds the value. Unless overridden, shows it in the key's controls.
    virtual void SetControlValue(FourCC key, const QVariant& value) { m_session->Controls().ShowEdit(key, value); }
    /// Null when nothing is selected.
    virtual void currentImageChanged(const MediaItemPtr& image);
    /// Follows `LoadNeutralSettings` when the Revert button was clicked.
    virtual void RevertButtonPressed();
    /// Panel presets were added to the user's folder.
    virtual void scanForImportedPartialPresets() {}
    /// The preferences were confirmed.
    virtual void OnPreferencesChanged() {}
    /// How the control pane lays out its panels, as `PaneKind` numbers it.
    virtual int GetPaneLayout() const { return static_cast<int>(PaneKind::ColumnWithNavigator); }
    /// A tabbed control pane shows another tab.
    virtual void currentTabChanged() { ManageinPreviewControlVisibility(); }
    /// Shows the controls over the preview that belong to the tab shown; a window without tabs has nothing to do.
    virtual void ManageinPreviewControlVisibility() {}

    ControlLayoutWidget& ControlPane() const;
    /// The pane with the buttons below it.
    QWidget* RightPane() const;

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void BuildUI();
    void ConnectParts();
    void RestoreSettings();
    void SaveSettings();
    void UpdateOkCancelButtons();
    void showOutOfMemoryMessage();
    void OnGeometryChanged(const QString& usageEvent);

    Importer& m_importer;
    Exporter& m_exporter;
    const WindowServices m_services;
    QElapsedTimer m_age;
    std::unique_ptr<WindowFrame> m_frame;
    MainScene* m_scene = nullptr; ///< The frame's.
    std::unique_ptr<WindowSession> m_session;
    std::unique_ptr<WindowMenus> m_menus;
    std::unique_ptr<ControlPaneBuilder> m_panes;
    std::unique_ptr<WindowNotices> m_notices;
    std::unique_ptr<WindowImports> m_imports;
    std::unique_ptr<WindowEnding> m_ending;
    /// From the window's construction on.
    std::unique_ptr<KeyCommands> m_keys;
};
