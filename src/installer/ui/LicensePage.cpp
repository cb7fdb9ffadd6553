/*
 * Shows the legal notice with the list of libraries, and asks for agreement in a dialog when the
 * user goes forward. A yes is kept in m_agreed, so the question is not put again if the user
 * returns to this page; after a no it is.
 */
#include "installer/ui/LicensePage.h"

#include "FrameworkLib/product/Product.h"

#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kLibraries[] = {
    "Qt 5: GNU LGPL 3, or GNU GPL 2",
    "libjpeg-turbo: IJG, BSD and zlib licences. This software is based in part on the work of the Independent JPEG "
    "Group.",
    "LibTIFF: the LibTIFF licence",
    "Little CMS 2: MIT licence",
    "LibRaw: GNU LGPL 2.1, or CDDL 1.0",
    "Exiv2: GNU GPL 2 or later",
    "FFTW: GNU GPL 2 or later",
    "Lensfun: GNU LGPL 3; its database CC BY-SA 3.0",
    "Highway: Apache licence 2.0",
    "XCB: MIT licence",
    "SQLite: public domain",
};

} // namespace

LicensePage::LicensePage() : SetupPage(tr("Licence"))
{
    SetTexts(tr("Welcome to %1").arg(ProductNameAndVersion()), tr("Please read these notices, then press Continue."));

    // The two-argument arg() fills the two lowest place markers of the notice, the company first
    // and then the product.
    QString text =
        LegalNotice().arg(CompanyFullName(), ProductName()) + "\n\n" +
        tr("%1 uses these libraries as your system provides them. Each has its own terms, which you will find "
           "in full below /usr/share/doc.")
            .arg(ProductName()) +
        '\n';
    for (const char* library : kLibraries)
        text += QStringLiteral("\n\u2022 ") + library;

    auto* notices = new QPlainTextEdit(text);
    notices->setReadOnly(true);
    Body().addWidget(notices, 1);
}

bool LicensePage::canProceed(Direction direction)
{
    // Going back needs no agreement: from the first step it closes the wizard.
    if (direction == Direction::Back || m_agreed)
        return true;

    QMessageBox question(QMessageBox::Question, window()->windowTitle(), tr("Do you accept these notices?"), {}, this);
    question.setInformativeText(tr("Choose Agree to go on with the installation."));
    const QPushButton* agree = question.addButton(tr("Agree"), QMessageBox::AcceptRole);
    question.addButton(tr("Disagree"), QMessageBox::RejectRole);
    question.exec();
    // Escape or closing the box does not yield the Agree button, so it counts as a refusal and the
    // wizard stays here.
    return m_agreed = question.clickedButton() == agree;
}
