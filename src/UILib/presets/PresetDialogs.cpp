/*
 * Answers the preset operations' questions with dialogs over the top-level window of the owner
 * widget. Window() is evaluated for each dialog and not stored, so the parent is the one that
 * applies at that moment. Backing out of a question comes back as an empty or negative result.
 */
#include "UILib/presets/PresetDialogs.h"

#include "UILib/presets/EditSettingsDlg.h"
#include "UILib/widgets/TopLevelWindow.h"
#include "UILib/widgets/dialogs/Messages.h"

#include <QFileDialog>

std::optional<SettingHeader> PresetDialogs::EditSettingDetails(const SettingHeader& proposal,
                                                               const QStringList& categories, const QString& title)
{
    EditSettingsDlg dialog(Window(), proposal, categories);
    // An empty title keeps the dialog's own "Save Preset".
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    return dialog.exec() == QDialog::Accepted ? std::optional(dialog.Header()) : std::nullopt;
}

bool PresetDialogs::Confirm(const QString& question, bool plain)
{
    // Any answer other than Yes counts as no.
    return ShowMessage(Window(), plain ? QMessageBox::NoIcon : QMessageBox::Question, question,
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString PresetDialogs::ChooseFolder(const QString& startFolder)
{
    // Cancelling gives an empty string, which callers must tell from a folder.
    return QFileDialog::getExistingDirectory(Window(), {}, startFolder);
}

void PresetDialogs::Tell(Severity severity, const QString& message)
{
    const QMessageBox::Icon icon = severity == Severity::Critical  ? QMessageBox::Critical
                                   : severity == Severity::Warning ? QMessageBox::Warning
                                                                   : QMessageBox::Information;
    ShowMessage(Window(), icon, message, QMessageBox::Ok);
}

QWidget* PresetDialogs::Window() const
{
    return TopLevelWindow(m_owner);
}
