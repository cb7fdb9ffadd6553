#pragma once

#include "FrameworkLib/library/MediaItem.h"
#include "UILib/widgets/IWindowSession.h"
#include "UILib/widgets/MainWindowBase.h"
#include "UILib/widgets/controls/OVRollUpControl.h"
#include "UILib/window/ControlLayoutWidget.h"
#include "UILib/window/Notification.h"
#include "UILib/window/OVUpdateDetails.h"
#include "UILib/window/WindowServices.h"

#include <memory>

class Exporter;
class Importer;
class InPreviewParameterControl;
class MainScene;
class QGroupBox;

/// The main window of a filter: the preview and the browser between the presets and a pane of controls. It connects
/// those parts and decides what OK, Cancel and closing mean for each kind of host. A filter derives from it and fills
/// the pane in `BuildControlPanels`.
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
    MainScene* GetScene() const;
    /// The control that was registered last under the key; null when there is none.
    ParameterControl* ControlOf(FourCC key) const;

    // For building the panels. Of the controls of one key, the last registered is the key's control; a primary one
    // also displaces its predecessor from hearing of single edits. All of them are shown every whole set.

    /// What the window was handed, for what it builds.
    const WindowServices& Services() const;
    /// Binds the control to its keys, the selected images and the undo history. It stays for the window's life.
    void RegisterControl(ParameterControl* control, bool isPrimary = true);
    /// `key` only chooses what the preview shows. Its edits modify no look and leave no unsaved change; the usage
    /// report counts them as it counts any edit.
    void RegisterDisplayKey(FourCC key);
    /// A panel as wide as the pane, with its switch registered. `ControlLayoutWidget::AddRollUp` places it.
    OVRollUpControl* CreateRollUp(const QString& title, const QString& name, const RollUpOptions& options);
    /// These register the control and append it to a panel, at the panel's content width, or to `host`'s layout.
    void AddControlToRollUp(ParameterControl* control, OVRollUpControl* panel, bool isPrimary = true);
    void AddControlToWidget(ParameterControl* control, QWidget* host, bool isPrimary = true);
    /// These also lay the control's item over the preview.
    void AddInPreviewControlToRollUp(InPreviewParameterControl* control, OVRollUpControl* panel);
    void AddInPreviewControlToWidget(InPreviewParameterControl* control, QWidget* host);
    /// Appends an empty box with a vertical layout.
    QGroupBox* AddGroupBox(const QString& title, OVRollUpControl* panel);
    /// If the panel ends in a group box or a preset box, appends a line and returns it; else null.
    static QWidget* AddLineAfterGroupBox(OVRollUpControl* panel);

    virtual int GetControlPaneWidth() const;
    int GetRollUpContentWidth() const;
    int GetControlWidth() const { return GetRollUpContentWidth(); }

    // The commands of buttons, menus and keys.
    /// Standalone, exports the selection; in a hosted run, closes the window as accepted.
    void OnOk();
    void OnCancel();
    void onExport();
    void Undo();
    void Redo();
    /// Puts the controls and the selected images back to the defaults, as one undo step.
    void LoadNeutralSettings();
    /// Saves the current look as a preset.
    void Save();
    void showFileOpen();
    void ShowPreferences();
    void Help();

    void ShowNotifyPanel(const Notification& notification);
    void HideNotifyPanel();
    /// Tells of a newer version on the notification bar. Whatever looks for one calls it.
    Q_SLOT void updateAvailable(const OVUpdateDetails& details);

    MediaParams CurrentParameters() const override;
    void SetCurrentValue(FourCC key, const QVariant& value) override;
    MediaParams GetSavableParameters() const override;
    void setModifiedFlag(bool modified) override;
    void UpdateWindowTitle() override;
    void AddStepToUndoStack() override;
    void InitUndoStack(const MediaItemPtr& item) override;
    bool IsUndoingOrRedoing() const override;
    void SaveParameters() override;
    void RestoreParameters() override;
    void DiscardSavedParameters() override;
    void CopyParametersForPaste(const MediaParams& source, MediaParams& target) override;
    void EnablePasteAction() override;
    void invalidateThisItem(unsigned rowId) override;
    void urlsDropped(const QList<QUrl>& urls) override;
    bool IsShowingOriginal() const override;

protected:
    /// Fills `ControlPane`, below the navigator. Called once, by `Initialize`, when the scene exists.
    virtual void BuildControlPanels() {}
    /// Hears of every edit, and of every value of a whole set after the controls were shown it; the current set already
    /// holds the value. Unless overridden, shows it in the key's controls.
    virtual void SetControlValue(FourCC key, const QVariant& value);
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
    void ConnectEditing();
    void ConnectCommands();
    void ConnectNotices();
    void RestoreSettings();
    void SaveSettings();
    void UpdateOkCancelButtons();
    void showOutOfMemoryMessage();
    /// Tells on the bar that the file of `image` ends early, or takes back what it told of the image before.
    void TellWhetherFileEndsEarly(const MediaItemPtr& image);
    void OnPresetsImported();
    void OnGeometryChanged(const QString& usageEvent);
    /// Shows in the scene what imports have added since it last did.
    void ShowImported();

    struct Private;
    std::unique_ptr<Private> d;
};
