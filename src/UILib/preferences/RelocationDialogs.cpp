/*
 * Walks the user through moving the user folder: one question decides whether to copy,
 * CopyUserContent does the work and calls back for files already there, and failures end in a
 * report. The boxes go through Ask, which reduces the click to a button role, so the callers
 * decide by role and not by label. A folder or file that could not be made or copied yields
 * Reverted. Nothing here changes the location itself; that is left to the caller, who acts on the
 * outcome.
 */
#include "UILib/preferences/RelocationDialogs.h"

#include "FrameworkLib/product/Product.h"
#include "UILib/preferences/UserFolderRelocation.h"
#include "UILib/widgets/dialogs/Messages.h"
#include "UILib/widgets/theme/UIFont.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {

// The rest are counted: 13 failed files give ten names and then "and 3 more", while exactly ten
// give no such line.
constexpr int kMostFilesNamed = 10;

/// The role of the chosen button; Escape chooses the one that rejects. A box without `parent` holds the whole
/// application and has buttons in the window's own size; one over `parent` holds that window only.
QMessageBox::ButtonRole Ask(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                            std::initializer_list<MessageChoice> choices)
{
    QMessageBox box(icon, ProductName(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    if (parent)
        box.setWindowModality(Qt::WindowModal);
    for (const auto& [label, role] : choices) {
        QPushButton* button = box.addButton(label, role);
        if (!parent)
            button->setStyleSheet(MakeFontStyleSheet("QPushButton", FontRole::Heading));
    }
    box.exec();
    // With no clicked button the answer counts as a rejection, so callers need no separate case
    // for a closed box.
    return box.clickedButton() ? box.buttonRole(box.clickedButton()) : QMessageBox::RejectRole;
}

ReplaceAnswer AskToReplace(QWidget* parent, const QString& fileName)
{
    // CopyFiles asks about the favorites even after Replace All, so this question can still come
    // up when other files are replaced silently.
    const QString question =
        IsFavoritesFile(fileName)
            ? QObject::tr("The new user folder already contains a Favorites data file. Do you want to replace it?")
            : QObject::tr("A file named \"%1\" already exists. Do you want to replace it?").arg(fileName);
    switch (Ask(parent, QMessageBox::Warning, question,
                {{QObject::tr("Stop"), QMessageBox::RejectRole},
                 {QObject::tr("Skip"), QMessageBox::DestructiveRole},
                 {QObject::tr("Replace"), QMessageBox::YesRole},
                 {QObject::tr("Replace All"), QMessageBox::AcceptRole}})) {
    case QMessageBox::DestructiveRole:
        return ReplaceAnswer::Skip;
    case QMessageBox::YesRole:
        return ReplaceAnswer::Replace;
    case QMessageBox::AcceptRole:
        return ReplaceAnswer::ReplaceAll;
    // Covers the Stop button and Escape. Stop only ends the loop in CopyFiles: files copied so far
    // stay, and the rest do not count as failed.
    default:
        return ReplaceAnswer::Stop;
    }
}

QString FailureText(const RelocationFailures& failures)
{
    // CopyUserContent copies nothing once a folder fails, so when `folder` is set there are no
    // files to list.
    if (!failures.folder.isEmpty()) {
        return QObject::tr("Unable to create subfolders. No files copied. Reverting to original user folder location. "
                           "Make sure you have permission to write to '%1'.")
            .arg(failures.folder);
    }
    QStringList named = failures.files.mid(0, kMostFilesNamed);
    if (failures.files.size() > named.size())
        named << QObject::tr("and %1 more").arg(failures.files.size() - named.size());
    return QObject::tr("Unable to copy these files. Reverting to original user folder location.\n\n%1")
        .arg(named.join('\n'));
}

} // namespace

RelocationOutcome RelocateUserFolder(QWidget* parent, const QString& oldLocation, const QString& newLocation)
{
    const QMessageBox::ButtonRole answer =
        Ask(nullptr, QMessageBox::Question,
            // Asked on behalf of the Preferences, and translated with its texts.
            QCoreApplication::translate("PreferencesDialog",
                                        "The user folder location has changed. Copy contents to the new location?"),
            {{QObject::tr("Cancel"), QMessageBox::RejectRole},
             {QObject::tr("Don't Copy"), QMessageBox::DestructiveRole},
             {QObject::tr("Copy"), QMessageBox::AcceptRole}});
    // Don't Copy still moves to the new location, just without the content; Cancel and Escape give
    // Cancelled.
    if (answer != QMessageBox::AcceptRole)
        return answer == QMessageBox::DestructiveRole ? RelocationOutcome::Switched : RelocationOutcome::Cancelled;

    const RelocationFailures failures =
        CopyUserContent(oldLocation, newLocation, [parent](const QString& name) { return AskToReplace(parent, name); });
    // Skipped files are not failures, so skipping all of them still switches.
    if (failures.folder.isEmpty() && failures.files.isEmpty())
        return RelocationOutcome::Switched;

    Ask(nullptr, QMessageBox::Warning, FailureText(failures), {{QObject::tr("Close"), QMessageBox::AcceptRole}});
    return RelocationOutcome::Reverted;
}
