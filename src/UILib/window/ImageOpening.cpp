#include "UILib/window/ImageOpening.h"

#include "FrameworkLib/product/FileTypes.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/scan/Importer.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/widgets/dialogs/Messages.h"

#include <QFileDialog>

namespace {

constexpr Preference<QString> kOpenFolder{"FilterDialog/Velumine/Default File Open"};

/// Tells what an import could not take: files of other types, and folders that could not be read.
void TellWhatWasLeft(const Importer::Result& imported)
{
    if (!imported.rejected.isEmpty())
        ShowMessage(nullptr, QMessageBox::Critical, Importer::RejectionMessage(imported.rejected));
    if (!imported.unread.isEmpty())
        ShowMessage(nullptr, QMessageBox::Critical, Importer::UnreadMessage(imported.unread));
}

} // namespace

void ChooseAndImportImages(QWidget* parent, Importer& importer)
{
    // Qt's own dialog, since a desktop's may hide ".JPG" and ".NEF" behind patterns in lower case.
    const QStringList files =
        QFileDialog::getOpenFileNames(parent, QObject::tr("Open"), kOpenFolder.GetOr(QDir::homePath()),
                                      ImageFileDialogFilter(), nullptr, QFileDialog::DontUseNativeDialog);
    if (files.isEmpty())
        return;

    kOpenFolder.Set(QFileInfo(files.first()).absolutePath());
    TellWhatWasLeft(importer.ImportFiles(files));
}

void ImportDroppedUrls(Importer& importer, const QList<QUrl>& urls)
{
    // Each by itself, and what it could not take is told before the next one comes in.
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        TellWhatWasLeft(importer.ImportFiles({url.toLocalFile()}));
    }
}

void KeepImportedFoldersInTree(FolderView& tree, Importer& importer)
{
    const auto add = [&tree](const QStringList& folders) {
        for (const QString& folder : folders)
            tree.AddOpenedFolder(folder);
    };
    add(importer.ImportedFolders());
    QObject::connect(&importer, &Importer::FoldersImported, &tree, add);
}
