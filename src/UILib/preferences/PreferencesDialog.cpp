/*
 * Builds the dialog from the stored preferences and writes them back when OK is clicked. Until
 * then the widgets hold the pending choices, with the user folder kept as the text of a read-only
 * field. OK settles a changed folder first, because relocating can be cancelled or reverted, then
 * writes the preferences, announces a new folder and closes. The preset import stands apart: it
 * runs as soon as its button is clicked, and Cancel does not take it back.
 */
#include "UILib/preferences/PreferencesDialog.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/IHostAdapter.h"
#include "FrameworkLib/usage/Analytics.h"
#include "UILib/preferences/PresetImportDialog.h"
#include "UILib/preferences/RelocationDialogs.h"
#include "UILib/preferences/UserFolderRelocation.h"
#include "UILib/widgets/HorizontalLine.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/inputs/TickedSlider.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The box is created without a parent. It gets one from addWidget if the layout already belongs to
// a widget, as the column of the miscellaneous group does.
QCheckBox* AddSwitch(QLayout& layout, const QString& text, const QString& toolTip, bool on)
{
    auto* box = new QCheckBox(text);
    box->setToolTip(toolTip);
    box->setChecked(on);
    layout.addWidget(box);
    return box;
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget* parent, Analytics& usage)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint), m_usage(usage)
{
    setWindowTitle(tr("Preferences"));
    const auto separator = [] {
        QFrame* line = CreateLineFrame();
        line->setObjectName("hrLine");
        return line;
    };
    // This layout and its groups have no parent yet. They pass to the dialog when the layout is
    // added to the main one below.
    auto* groups = new QVBoxLayout;
    groups->setSpacing(8);
    groups->addWidget(BuildPerformanceGroup());
    groups->addSpacing(6);
    groups->addWidget(separator());
    groups->addSpacing(6);
    groups->addWidget(BuildUserFolderGroup());
    groups->addWidget(separator());
    groups->addSpacing(6);
    groups->addWidget(BuildMiscellaneousGroup());

    auto* layout = new QVBoxLayout(this);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(groups);
    layout->addWidget(BuildButtons());
}

QWidget* PreferencesDialog::BuildPerformanceGroup()
{
    m_speed = new TickedSlider;
    m_speed->setToolTip(
        tr("Move the slider to the right to allow the program to use more memory to process large images faster"));
    m_speed->setRange(0, 100);
    m_speed->setTickPosition(QSlider::TicksBelow);
    m_speed->setTickInterval(25);
    // Must come after setRange, since a slider clamps its value to the current range. Qt's default
    // range ends at 99, so a stored 100 would come out as 99.
    m_speed->setValue(Pref::FavorSpeedFactor.Get());

    auto* group = new QGroupBox(tr("Performance"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(tr("Memory")));
    row->addWidget(m_speed, 1);
    row->addWidget(new QLabel(tr("Speed")));
    return group;
}

QWidget* PreferencesDialog::BuildUserFolderGroup()
{
    // Read-only, so the text changes through the buttons below or by code. It is the pending
    // folder, which OnOk compares with the current one.
    m_location = new QLineEdit(GetUserFolder());
    m_location->setReadOnly(true);

    auto* location = new QHBoxLayout;
    location->addWidget(new QLabel(tr("Location")));
    location->addWidget(m_location, 10);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(MakeButton(tr("Learn More"),
                                  tr("Learn more about syncing your user content across multiple computers"),
                                  [this] { OpenWebPage(this, WebAddress::UserFolderHelp); }));
    // Changes just the text. Content is relocated on OK, as for a folder that was browsed for.
    buttons->addWidget(MakeButton(tr("Default"), tr("Use the local user folder to store user content"),
                                  [this] { m_location->setText(UserAppSupportFolder()); }));
    buttons->addWidget(
        MakeButton(tr("Change..."),
                   tr("Change the user folder to a shared location to sync user content across multiple computers"),
                   [this] { OnChangeUserFolder(); }));

    auto* group = new QGroupBox(tr("User Folder"));
    auto* column = new QVBoxLayout(group);
    column->addLayout(location);
    column->addLayout(buttons);
    return group;
}

QWidget* PreferencesDialog::BuildMiscellaneousGroup()
{
    auto* group = new QGroupBox(tr("Miscellaneous"));
    auto* column = new QVBoxLayout(group);

    m_highDpi = AddSwitch(*column, tr("Enable High DPI Mode (requires restart)"), {}, Pref::EnableHighDpi.Get());
    // The box already has a parent here, so setVisible(true) does not open it as a window of its
    // own. When hidden, it keeps the loaded value, and OK writes that back.
    m_highDpi->setVisible(qApp->devicePixelRatio() > 1);
    m_newLayer =
        AddSwitch(*column, tr("Output in New Layer"), tr("Render the effect in a new layer when using Photoshop"),
                  Pref::OutputOnNewLayer.Get() > 0);
    // There may be no host adapter, hence the test before the call. A disabled box keeps its state
    // and is still saved on OK.
    m_newLayer->setEnabled(CurrentHostAdapter() && CurrentHostAdapter()->IsOutputOnNewLayerAvailable());
    m_analytics =
        AddSwitch(*column, tr("Participate in the Product Improvement Program"),
                  tr("Send anonymous usage statistics to help us improve this product"), Pref::AnalyticsEnabled.Get());

    // Switches that need no special treatment. A new row here is enough to have one shown, loaded
    // and saved, because WritePreferences goes through the list built from this table.
    const std::tuple<Preference<bool>, QString, QString> plainSwitches[] = {
        {Pref::TooltipsEnabled, tr("Show hover help"), tr("Display help when the mouse hovers over a control")},
        {Pref::HoverWholePreviewEnabled, tr("Show setting on preview"),
         tr("Display setting on main preview when mouse cursor is hovering over setting")},
        {Pref::UnsavedWarningEnabled, tr("Warn if exiting with unsaved changes"),
         tr("This option prevents you from losing your unsaved changes if you accidentally close the program")},
        {Pref::DisableGrain, tr("Disable Grain"), tr("Turn on or off grain emulation")},
    };
    for (const auto& [preference, text, toolTip] : plainSwitches)
        m_plainSwitches.emplace_back(preference, AddSwitch(*column, text, toolTip, preference.Get()));

    auto* row = new QHBoxLayout;
    // The signal is sent when something was added, not when the import merely ran or reported
    // failures.
    row->addWidget(MakeButton(tr("Import"), tr("Import user presets from the previous version"), [this] {
        if (RunPresetImport(this))
            emit newUserSettingsAdded();
    }));
    row->addWidget(new QLabel(tr("Import user presets from the previous version.")), 1);
    column->addLayout(row);
    return group;
}

QWidget* PreferencesDialog::BuildButtons()
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setToolTip(tr("Close the dialog and apply changes"));
    // Makes Return trigger OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setToolTip(tr("Close the dialog and discard changes"));
    connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::OnOk);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    return buttons;
}

