/*
 * Decides which images the browser lists and keeps selection, scroll position and preview in step
 * with that list. Imports, the host's images, a click in the folder tree, scan notices and
 * removals all end in ShowList, which replaces the list, updates the layout and only then scrolls
 * and selects. m_shownFolder remembers the folder picked in the tree, so that a scan refreshes the
 * list only when it added images to that folder. Arrow keys go to the browser's selection, by row
 * or by line depending on the scene's state.
 */
#include "UILib/scene/BrowserNavigation.h"

#include "FrameworkLib/library/DBManager.h"
#include "FrameworkLib/library/ItemDispatcher.h"
#include "FrameworkLib/product/HostKind.h"
#include "UILib/scene/SceneLayout.h"
#include "UILib/scene/browser/BrowserItem.h"
#include "UILib/scene/folders/FolderView.h"
#include "UILib/scene/preview/PreviewSwitch.h"
#include "UILib/widgets/WindowSessionLink.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>

namespace {

/// The folder's row, which shows as a header, and its images.
MediaList FolderWithImages(const MediaItemPtr& folder)
{
    return folder ? MediaList{folder} + folder->GetChildren(ItemType::Image) : MediaList();
}

/// The image after the last selected row, or else the last image that is not selected; a folder's header is no image.
MediaItemPtr ImageToShowAfterRemoval(const MediaList& listed, const BrowserSelection& selection)
{
    // With images in rows 1 to 4 and rows 2 and 3 selected, this finds row 4. With 3 and 4
    // selected nothing follows, and the search from the end below finds row 2.
    for (int row = selection.LastSelected() + 1; row < listed.size(); ++row) {
        if (!listed[row]->IsCollection())
            return listed[row];
    }
    for (int row = listed.size() - 1; row >= 0; --row) {
        if (!selection.IsSelected(row) && !listed[row]->IsCollection())
            return listed[row];
    }
    return nullptr;
}

} // namespace

BrowserNavigation::BrowserNavigation(QWidget& view, BrowserItem& browser, SceneLayout& layout, PreviewSwitch& previews,
                                     const SceneState& state, DBManager& library, ItemDispatcher& dispatcher,
                                     const WindowSessionLink& session)
    : m_view(view), m_browser(browser), m_layout(layout), m_previews(previews), m_state(state), m_library(library),
      m_session(session), m_scanNotices(std::make_shared<ItemResponder>(ChangeMask({ChangeKind::ImagesAdded})))
{
    dispatcher.AddResponder(m_scanNotices);
    // Queued, so the list is replaced from the event loop and not in the middle of the call that
    // announced the items.
    connect(m_scanNotices.get(), &ItemResponder::NewItems, this, &BrowserNavigation::OnNewItems, Qt::QueuedConnection);
}

BrowserNavigation::~BrowserNavigation() = default;

void BrowserNavigation::SetFolderTree(FolderView* tree)
{
    m_folderTree = tree;
    connect(tree, &FolderView::SelectionChanged, this, &BrowserNavigation::ShowFolderSelection);
}

void BrowserNavigation::ShowImported(const MediaList& imported)
{
    if (CurrentHostKind() != HostKind::Standalone) {
        ShowHostImages();
    } else if (!imported.isEmpty()) {
        if (m_folderTree)
            m_folderTree->Deselect();
        // Otherwise a later scan notice for that folder would replace the imported images with the
        // folder's.
        m_shownFolder.reset();
        ShowList(GroupedByFolder(imported), FirstSelection::FirstUsable);
    }
}

// Images a/1, b/2, a/3 become folder a, 1, 3, folder b, 2. The hash has no order of its own, which
// is why the folders are also kept in a list.
MediaList BrowserNavigation::GroupedByFolder(const MediaList& images)
{
    // The folders in the order of their first image.
    QStringList order;
    QHash<QString, MediaList> byFolder;
    for (const MediaItemPtr& image : images) {
        const QString folder = QFileInfo(image->Path()).absolutePath();
        if (!byFolder.contains(folder))
            order << folder;
        byFolder[folder] << image;
    }
    MediaList list;
    for (const QString& folder : std::as_const(order)) {
        bool created = false;
        list << m_library.GetOrAddFolderItem(folder, created) << byFolder.value(folder);
    }
    return list;
}

