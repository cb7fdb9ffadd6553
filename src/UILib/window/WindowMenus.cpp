/*
 * Builds the main window's menu bar and its menu-less shortcuts in one go, in the constructor, and
 * connects them to commands of the window, the scene and the tool bar. The window must already
 * have its scene by then, since entries are connected to it. Outside a plug-in run, three actions
 * are kept so that the setters can switch them later; in a plug-in run they stay null and the
 * setters do nothing.
 */
#include "UILib/window/WindowMenus.h"

#include "FrameworkLib/product/HostKind.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/UsageCounters.h"
#include "UILib/scene/MainScene.h"
#include "UILib/widgets/dialogs/AboutBox.h"
#include "UILib/window/FilterWindow.h"
#include "UILib/window/panes/ViewToolBar.h"

#include <QMenuBar>

WindowMenus::WindowMenus(FilterWindow& window, ViewToolBar& toolBar) : m_window(window)
{
    // A plug-in run gets no File menu, so AddShortcuts gives it Ctrl+Q and Escape to leave by.
    if (CurrentHostKind() != HostKind::PlugIn) {
        QMenu* file = window.menuBar()->addMenu(tr("&File"));
        m_export = file->addAction(tr("Export"), &window, &FilterWindow::onExport, ExportShortcut());
        file->addSeparator();
        file->addAction(tr("Quit"), &window, &FilterWindow::OnCancel, tr("Ctrl+Q", "Quit"))
            ->setMenuRole(QAction::QuitRole);
    }
    BuildEditMenu();
    BuildHelpMenu();
    AddShortcuts(toolBar);
    // Comes after the menus, because the setters act on actions already made. Export and Copy
    // Preset start disabled, until a selection and a current image are reported.
    SetSelectionCount(0);
    SetHasCurrentImage(false);
}

void WindowMenus::BuildEditMenu()
{
    QMenu* menu = m_window.menuBar()->addMenu(tr("&Edit"));
    menu->addAction(tr("Undo"), &m_window, &FilterWindow::Undo, tr("Ctrl+Z", "Undo"));
    menu->addAction(tr("Redo"), &m_window, &FilterWindow::Redo, tr("Ctrl+Y", "Redo"));
    menu->addSeparator();
    menu->addAction(tr("Revert"), &m_window, &FilterWindow::LoadNeutralSettings)
        ->setShortcuts({RevertShortcut(), Qt::Key_Home});
    menu->addAction(tr("Save Current Preset..."), &m_window, &FilterWindow::Save, tr("Ctrl+S", "Save Current Preset"));
    if (CurrentHostKind() != HostKind::PlugIn)
        AddBrowserEntries(*menu);
    menu->addAction(tr("Preferences..."), &m_window, &FilterWindow::ShowPreferences, tr("Ctrl+,"))
        ->setMenuRole(QAction::PreferencesRole);
}

void WindowMenus::AddBrowserEntries(QMenu& menu)
{
    MainScene* scene = m_window.GetScene();
    menu.addSeparator();
    menu.addAction(tr("Select All"), scene, &MainScene::selectAll, tr("Ctrl+A", "Select All"));
    menu.addAction(tr("Deselect Images"), scene, &MainScene::deselectAll, tr("Ctrl+D", "Deselect All others"));
    menu.addSeparator();
    m_copy = menu.addAction(tr("Copy Preset"), scene, &MainScene::copySetting, tr("Ctrl+C"));
    m_paste = menu.addAction(tr("Paste Preset"), scene, &MainScene::pasteSetting, tr("Ctrl+V"));
    // Stays off until EnablePaste is called; nothing here switches it off again.
    m_paste->setEnabled(false);
}

void WindowMenus::BuildHelpMenu()
{
    QMenu* menu = m_window.menuBar()->addMenu(tr("&Help"));
    menu->addAction(tr("Online Help..."), &m_window, &FilterWindow::Help)
        ->setShortcuts({QKeySequence::HelpContents, tr("Ctrl+/")});
    // Captures the window rather than `this`, so the entry does not depend on this object still
    // being alive.
    menu->addAction(tr("About %1...").arg(ProductName()), &m_window, [window = &m_window] {
        CountUsageEvent("AboutBoxShown");
        AboutBox(window).exec();
    });
}

void WindowMenus::AddShortcuts(ViewToolBar& toolBar)
{
    const auto add = [this](const QList<QKeySequence>& keys, auto* receiver, auto command) {
        // An action outside all menus answers to its keys only once it has been added to a widget.
        // Being its parent, the window also deletes it.
        auto* action = new QAction(&m_window);
        action->setShortcuts(keys);
        QObject::connect(action, &QAction::triggered, receiver, command);
        m_window.addAction(action);
    };
    add({tr("Ctrl+="), QKeySequence::ZoomIn}, &toolBar, &ViewToolBar::ZoomIn);
    add({QKeySequence::ZoomOut}, &toolBar, &ViewToolBar::ZoomOut);
    add({tr("Ctrl+0")}, m_window.GetScene(), &MainScene::ZoomToFit);
    add({tr("Ctrl+Alt+0")}, m_window.GetScene(), &MainScene::ZoomOneToOne);
    if (CurrentHostKind() == HostKind::PlugIn)
        add({tr("Ctrl+Q", "Quit"), Qt::Key_Escape}, &m_window, &FilterWindow::OnCancel);
}

void WindowMenus::SetSelectionCount(int count)
{
    if (m_export)
        m_export->setEnabled(count > 0);
}

void WindowMenus::SetHasCurrentImage(bool has)
{
    if (m_copy)
        m_copy->setEnabled(has);
}

void WindowMenus::EnablePaste()
{
    if (m_paste)
        m_paste->setEnabled(true);
}
