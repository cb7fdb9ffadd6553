/*
 * Reports how the installation ended and offers registration and documentation. The page is built
 * before anything is installed, so the outcome is read from the controller on entry and not in the
 * constructor. The tick for the documentation is saved whenever it changes, but acted upon only
 * when the wizard leaves the page.
 */
#include "installer/ui/RegisterPage.h"

#include "FrameworkLib/product/Preferences.h"
#include "FrameworkLib/product/Product.h"
#include "FrameworkLib/product/WebAddresses.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

constexpr char kLaunchHelpKey[] = "launch_help_url";

} // namespace

// The controller is held by reference and must outlive the page; the two paths are copies.
RegisterPage::RegisterPage(const InstallFilesController& installation, const PlugInFilesModel& files)
    : SetupPage(tr("Finish")), m_installation(installation), m_programPath(files.programPath()),
      m_installedHelp(files.productAppSupportPath() + "/Help/index.html"), m_mark(new QLabel),
      m_registerButton(new QPushButton(tr("Register Now"))), m_launchHelp(new QCheckBox(tr("Open the documentation")))
{
    // Restored before toggled is connected, so that this does not write the preference back.
    m_launchHelp->setChecked(ReadSwitch(InstallerPreferences().value(kLaunchHelpKey), true));
    connect(m_launchHelp, &QCheckBox::toggled, [](bool on) { InstallerPreferences().setValue(kLaunchHelpKey, on); });
    connect(m_registerButton, &QPushButton::clicked,
            [] { QDesktopServices::openUrl(QUrl(ConfiguredAddress(WebAddress::Registration))); });

    Body().addWidget(m_mark, 1, Qt::AlignCenter);
    Body().addWidget(m_registerButton, 0, Qt::AlignLeft);
    Body().addWidget(m_launchHelp);
}

void RegisterPage::didEnter(Direction)
{
    const bool success = m_installation.successfulInstall();
    m_mark->setText(success ? QStringLiteral("\u2713") : QStringLiteral("\u2715"));
    m_mark->setStyleSheet(QStringLiteral("font-size: 96px; color: %1").arg(success ? "#3f9d5a" : "#c8483c"));
    m_registerButton->setVisible(!ConfiguredAddress(WebAddress::Registration).isEmpty());
    // Decided on entry because the installed help may exist only since this run.
    m_launchHelp->setVisible(!HelpPage().isEmpty());

    // One heading, whatever the outcome, which the text below it tells.
    const QString installed = tr("%1 is installed. Start it from your desktop's list of applications, or as %2.");
    SetTexts(tr("Summary"), success ? installed.arg(ProductNameAndVersion(), m_programPath) : FailureText());
}

void RegisterPage::didProceed()
{
    // isHidden() tells whether the box itself was hidden, whereas isVisible() would also depend on
    // its parents.
    if (!m_launchHelp->isHidden() && m_launchHelp->isChecked())
        QDesktopServices::openUrl(HelpPage());
}

// A configured address wins over the installed help. With the folder name "Foo Pro 7", its %1
// becomes "foopro7"; an address without the marker is used unchanged. The empty result makes
// didEnter() hide the tick box.
QUrl RegisterPage::HelpPage() const
{
    if (const QString address = ConfiguredAddress(WebAddress::Documentation); !address.isEmpty()) {
        const QString product = ProductFolderName().remove(QRegularExpression(R"(\s)")).toLower();
        return QUrl(address.contains("%1") ? address.arg(product) : address, QUrl::TolerantMode);
    }
    return QFileInfo(m_installedHelp).isFile() ? QUrl::fromLocalFile(m_installedHelp) : QUrl();
}

// When authorisation was denied, the first sentence stands alone and no path or reason is added.
QString RegisterPage::FailureText() const
{
    QString text = tr("The %1 software could not be installed.").arg(CompanyName());
    // The alerts have named each file that could not be installed; a place refused as a whole is named here.
    if (const auto& untold = m_installation.untoldFailure(); untold && !m_installation.authDenied())
        text += "\n\n" + tr("%1: %2").arg(untold->path, untold->reason);
    return text;
}
