/*
 * Builds a tree of folders from what background scans report, instead of listing directories
 * itself. Found folders reach AddFolder from two sides, the tree scanner's signal and the queue of
 * Created notices. They are kept in m_subfolders even when their parent has no item yet, and
 * m_itemsByPath leads from a path to its items. Selecting an item points a second scanner at that
 * folder. A selection that cannot be made yet waits in m_wantedSelection until its item appears,
 * and OnNothingToScan pushes the scan deeper towards it.
 */
#include "UILib/scene/folders/FolderView.h"

#include "FrameworkLib/imageio/XMPLibInitContainer.h"
#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/library/LibraryServices.h"
#include "FrameworkLib/metadata/MetaDataResponderThread.h"
#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/scan/ScanThread.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr Preference<QString> kSelection{"FilterDialog/FolderTreeSelection"};
constexpr Preference<bool> kDontUseNativeDialog{"FilterDialog/DontUseNativeFileDialog", false};

QString PathOf(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toString();
}

QString ParentPath(const QString& path)
{
    return QFileInfo(path).path();
}

// Drops what is not an existing folder and brings the rest to one spelling, so that "/a/b" and
// "/a/b/../b" count as one. The first occurrence keeps its place.
QStringList ExistingFolders(const QStringList& paths)
{
    QStringList folders;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            folders << QDir::cleanPath(QDir(path).absolutePath());
    }
    folders.removeDuplicates();
    return folders;
}

// Folders that are gone are left out of the result, but stay in the store while at least one
// stored folder exists; the next change of the list writes it without them.
QStringList LoadSearchPaths()
{
    QStringList paths = ExistingFolders(Pref::LibraryFolders.Get());
    if (paths.isEmpty()) {
        paths = ExistingFolders({QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                 QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)});
        // The store is written out whole with every change: a home without any of these would have it rewritten at
        // every start.
        if (!Pref::LibraryFolders.IsSet() || Pref::LibraryFolders.Get() != paths)
            Pref::LibraryFolders.Set(paths);
    }
    return paths;
}

} // namespace

FolderView::FolderView(const LibraryServices& services, QWidget* parent)
    : QTreeWidget(parent), m_library(services.library), m_searchPaths(LoadSearchPaths()),
      m_wantedSelection(kSelection.Get()),
      m_notices(std::make_shared<ItemResponder>(ChangeMask({ChangeKind::Created}))),
      m_metaDataLibrary(std::make_shared<XMPLibInitContainer>()),
      m_metaDataWriter(new MetaDataResponderThread(MetaDataAccessMutex::Instance(), services.notices, services.tasks)),
      m_selectionScanner(new ScanThread(services, "Scanner for folder selection")),
      m_treeScanner(new ScanThread(services, "Scanner ad hoc"))
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // Sorted once the first scan has settled: until then the folders stand as they come.
    setSortingEnabled(false);

    services.notices.AddResponder(m_notices);
    // Queued, so that the slot runs from the event loop of the view's own thread, whichever thread
    // the notice comes from.
    connect(m_notices.get(), &ItemResponder::NewItems, this, &FolderView::NewItemsInDB, Qt::QueuedConnection);
    connect(m_treeScanner.get(), &ScanThread::ExistingFolderFound, this, &FolderView::AddFolder);
    connect(m_treeScanner.get(), &ScanThread::NothingToScan, this, &FolderView::OnNothingToScan);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &FolderView::onSelectionChange);
    connect(this, &QTreeWidget::itemExpanded, this, &FolderView::onItemExpanded);
    // Runs from the event loop, after the constructor has returned, so that the creator can
    // connect to EnableDelete first.
    QTimer::singleShot(0, this, &FolderView::doMTScan);
}

// By the time the base class does so, the members that onSelectionChange uses are already
// destroyed.
FolderView::~FolderView()
{
    // The base class deselects as it deletes the items.
    disconnect(this, &QTreeWidget::itemSelectionChanged, this, nullptr);
}

void FolderView::doMTScan()
{
    emit EnableDelete(false);
    Scan({});
}

void FolderView::Scan(const QStringList& folders)
{
    // A new list replaces one that the scanner has not begun, so it names again whatever may still be waiting.
    m_foldersToScan += folders;
    // A search path without a top-level item has not been reported yet, so each scan names it
    // again. That is why doMTScan can pass an empty list and still start with all search paths.
    for (const QString& path : std::as_const(m_searchPaths)) {
        if (!ItemUnder(nullptr, path))
            m_foldersToScan << path;
    }
    m_foldersToScan.removeDuplicates();
    m_treeScanner->SetFolderList(m_foldersToScan);
}