void BrowserNavigation::ShowHostImages()
{
    ShowList(m_library.GetItems(ItemType::Image), FirstSelection::TopRow);
    const MediaItemPtr image = m_browser.CurrentImage();
    if (!image || m_previews.Shown())
        return;
    // Only a plug-in gets this undo step, and it is added before the preview opens.
    if (IWindowSession* window = m_session.Window(); window && CurrentHostKind() == HostKind::PlugIn)
        window->AddStepToUndoStack();
    m_previews.ShowAtOnce(image);
}

void BrowserNavigation::ShowFolderSelection(const MediaList& selection)
{
    // Only the first selected folder counts. An empty selection gives null, and with it an empty
    // list.
    m_shownFolder = selection.value(0);
    m_browser.Selection().clearSelection();
    ShowList(FolderWithImages(m_shownFolder), FirstSelection::Kept);
    m_previews.ShowPreviewOrGrid(nullptr);
    // FirstSelection::Kept leaves the scroll bar alone, so a newly picked folder is taken to the
    // top here.
    m_browser.ScrollBar().setValue(0);
}

void BrowserNavigation::OnNewItems()
{
    if (m_scanNotices->TakeItems().contains({ChangeKind::ImagesAdded, m_shownFolder}))
        ShowList(FolderWithImages(m_shownFolder), FirstSelection::Kept);
}

void BrowserNavigation::ShowList(const MediaList& items, FirstSelection first)
{
    m_browser.SetList(items);
    m_layout.Update();
    if (first != FirstSelection::Kept)
        m_browser.ScrollBar().setValue(0);
    if (first == FirstSelection::TopRow)
        m_browser.Selection().selectFirstImage();
    else if (first == FirstSelection::FirstUsable)
        m_browser.Selection().SelectFirstUsableImage();
    // A preview stays open as long as its image is still listed or another image is current;
    // otherwise the scene would go on showing an image the browser no longer has.
    if (const MediaItemPtr shown = m_previews.Shown();
        !m_browser.CurrentImage() && shown && m_browser.IndexOf(shown) < 0)
        m_previews.ShowPreviewOrGrid(nullptr);
}

void BrowserNavigation::RemoveSelected()
{
    if (!m_browser.CurrentImage())
        return;
    const QString title = QCoreApplication::translate("MainScene", "Remove Selected");
    const QString question =
        QCoreApplication::translate("MainScene", "Are you sure you want to remove the selected images?");
    if (QMessageBox::question(m_view.window(), title, question) != QMessageBox::Yes)
        return;

    BrowserSelection& selection = m_browser.Selection();
    const MediaList& listed = m_browser.List();
    const MediaItemPtr next = ImageToShowAfterRemoval(listed, selection);
    // The marks are copied because DeselectEach wipes them before the loop below needs them. The
    // image to show next is likewise picked while the selection still stands.
    std::vector<bool> removed(listed.size());
    for (int row = 0; row < listed.size(); ++row)
        removed[row] = selection.IsSelected(row);
    selection.DeselectEach();
    MediaList remaining;
    for (int row = 0; row < listed.size(); ++row) {
        if (removed[row])
            m_library.RemoveItem(listed[row]);
        else
            remaining << listed[row];
    }
    m_browser.SetList(remaining);
    m_layout.Update();
    selection.TellSelectionChanged();
    // The row is looked up anew, as removal shifts it: an image in row 4 moves to row 2 once rows
    // 2 and 3 are gone.
    selection.makeSelected(m_browser.IndexOf(next));
    // Run again after the selection is settled, for the check at its end that closes the preview
    // of a removed image when no other became current.
    ShowList(remaining, FirstSelection::Kept);
}

void BrowserNavigation::SelectAll()
{
    m_browser.Selection().selectAll();
}

void BrowserNavigation::DeselectAll()
{
    m_browser.Selection().deselectAllButMaster();
}

void BrowserNavigation::Step(Qt::Key arrow)
{
    // Arrow keys are ignored in any other state of the scene and during a resize.
    const bool settled = m_state == SceneState::Grid || m_state == SceneState::SinglePreview;
    if (!settled || m_browser.IsResizing())
        return;
    using enum BrowserSelection::Direction;
    const auto direction = arrow == Qt::Key_Right || arrow == Qt::Key_Down ? Forward : Back;
    const bool extend = QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // Up and Down move by a whole line only in the grid. In the single preview they step by one
    // image, as Left and Right do.
    if (m_state == SceneState::Grid && (arrow == Qt::Key_Up || arrow == Qt::Key_Down))
        m_browser.Selection().StepLine(direction, extend);
    else
        m_browser.Selection().Step(direction, extend);
}
