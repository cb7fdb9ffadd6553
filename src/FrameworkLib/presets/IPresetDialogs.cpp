/*
 * Builds the shared steps of saving and deleting preset files on the virtual Confirm and Tell.
 * Each returns whether the caller may go on, so the calls can be chained in one condition.
 */
#include "FrameworkLib/presets/IPresetDialogs.h"

#include <QCoreApplication>
#include <QFile>

bool IPresetDialogs::ConfirmReplace(const QString& path, const QString& displayName, bool plain)
{
    const QString question = QCoreApplication::translate(
        "EditSettingsDlg", " '%1' already exists. Would you like to replace it? This operation cannot be undone");
    // Without a file at the path nothing is asked.
    return !QFile::exists(path) || Confirm(question.arg(displayName), plain);
}

bool IPresetDialogs::RemoveFile(const QString& path)
{
    // A file that is already gone counts as removed.
    if (!QFile::exists(path) || QFile::remove(path))
        return true;
    const QString message = QCoreApplication::translate(
        "EditSettingsDlg", "The file '%1' could not be deleted.\n Please make sure it is writable and that is not "
                           "opened by another process.");
    Tell(Severity::Critical, message.arg(path));
    return false;
}

bool IPresetDialogs::CheckWritten(bool written)
{
    if (!written)
        Tell(Severity::Critical, QCoreApplication::translate("SettingsManager", "The file could not be written."));
    return written;
}
