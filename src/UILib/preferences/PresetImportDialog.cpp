/*
 * Runs the import of older presets under a wait cursor, then shows its report in a modal dialog if
 * there is one. While the report is open, an event filter on the whole application lets a fresh
 * Return or Enter close it. The caller learns whether anything was added, whatever the report
 * says.
 */
#include "UILib/preferences/PresetImportDialog.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/Product.h"
#include "UILib/preferences/OlderPresetImport.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextEdit>

namespace {

/// While installed on the application, a Return or Enter that is not held down accepts the dialog, whatever the
/// modifiers and wherever the focus.
class ReturnAccepts : public QObject {
public:
    explicit ReturnAccepts(QDialog& dialog) : m_dialog(dialog) {}

    // Returning false passes the event on. Returning true ends it here, so the widget with the
    // focus never sees the key that closed the dialog.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad. Repeats are passed on, so a
        // key still held from before does not close the report unread.
        if (key->isAutoRepeat() || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        m_dialog.accept();
        return true;
    }

private:
    QDialog& m_dialog;
};

void ShowReport(QWidget* parent, const QString& report)
{
    QDialog dialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(ProductName());

    auto* ok = new QPushButton(QCoreApplication::translate("PreferencesDialog", "OK"));
    ok->setObjectName("OKButton");
    // Return is the filter's below: a held key does not close the report.
    ok->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* view = new QTextEdit;
    view->setReadOnly(true);
    view->setMinimumWidth(450);
    view->setHtml(report);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(ok, 0, Qt::AlignRight);
    layout->addWidget(view);

    // Declared after the dialog and so destroyed before it, which keeps its reference valid.
    ReturnAccepts returnAccepts(dialog);
    // exec blocks until the report is closed, so the filter is in place just that long.
    qApp->installEventFilter(&returnAccepts);
    dialog.exec();
    qApp->removeEventFilter(&returnAccepts);
}

} // namespace

bool RunPresetImport(QWidget* parent)
{
    // The general filter must have been set up before this is called.
    OlderPresetImport import(*TheGeneralFilter->filter);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool added = import.Run();
    // Restored before the report opens, which would otherwise show the wait cursor while it awaits
    // a click.
    QGuiApplication::restoreOverrideCursor();

    // A report can consist of failures alone, in which case it is shown and the result is still
    // false.
    if (!import.Report().isEmpty())
        ShowReport(parent, import.Report());
    return added;
}