void FolderView::NewItemsInDB()
{
    for (const ItemChange& change : m_notices->TakeItems()) {
        if (change.item->IsCollection())
            AddFolder(change.item->Path());
    }
}

// A null parent finds top-level items, whose parent() is null. With /a and /a/b both as search
// paths, /a/b has one item at the top and one under /a, so the path alone does not identify an
// item.
QTreeWidgetItem* FolderView::ItemUnder(const QTreeWidgetItem* parent, const QString& path) const
{
    for (QTreeWidgetItem* item : m_itemsByPath.values(path)) {
        if (item->parent() == parent)
            return item;
    }
    return nullptr;
}

// Folders may arrive in any order and more than once. One that comes before its parent is only
// recorded in m_subfolders, and AddTreeItem picks it up when the parent gets its item.
void FolderView::AddFolder(const QString& path)
{
    if (m_searchPaths.contains(path))
        AddTreeItem(path, nullptr);
    // The root is its own parent. Recorded as its own sub-folder, it would make AddTreeItem
    // recurse without end.
    if (const QString parentPath = ParentPath(path); parentPath != path) {
        m_subfolders[parentPath].insert(path);
        for (QTreeWidgetItem* parent : m_itemsByPath.values(parentPath))
            AddTreeItem(path, parent);
    }
    SelectWanted();
}

void FolderView::AddTreeItem(const QString& path, QTreeWidgetItem* parent)
{
    if (ItemUnder(parent, path))
        return;
    // A top-level item shows its whole path, one below it only the last name: /a/b under /a reads
    // "b".
    auto* item = new QTreeWidgetItem({parent ? QDir(path).dirName() : path});
    item->setData(0, Qt::UserRole, path);
    item->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
    m_itemsByPath.insert(path, item);
    if (parent) {
        parent->addChild(item);
    } else {
        // The arrow is there before any sub-folder is known, because expanding the item is what
        // scans it.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        addTopLevelItem(item);
    }
    // Brings in the whole known branch, since each sub-folder added here adds its own in turn.
    for (const QString& subfolder : m_subfolders.value(path))
        AddTreeItem(subfolder, item);
}

// Each item has to leave m_itemsByPath before it is deleted. Deleting the parent alone would take
// its children along and leave their pointers in the hash. m_subfolders is kept, so a folder that
// is added again gets its known sub-folders back at once.
void FolderView::RemoveTreeItem(QTreeWidgetItem* item)
{
    while (item->childCount() > 0)
        RemoveTreeItem(item->child(item->childCount() - 1));
    m_itemsByPath.remove(PathOf(item), item);
    delete item;
}

// Prefers the top-level item when the folder is in the tree more than once. The wish is cleared
// when it is met, so that later arrivals do not pull the selection back.
void FolderView::SelectWanted()
{
    if (m_wantedSelection.isEmpty())
        return;
    QTreeWidgetItem* item = ItemUnder(nullptr, m_wantedSelection);
    if (!item)
        item = m_itemsByPath.value(m_wantedSelection);
    if (item) {
        m_wantedSelection.clear();
        setCurrentItem(item);
        scrollToItem(item);
    }
}

void FolderView::OnNothingToScan()
{
    sortByColumn(0, Qt::AscendingOrder);
    setSortingEnabled(true);
    // The scanner says so about every 125 ms while idle: what it has not taken yet is still to be named again.
    m_foldersToScan = m_treeScanner->GetFolderList();
    // Takes the notices still waiting, so that the wanted folder is not judged missing while its
    // notice is in the queue.
    NewItemsInDB();
    if (m_wantedSelection.isEmpty())
        return;

    // A scan goes only so deep: go on from the nearest ancestor in the tree, as long as that gets any nearer.
    QString ancestor = ParentPath(m_wantedSelection);
    // With /a/b/c/d wanted and only /a in the tree, this climbs from /a/b/c over /a/b to /a. It
    // also ends at the root, which may have no item, hence the second look at m_itemsByPath below.
    while (!m_itemsByPath.contains(ancestor) && ParentPath(ancestor) != ancestor)
        ancestor = ParentPath(ancestor);
    // m_scannedForWanted is the ancestor that the last attempt started from. Meeting it again
    // means that the scan brought nothing nearer, and without this test each idle signal would
    // start the same scan.
    if (QFileInfo(m_wantedSelection).isDir() && m_itemsByPath.contains(ancestor) && ancestor != m_scannedForWanted) {
        m_scannedForWanted = ancestor;
        Scan({ancestor});
        return;
    }
    // The wanted path may differ from the found one in case alone; it then takes the spelling of
    // the tree. Without a match the wish stays open.
    for (const QString& path : m_itemsByPath.uniqueKeys()) {
        if (path.compare(m_wantedSelection, Qt::CaseInsensitive) == 0)
            m_wantedSelection = path;
    }
    SelectWanted();
}

