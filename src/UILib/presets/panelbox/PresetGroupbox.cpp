/*
 * Joins a menu of presets, the box that opens it and a set of tied controls into one control whose
 * own value is a preset reference. While the menu is open, BeginPreview takes a snapshot,
 * PreviewPreset applies what is hovered and EndPreview puts the snapshot back; ChoosePreset then
 * applies the choice for good. ApplyPanelPreset sends values out through the box's ValueChanged,
 * and what the controls report in return reaches OnControlEdited, where m_applying keeps it from
 * counting as an edit. SetReference brings the box's text, the check marks and the manage actions
 * into line with m_ref, also after each rebuild of the menu.
 */
#include "UILib/presets/panelbox/PresetGroupbox.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/params/SettingFile.h"
#include "FrameworkLib/presets/PanelPresetFiles.h"
#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/TooltipText.h"
#include "UILib/presets/PresetDialogs.h"
#include "UILib/presets/panelbox/PresetComboBox.h"
#include "UILib/widgets/WindowSessionLink.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

using Kind = PartialPresetRef::Kind;

// Qt takes a single ampersand in a menu text for a shortcut mark. "Black & White" is therefore
// stored as "Black && White" and shows as it was written.
QString MenuText(QString literal)
{
    return literal.replace('&', "&&");
}

/// Draws the manage button as its picture alone, at the corner of its menu area: no frame, icon or arrow.
class toolButtonStyle final : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionToolButton*>(option);
        if (!button || button->version <= 0 || button->type != QStyleOption::SO_ToolButton) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QRect menu = subControlRect(CC_ToolButton, button, SC_ToolButtonMenu, widget);
        painter->save();
        painter->drawPixmap(menu.topLeft(), LoadHiDpiPixmap(":/icons/manage_preset_mac.png"));
        painter->restore();
    }
};

} // namespace

// The menu must stay declared before the combo box in the class: members are built in that order,
// and the box's constructor already connects to the menu.
PresetGroupbox::PresetGroupbox(const WindowSessionLink& session, FourCC key, const QString& folder,
                               const QString& title, const QString& toolTip)
    : SingleKeyControl(key), m_session(session), m_folder(folder), m_ref(folder), m_presetMenu(new QMenu(this)),
      m_combo(new PresetComboBox(m_presetMenu)), m_controlsLayout(new QVBoxLayout)
{
    setObjectName("presetGroupBox");
    m_controlsLayout->setContentsMargins(3, 0, 3, 0);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(5, 3, 2, 3);
    inner->setSpacing(2);
    inner->addLayout(BuildHeaderRow(toolTip));
    inner->addLayout(m_controlsLayout);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(2, 0, 0, 0);
    if (title.isEmpty()) {
        outer->addLayout(inner);
    } else {
        auto* frame = new QGroupBox(title);
        frame->setLayout(inner);
        outer->addWidget(frame);
    }
    setFocusProxy(m_combo);

    // A submenu's entries are announced by the top menu too.
    m_presetMenu->setToolTipsVisible(true);
    connect(m_presetMenu, &QMenu::hovered, this, &PresetGroupbox::PreviewPreset);
    connect(m_combo, &PresetComboBox::menuExpanded, this, &PresetGroupbox::BeginPreview);
    connect(m_combo, &PresetComboBox::menuCollapsed, this, &PresetGroupbox::EndPreview);
    connect(m_combo, &PresetComboBox::movetoItem, this, &PresetGroupbox::ChoosePreset);
    // Has to come after BuildHeaderRow, because the rebuild ends in SetReference, which uses the
    // delete and rename actions created there.
    RebuildPresetMenu();
}

void PresetGroupbox::AddControl(ParameterControl* control)
{
    AddWidget(control);
    TieControl(control);
}

// The link runs both ways: the control's changes arrive in OnControlEdited, and each value the box
// emits goes to every tied control. A control's answer to such a value comes back here too, hence
// m_applying.
void PresetGroupbox::TieControl(ParameterControl* control)
{
    m_controls << control;
    connect(control, &ParameterControl::ValueChanged, this, &PresetGroupbox::OnControlEdited);
    connect(this, &ParameterControl::ValueChanged, control, &ParameterControl::SetValueWithKey);
}

void PresetGroupbox::AddWidget(QWidget* widget)
{
    m_controlsLayout->addWidget(widget);
}

void PresetGroupbox::SetLinkedWidget(QWidget* widget)
{
    m_linkedWidget = widget;
    // Shown with the box from its next showing on.
    widget->hide();
}

QVector<FourCC> PresetGroupbox::PanelKeys() const
{
    QVector<FourCC> keys;
    for (const ParameterControl* control : m_controls)
        keys << control->GetKeys();
    return keys;
}

