/*
 * Puts a folder tree into a roll-up panel with two buttons that add and remove its search paths.
 * Clicks go straight to the tree, while the tree's EnableDelete signal and the folding of the
 * panel both lead to UpdateButtons.
 */
#include "UILib/scene/folders/FolderTreeRollup.h"

#include "UILib/scene/folders/FolderView.h"
#include "UILib/widgets/theme/HiDpi.h"

#include <QToolButton>

FolderTreeRollup::FolderTreeRollup(const LibraryServices& services, const RollUpOptions& options, QWidget* parent)
    : OVRollUpControl(tr("Folders"), "FoldersRollUp", parent, options), m_tree(new FolderView(services)),
      m_removeButton(AddButton(
          "minus", tr("Remove the selected folder from the folder view. No files or folders will be deleted."))),
      m_addButton(AddButton("plus", tr("Add an additional folder to the folder view.")))
{
    AddWidget(m_tree);
    connect(m_removeButton, &QToolButton::clicked, m_tree, &FolderView::RemoveSelectedSearchPath);
    connect(m_addButton, &QToolButton::clicked, m_tree, &FolderView::AddNewSearchPath);
    connect(m_tree, &FolderView::EnableDelete, this, [this](bool enabled) {
        // The last answer is kept so that unfolding the panel can restore the remove button
        // without a new signal from the tree.
        m_deleteEnabled = enabled;
        UpdateButtons();
    });
    connect(this, &OVRollUpControl::VisibilityToggled, this, &FolderTreeRollup::UpdateButtons);
    UpdateButtons();
}

QToolButton* FolderTreeRollup::AddButton(const QString& iconName, const QString& toolTip)
{
    const QString stem = ":/icons/" + iconName;
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    // "plus" gives ":/icons/plus_normal", "_active" and "_disabled", so a new button needs all
    // three names.
    button->setIcon(LoadStateIcon(stem + "_normal", stem + "_active", stem + "_disabled"));
    button->setToolTip(toolTip);
    AddToolBarWidget(button);
    return button;
}

void FolderTreeRollup::UpdateButtons()
{
    m_removeButton->setEnabled(IsExpanded() && m_deleteEnabled);
    m_addButton->setEnabled(IsExpanded());
}
