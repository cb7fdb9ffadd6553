#pragma once

#include "UILib/widgets/controls/OVRollUpControl.h"

class FolderView;
struct LibraryServices;

/// The panel "Folders" of the standalone run: the folder tree, and buttons that add and remove its top-level folders.
/// Give its tree to `MainScene::SetFolderTree`.
class FolderTreeRollup : public OVRollUpControl {
    Q_OBJECT

public:
    /// The library's services outlive the panel.
    explicit FolderTreeRollup(const LibraryServices& services, const RollUpOptions& options = {},
                              QWidget* parent = nullptr);

    FolderView* Tree() const { return m_tree; }

private:
    QToolButton* AddButton(const QString& iconName, const QString& toolTip);
    void UpdateButtons();

    FolderView* m_tree;
    QToolButton* m_removeButton;
    QToolButton* m_addButton;
    bool m_deleteEnabled = false;
};
