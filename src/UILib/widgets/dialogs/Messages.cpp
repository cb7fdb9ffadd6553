/*
 * Shows modal message boxes that block until they are answered, and opens pages on a subject in
 * the browser. A page is sought first as a configured address, then as a file on disk, and a
 * failure at either stage is told through the same message boxes.
 */
#include "UILib/widgets/dialogs/Messages.h"

#include "FrameworkLib/product/Folders.h"
#include "FrameworkLib/product/Product.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace {

/// The help page installed with the program on each subject that has one.
struct HelpPage {
    WebAddress address;
    const char* file;
};

// A subject without a row here has no installed page, and `InstalledHelpPage` gives an empty
// string for it.
constexpr HelpPage kHelpPages[] = {
    {WebAddress::Documentation, "index.html"},
    {WebAddress::UserFolderHelp, "user-folder.html"},
    {WebAddress::OverlayHelp, "overlays.html"},
};

/// A configured address first, else the page installed on the subject; empty when there is neither.
QUrl PageFor(WebAddress address)
{
    const QString configured = ConfiguredAddress(address);
    // `TolerantMode` lets an address with small mistakes, such as an unescaped space, still be
    // read.
    if (!configured.isEmpty())
        return QUrl(configured, QUrl::TolerantMode);
    const QString installed = InstalledHelpPage(address);
    return installed.isEmpty() ? QUrl() : QUrl::fromLocalFile(installed);
}

} // namespace

QMessageBox::StandardButton ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    return ShowTitledMessage(parent, icon, ProductName(), text, buttons);
}

QMessageBox::StandardButton ShowTitledMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    // Enter chooses Yes where the box offers it, else OK.
    box.setDefaultButton(buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    // The cast holds because the box has standard buttons only, for which `exec` returns the
    // button's own value.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::ButtonRole AskUser(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                std::initializer_list<MessageChoice> choices, const QString& buttonStyleSheet)
{
    QMessageBox box(icon, ProductName(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    for (const auto& [label, role] : choices)
        box.addButton(label, role)->setStyleSheet(buttonStyleSheet);
    box.exec();
    // For buttons added with a label the number from `exec` says nothing useful, so the answer is
    // read from the clicked button. None at all counts as a rejection.
    return box.clickedButton() ? box.buttonRole(box.clickedButton()) : QMessageBox::RejectRole;
}

QString InstalledHelpPage(WebAddress address)
{
    const HelpPage* page = std::ranges::find(kHelpPages, address, &HelpPage::address);
    if (page == std::end(kHelpPages))
        return {};
    // A listed page counts only if its file exists; a missing one gives the same empty string as
    // an unlisted subject.
    const QFileInfo file(SystemAppSupportFolder() + '/' + ProductSubpath() + "/Help/" + page->file);
    return file.isFile() ? file.absoluteFilePath() : QString();
}

void OpenWebPage(QWidget* parent, WebAddress address)
{
    const QUrl url = PageFor(address);
    if (url.isEmpty())
        ShowMessage(parent, QMessageBox::Information, QObject::tr("This installation has no address for the page."));
    else if (!QDesktopServices::openUrl(url))
        ShowMessage(parent, QMessageBox::Warning, QObject::tr("Unable to open '%1'.").arg(url.toString()));
}
