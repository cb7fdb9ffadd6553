#pragma once

#include <QList>

class FolderView;
class Importer;
class QUrl;
class QWidget;

// How the user brings images in. Files of other types are named in a message of their own, over no window; the rest
// are imported all the same.

/// Runs the open dialog, starting in the folder of the last choice.
void ChooseAndImportImages(QWidget* parent, Importer& importer);

/// Imports files and folders, one dropped path after another; a path that brought files of other types is named in a
/// message before the next one is imported.
void ImportDroppedUrls(Importer& importer, const QList<QUrl>& urls);

/// The folders that were imported before the window opened, and those that will be, become top-level folders of the
/// tree, where they stay at hand when the browser shows another folder.
void KeepImportedFoldersInTree(FolderView& tree, Importer& importer);
