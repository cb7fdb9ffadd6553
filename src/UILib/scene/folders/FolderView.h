#pragma once

#include "FrameworkLib/library/MediaItem.h"

#include <QMultiHash>
#include <QTreeWidget>

#include <memory>

class DBManager;
class ItemResponder;
class MetaDataResponderThread;
class XMPLibInitContainer;
struct LibraryServices;
class ScanThread;

/// The tree of the folders that the user browses (the search paths) and of their sub-folders, as background scans find
/// them. Selecting a folder scans it for images; the selection is restored in the next run.
///
/// For as long as the tree exists, edits are written back to the images' sidecars.
class FolderView : public QTreeWidget {
    Q_OBJECT

public:
    /// The library, its dispatcher and the task pool outlive the view.
    explicit FolderView(const LibraryServices& services, QWidget* parent = nullptr);
    ~FolderView() override;

    /// Asks for a folder and adds it.
    void AddNewSearchPath();
    /// Adds and selects a top-level folder, unless it is one already.
    void AddSearchPath(const QString& path);
    /// A folder that was opened by other means becomes a top-level folder too, so that it stays at hand when the
    /// browser shows something else. The selection does not change.
    void AddOpenedFolder(const QString& path);
    /// Only the tree forgets the folder; no file is touched.
    void RemoveSelectedSearchPath();

    /// For when the browser shows something else: selects nothing, now or by restoring, without `SelectionChanged`.
    void Deselect();

    MetaDataResponderThread& MetaDataWriter() const { return *m_metaDataWriter; }

signals:
    /// The selected folder, or nothing.
    void SelectionChanged(const MediaList& folders);
    /// Whether a top-level folder is selected.
    void EnableDelete(bool enabled);

private:
    void doMTScan();
    /// The folder, clean and absolute, once it is a search path; empty when it does not exist.
    QString ListAsSearchPath(const QString& path);
    void Scan(const QStringList& folders);
    void NewItemsInDB();
    void OnNothingToScan();
    void AddFolder(const QString& path);
    void AddTreeItem(const QString& path, QTreeWidgetItem* parent);
    void RemoveTreeItem(QTreeWidgetItem* item);
    QTreeWidgetItem* ItemUnder(const QTreeWidgetItem* parent, const QString& path) const;
    void SelectWanted();
    void onSelectionChange();
    void onItemExpanded(QTreeWidgetItem* item);
    void DropVanishedChildren(QTreeWidgetItem* item);

    DBManager& m_library;
    QStringList m_searchPaths;
    QMultiHash<QString, QTreeWidgetItem*> m_itemsByPath; ///< A folder can be in the tree more than once.
    QHash<QString, QSet<QString>> m_subfolders;          ///< All that have been found, shown or not.
    QStringList m_foldersToScan;

    QString m_wantedSelection; ///< To be selected when it appears.
    QString m_scannedForWanted;

    std::shared_ptr<ItemResponder> m_notices;
    std::shared_ptr<XMPLibInitContainer> m_metaDataLibrary; ///< Before the writer, which needs it.
    std::unique_ptr<MetaDataResponderThread> m_metaDataWriter;
    std::unique_ptr<ScanThread> m_selectionScanner;
    std::unique_ptr<ScanThread> m_treeScanner;
};
