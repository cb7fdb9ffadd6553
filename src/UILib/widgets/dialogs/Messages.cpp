#include "UILib/widgets/dialogs/Messages.h"

#include "FrameworkLib/product/Product.h"

#include <QDesktopServices>
#include <QUrl>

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
    box.setDefaultButton(buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::ButtonRole AskUser(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                std::initializer_list<MessageChoice> choices)
{
    QMessageBox box(icon, ProductName(), text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    for (const auto& [label, role] : choices)
        box.addButton(label, role);
    box.exec();
    return box.clickedButton() ? box.buttonRole(box.clickedButton()) : QMessageBox::RejectRole;
}

void OpenWebPage(QWidget* parent, WebAddress address)
{
    const QUrl url(ConfiguredAddress(address));
    if (url.isEmpty())
        ShowMessage(parent, QMessageBox::Information, QObject::tr("This installation has no address for the page."));
    else if (!QDesktopServices::openUrl(url))
        ShowMessage(parent, QMessageBox::Warning, QObject::tr("Unable to open '%1'.").arg(url.toString()));
}
