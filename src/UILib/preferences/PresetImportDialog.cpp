#include "UILib/preferences/PresetImportDialog.h"

#include "FrameworkLib/params/GeneralFilter.h"
#include "FrameworkLib/product/Product.h"
#include "UILib/preferences/OlderPresetImport.h"

#include <QBoxLayout>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QTextEdit>

namespace {

void ShowReport(QWidget* parent, const QString& report)
{
    QDialog dialog(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(ProductName());

    auto* ok = new QPushButton(QObject::tr("OK"));
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);

    auto* view = new QTextEdit;
    view->setReadOnly(true);
    view->setMinimumWidth(450);
    view->setHtml(report);

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(ok, 0, Qt::AlignRight);
    layout->addWidget(view);
    dialog.exec();
}

} // namespace

bool RunPresetImport(QWidget* parent)
{
    OlderPresetImport import(*TheGeneralFilter->filter);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool added = import.Run();
    QGuiApplication::restoreOverrideCursor();

    if (!import.Report().isEmpty())
        ShowReport(parent, import.Report());
    return added;
}
