#pragma once

#include "FrameworkLib/params/MediaParams.h"
#include "FrameworkLib/presets/PartialPresetRef.h"
#include "UILib/widgets/controls/ParameterControl.h"

#include <QPointer>

#include <optional>

class PresetComboBox;
class QMenu;
class QVBoxLayout;
class WindowSessionLink;

/// The top of a panel that has presets of its own: a chooser that previews them on hovering, a button to save, rename
/// and delete them, and below it the panel's controls. Its parameter is the text of a `PartialPresetRef`; when a preset
/// is applied it also reports the values of the tied controls.
class PresetGroupbox : public SingleKeyControl {
    Q_OBJECT

public:
    /// `folder` names the panel's preset folder, such as "Tone". A `title` puts a group box around everything. Presets
    /// are previewed in the window of `session`, which outlives the box.
    PresetGroupbox(const WindowSessionLink& session, FourCC key, const QString& folder, const QString& title,
                   const QString& toolTip);

    /// Ties a control to the box and places it below the chooser.
    void AddControl(ParameterControl* control);

    /// Ties a control that stands elsewhere: its edits change the preset, and presets set its values.
    void TieControl(ParameterControl* control);

    /// Places something that is no control, such as a separator.
    void AddWidget(QWidget* widget);

    /// A widget, such as the line above the box, that shows only while the box does.
    void SetLinkedWidget(QWidget* widget);

    /// The keys of the tied controls.
    QVector<FourCC> PanelKeys() const;

    /// Resets the tied controls, then the reference.
    void setToDefault() override;

    /// Lists the preset folders anew, as after the user folder has moved.
    void RebuildPresetMenu();

protected:
    void ShowValue(const QVariant& value) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLayout* BuildHeaderRow(const QString& toolTip);
    void AddPresetSection(PartialPresetRef::Kind kind);
    void SetReference(const PartialPresetRef& ref);

    PartialPresetRef ReferenceOf(const QAction& entry) const;
    bool ApplyPanelPreset(const PartialPresetRef& ref);
    void ChoosePreset(QAction* entry);
    void PreviewPreset(QAction* entry);
    void BeginPreview();
    void EndPreview();
    void OnControlEdited();

    void SavePreset();
    bool ShowManaged(const std::optional<PartialPresetRef>& result);
    /// The window's set; empty without a window.
    MediaParams WindowParameters() const;

    const WindowSessionLink& m_session;
    QString m_folder;
    PartialPresetRef m_ref;
    QVector<ParameterControl*> m_controls;
    bool m_applying = false; ///< What the controls report meanwhile is no edit.
    MediaParams m_beforePreview;
    QPointer<QAction> m_lastHovered;
    QPointer<QWidget> m_linkedWidget;

    QMenu* m_presetMenu;
    PresetComboBox* m_combo;
    QVBoxLayout* m_controlsLayout;
    QAction* m_deleteAction = nullptr;
    QAction* m_renameAction = nullptr;
};
