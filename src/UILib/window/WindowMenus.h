#pragma once

#include <QCoreApplication>
#include <QKeySequence>

class FilterWindow;
class QAction;
class QMenu;
class ViewToolBar;

/// The main window's menu bar and shortcuts. The window owns all that is made here.
class WindowMenus {
    Q_DECLARE_TR_FUNCTIONS(WindowMenus)

public:
    WindowMenus(FilterWindow& window, ViewToolBar& toolBar);

    /// Export needs a selection.
    void SetSelectionCount(int count);
    /// Copying takes the look of the current image.
    void SetHasCurrentImage(bool has);
    void EnablePaste();

    /// Null in a plug-in run.
    QAction* ExportAction() const { return m_export; }

    static QKeySequence ExportShortcut() { return tr("Ctrl+Shift+E"); }
    static QKeySequence RevertShortcut() { return tr("Ctrl+R"); }

private:
    void BuildEditMenu();
    void AddBrowserEntries(QMenu& menu);
    void BuildHelpMenu();
    void AddShortcuts(ViewToolBar& toolBar);

    FilterWindow& m_window;

    // A plug-in run has none of these.
    QAction* m_export = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
};