// The order matters. A control that reports its reset goes through OnControlEdited and can turn
// the reference into an edited one, so the box's own value is reset last.
void PresetGroupbox::setToDefault()
{
    for (ParameterControl* control : std::as_const(m_controls))
        control->setToDefault();
    SingleKeyControl::setToDefault();
}

void PresetGroupbox::RebuildPresetMenu()
{
    // Clearing a QMenu deletes the actions it owns but not the submenus made by addMenu, which
    // stay its children. Without this they would pile up with each rebuild.
    qDeleteAll(m_presetMenu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    m_presetMenu->clear();
    MakePathSafely(PanelPresetDirectory(Kind::User, m_folder));

    AddPresetSection(Kind::Factory);
    if (!m_presetMenu->isEmpty())
        m_presetMenu->addSeparator()->setText(tr("User Settings"));
    AddPresetSection(Kind::User);
    // The old entries are gone by now, so this also replaces the combo box's pointer to its
    // current entry, besides restoring the check mark.
    SetReference(m_ref);
}

void PresetGroupbox::ShowValue(const QVariant& value)
{
    SetReference(PartialPresetRef::Parse(m_folder, value.toString()));
}

void PresetGroupbox::showEvent(QShowEvent*)
{
    if (m_linkedWidget)
        m_linkedWidget->show();
}

void PresetGroupbox::hideEvent(QHideEvent*)
{
    if (m_linkedWidget)
        m_linkedWidget->hide();
}

QLayout* PresetGroupbox::BuildHeaderRow(const QString& toolTip)
{
    auto* label = new QLabel(tr("Preset: "));
    label->setToolTip(tr("Preset for the controls below"));
    m_combo->setToolTip(toolTip);

    auto* manageMenu = new QMenu(this);
    manageMenu->addAction(tr("Save As Preset"), this, &PresetGroupbox::SavePreset);
    m_deleteAction = manageMenu->addAction(tr("Delete"), this, [this] {
        PresetDialogs dialogs(this);
        ShowManaged(PanelPresetEditor(m_folder, dialogs).Delete(m_ref));
    });
    m_renameAction = manageMenu->addAction(tr("Rename"), this, [this] {
        PresetDialogs dialogs(this);
        ShowManaged(PanelPresetEditor(m_folder, dialogs).Rename(m_ref));
    });

    auto* manageButton = new QToolButton;
    manageButton->setObjectName("managePresetButton");
    manageButton->setToolTip(tr("Manage Presets"));
    manageButton->setIcon(LoadStateIcon(":/icons/manage_preset.png", ":/icons/manage_preset_active.png",
                                        ":/icons/manage_preset_disabled.png"));
    manageButton->setAutoRaise(true);
    manageButton->setPopupMode(QToolButton::InstantPopup);
    manageButton->setMenu(manageMenu);
    auto* style = new toolButtonStyle;
    // QWidget::setStyle does not take ownership, so the button is made the parent that deletes the
    // style.
    style->setParent(manageButton);
    manageButton->setStyle(style);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_combo, 2);
    row->addSpacing(6);
    row->addWidget(manageButton);
    row->addStretch();
    return row;
}

void PresetGroupbox::AddPresetSection(Kind kind)
{
    // The empty category stands for the top menu, so presets without a category go straight into
    // it. The map lives for one call only: a category found among both factory and user presets
    // gets a submenu in each section.
    QMap<QString, QMenu*> menus{{QString(), m_presetMenu}};
    for (const auto& [ref, header] : ListPanelPresets(kind, m_folder)) {
        // A category seen for the first time yields a null pointer in the map, and assigning
        // through the reference fills it in. The second preset of that category then finds the
        // submenu ready.
        QMenu*& menu = menus[header.category];
        if (!menu) {
            menu = m_presetMenu->addMenu(MenuText(header.category));
            menu->setToolTipsVisible(true);
            menu->menuAction()->setToolTip(LiteralTooltip(header.category));
        }
        QAction* entry = menu->addAction(MenuText(header.name));
        entry->setCheckable(true);
        entry->setData(ref.ToString());
        // The menus show only the tooltips that were set: the names stand in for a category's and a missing
        // description.
        entry->setToolTip(LiteralTooltip(header.description.isEmpty() ? header.name : header.description));
        connect(entry, &QAction::triggered, this, [this, entry] { ChoosePreset(entry); });
    }
}