void FolderView::onSelectionChange()
{
    emit EnableDelete(false);
    QTreeWidgetItem* item = selectedItems().value(0);
    // Null when nothing is selected or the library does not return the folder. Then no scan
    // starts, listeners get an empty list, and the stored selection stays as it was.
    const MediaItemPtr folder = item ? m_library.GetFolderItem(PathOf(item)) : nullptr;
    if (folder) {
        // One level: the folder's own images and subfolders.
        m_selectionScanner->SetRecursive(false);
        m_selectionScanner->SetSkipSubfolders(false);
        m_selectionScanner->SetFolder(folder->Path());
    }
    if (item && !item->parent())
        emit EnableDelete(true);
    emit SelectionChanged(folder ? MediaList{folder} : MediaList());
    if (folder) {
        m_wantedSelection.clear();
        kSelection.Set(folder->Path());
    }
}

void FolderView::Deselect()
{
    m_wantedSelection.clear();
    // Keeps onSelectionChange from running, so EnableDelete has to be sent by hand after
    // unblocking. The stored selection is not touched.
    QSignalBlocker blocker(this);
    clearSelection();
    blocker.unblock();
    emit EnableDelete(false);
}

void FolderView::onItemExpanded(QTreeWidgetItem* item)
{
    DropVanishedChildren(item);
    Scan({PathOf(item)});
}

void FolderView::DropVanishedChildren(QTreeWidgetItem* item)
{
    // Counts down, because a removal shifts the items after it. The path leaves m_subfolders too,
    // or AddTreeItem would bring the vanished folder back with a new item for its parent.
    for (int index = item->childCount() - 1; index >= 0; --index) {
        if (const QString path = PathOf(item->child(index)); !QFileInfo(path).isDir()) {
            m_subfolders[PathOf(item)].remove(path);
            RemoveTreeItem(item->child(index));
        }
    }
}

void FolderView::AddNewSearchPath()
{
    const QString start = m_searchPaths.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                                  : m_searchPaths.last();
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    options.setFlag(QFileDialog::DontUseNativeDialog, kDontUseNativeDialog.Get());
    // A cancelled dialog gives an empty path, which AddSearchPath ignores because it is no folder.
    AddSearchPath(QFileDialog::getExistingDirectory(this, tr("Choose Folder to Browse"), start, options));
}

void FolderView::AddSearchPath(const QString& path)
{
    const QString folder = ExistingFolders({path}).value(0);
    if (folder.isEmpty() || m_searchPaths.contains(folder))
        return;
    // The folder must be listed and wanted before the scan reports it: AddFolder makes top-level
    // items only for listed paths, and SelectWanted selects only what is wanted. Sorting comes
    // back when the scanner is idle.
    ListAsSearchPath(folder);
    setSortingEnabled(false);
    m_wantedSelection = folder;
    Scan({folder});
}

void FolderView::AddOpenedFolder(const QString& path)
{
    if (const QString folder = ListAsSearchPath(path); !folder.isEmpty())
        Scan({folder});
}

QString FolderView::ListAsSearchPath(const QString& path)
{
    const QString folder = ExistingFolders({path}).value(0);
    if (!folder.isEmpty() && !m_searchPaths.contains(folder)) {
        m_searchPaths << folder;
        Pref::LibraryFolders.Set(m_searchPaths);
    }
    return folder;
}

void FolderView::RemoveSelectedSearchPath()
{
    QTreeWidgetItem* item = selectedItems().value(0);
    if (!item || item->parent())
        return;
    // The path has to leave the list before the item goes, as Scan asks again for each search path
    // without a top-level item.
    m_searchPaths.removeOne(PathOf(item));
    Pref::LibraryFolders.Set(m_searchPaths);
    // The selection is emptied while the item still exists, so that listeners hear of it before
    // the item is deleted.
    setCurrentItem(nullptr);
    clearSelection();
    RemoveTreeItem(item);
}