// The button has no parent until its layout belongs to a widget. With the dialog as context, the
// connection ends with the dialog, so an action may capture `this`.
QPushButton* PreferencesDialog::MakeButton(const QString& text, const QString& toolTip,
                                           const std::function<void()>& action)
{
    auto* button = new QPushButton(text);
    button->setToolTip(toolTip);
    connect(button, &QPushButton::clicked, this, action);
    return button;
}

void PreferencesDialog::OnChangeUserFolder()
{
    // Browsing starts at the pending folder, not the stored one. An empty result means that the
    // user cancelled, and the field stays as it was. Otherwise the field takes what
    // UserFolderForChoice makes of the choice.
    const QString chosen = QFileDialog::getExistingDirectory(this, tr("Browse For User Folder"), m_location->text());
    if (!chosen.isEmpty())
        m_location->setText(UserFolderForChoice(chosen));
}

void PreferencesDialog::OnOk()
{
    // Kept in a variable because WritePreferences stores the new folder before the second
    // comparison below.
    const QString oldLocation = GetUserFolder();
    if (m_location->text() != oldLocation) {
        // Take a change from A to B. Cancelled keeps the dialog open with B in the field and
        // stores nothing. Reverted puts A back, after which the other preferences are still saved
        // and the dialog closes without the folder signal. Any other outcome goes on with B.
        const RelocationOutcome outcome = RelocateUserFolder(this, oldLocation, m_location->text());
        if (outcome == RelocationOutcome::Cancelled)
            return;
        if (outcome == RelocationOutcome::Reverted)
            m_location->setText(oldLocation);
    }

    WritePreferences();
    // Sent after the new folder has been stored, so that receivers which read the preference find
    // the new value.
    if (m_location->text() != oldLocation)
        emit UserFolderPathChanged();
    accept();
}

// Expects the folder question to be settled, since it stores whatever the location field holds.
void PreferencesDialog::WritePreferences()
{
    Pref::FavorSpeedFactor.Set(m_speed->value());
    Pref::UserFolder.Set(m_location->text());
    Pref::OutputOnNewLayer.Set(m_newLayer->isChecked());
    // Written straight to the settings under the preference's key, as the number 0 or 1 and not as
    // a bool.
    OpenPreferences().setValue(Pref::EnableHighDpi.key, int{m_highDpi->isChecked()});
    for (const auto& [preference, box] : m_plainSwitches)
        preference.Set(box->isChecked());

    // An unchecked box is no answer from a user who has yet to be asked.
    if (Pref::AnalyticsEnabled.IsSet() || m_analytics->isChecked()) {
        // A stored answer, or a box that is now checked, gets here. A user who was never asked and
        // leaves the box unchecked stays unasked, and nothing is cleared. Someone who agreed
        // before and now unchecks it has the refusal stored and the recorded usage cleared.
        Pref::AnalyticsEnabled.Set(m_analytics->isChecked());
        if (!m_analytics->isChecked())
            m_usage.disableAndClear();
    }
}