void PresetGroupbox::SetReference(const PartialPresetRef& ref)
{
    m_ref = ref;
    const QString text = ref.DisplayText();
    m_combo->setItemText(0, text);

    const bool custom = ref.IsCustom();
    QAction* origin = nullptr;
    for (QAction* entry : FlatMenuEntries(*m_presetMenu)) {
        // The entry's text was escaped by MenuText, so the name has to be escaped too before
        // comparing. Setting the check mark does not emit triggered, so no preset is applied from
        // here.
        entry->setChecked(!custom && entry->text() == MenuText(text));
        // Both sides are compared in their edited form, so an edited reference still finds the
        // preset it started from. Up and Down then step on from that entry.
        if (ReferenceOf(*entry).Edited().ToString() == ref.Edited().ToString())
            origin = entry;
    }
    m_combo->SetCurrentEntry(origin);
    m_deleteAction->setEnabled(ref.GetKind() == Kind::User);
    m_renameAction->setEnabled(ref.GetKind() == Kind::User);
}

PartialPresetRef PresetGroupbox::ReferenceOf(const QAction& entry) const
{
    return PartialPresetRef::Parse(m_folder, entry.data().toString());
}

// Returns false, having emitted nothing, for a custom reference or a file that does not load. Keys
// in the file that no tied control has are passed over, so a preset cannot change settings outside
// its panel.
bool PresetGroupbox::ApplyPanelPreset(const PartialPresetRef& ref)
{
    MediaParams preset;
    if (ref.IsCustom() || !LoadSettingFile(ref.FilePath(), preset))
        return false;

    const QScopedValueRollback applying(m_applying, true);
    const QVector<FourCC> keys = PanelKeys();
    for (const FourCC key : preset.Values().keys()) {
        if (keys.contains(key))
            emit ValueChanged(key, PanelPresetValue(key, preset.GetValue(key)));
    }
    return true;
}

// Reached from a click in the menu and from the arrow keys. After a click the menu has already
// collapsed, so EndPreview has put the earlier values back before the choice is applied. Values
// and reference are both reported before the undo step is asked for, so that the step covers them
// together.
void PresetGroupbox::ChoosePreset(QAction* entry)
{
    const PartialPresetRef ref = ReferenceOf(*entry);
    const bool applied = ApplyPanelPreset(ref);
    SetReference(ref);
    if (applied) {
        Report(ref.ToString());
        emit AddUndoStep();
        // What a later end of the menu shows is the choice just made. The window keeps no trial of its own for it,
        // which would hold up its undo.
        m_beforePreview = WindowParameters();
    }
}

void PresetGroupbox::PreviewPreset(QAction* entry)
{
    if (std::exchange(m_lastHovered, entry) != entry)
        ApplyPanelPreset(ReferenceOf(*entry));
}

MediaParams PresetGroupbox::WindowParameters() const
{
    const IWindowSession* session = m_session.Window();
    return session ? session->CurrentParameters() : MediaParams();
}

// Two copies are kept: the session's own, which RestoreParameters goes back to, and
// m_beforePreview, from which EndPreview refills the controls and the modified flag.
void PresetGroupbox::BeginPreview()
{
    m_beforePreview = WindowParameters();
    if (IWindowSession* session = m_session.Window())
        session->SaveParameters();
}

void PresetGroupbox::EndPreview()
{
    // Nothing is reported: the window would write this image's values into every selected image.
    const QScopedValueRollback applying(m_applying, true);
    IWindowSession* session = m_session.Window();
    if (!session)
        return;
    session->RestoreParameters();

    for (ParameterControl* control : std::as_const(m_controls)) {
        // SetValueWithKey could make the control emit ValueChanged, which would reach listeners
        // other than this box as well. Blocking its signals keeps the refill silent for all of
        // them, where m_applying only covers OnControlEdited.
        const QSignalBlocker silent(control);
        for (const FourCC key : control->GetKeys())
            control->SetValueWithKey(key, m_beforePreview.GetValue(key));
    }
    const bool modified = GetParamBool(m_beforePreview, Key::SettingModified);
    session->setModifiedFlag(modified);
    TheGeneralFilter->filter->SetModified(modified);
}

void PresetGroupbox::OnControlEdited()
{
    if (m_applying || m_ref.IsCustom())
        return;

    const IWindowSession* session = m_session.Window();
    // While the window undoes or redoes, changed values are no edit by the user, so the reference
    // keeps its name and is reported as it stands.
    if (!session || !session->IsUndoingOrRedoing())
        SetReference(m_ref.Edited());
    Report(m_ref.ToString());
}

void PresetGroupbox::SavePreset()
{
    PresetDialogs dialogs(this);
    if (ShowManaged(PanelPresetEditor(m_folder, dialogs).Save(m_ref, WindowParameters(), PanelKeys())))
        Report(m_ref.ToString());
}

// No result leaves the reference and the menu untouched. Otherwise m_ref is set first, since the
// rebuild ends by showing it.
bool PresetGroupbox::ShowManaged(const std::optional<PartialPresetRef>& result)
{
    if (result) {
        m_ref = *result;
        RebuildPresetMenu();
    }
    return result.has_value();
}
