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

RegisterPage::RegisterPage(const InstallFilesController& installation, const PlugInFilesModel& files)
    : SetupPage(tr("Finish")), m_installation(installation), m_programPath(files.programPath()),
      m_installedHelp(files.productAppSupportPath() + "/Help/index.html"), m_mark(new QLabel),
      m_registerButton(new QPushButton(tr("Register Now"))), m_launchHelp(new QCheckBox(tr("Open the documentation")))
{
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
    m_registerButton->setVisible(success && !ConfiguredAddress(WebAddress::Registration).isEmpty());
    m_launchHelp->setVisible(!HelpPage().isEmpty());

    if (success) {
        SetTexts(tr("%1 is installed").arg(ProductNameAndVersion()),
                 tr("Start it from your desktop's list of applications, or as %1.").arg(m_programPath));
    } else {
        SetTexts(tr("The installation failed"), FailureText());
    }
}

void RegisterPage::didProceed()
{
    if (!m_launchHelp->isHidden() && m_launchHelp->isChecked())
        QDesktopServices::openUrl(HelpPage());
}

QUrl RegisterPage::HelpPage() const
{
    if (const QString address = ConfiguredAddress(WebAddress::Documentation); !address.isEmpty()) {
        const QString product = ProductFolderName().remove(QRegularExpression(R"(\s)")).toLower();
        return QUrl(address.contains("%1") ? address.arg(product) : address, QUrl::TolerantMode);
    }
    return QFileInfo(m_installedHelp).isFile() ? QUrl::fromLocalFile(m_installedHelp) : QUrl();
}

QString RegisterPage::FailureText() const
{
    if (m_installation.authDenied())
        return tr("Administrator rights were not granted, so nothing was changed.");
    const InstallFailure failure = m_installation.failure().value_or(InstallFailure{});
    return tr("Could not install file: %1\n%2").arg(failure.path, failure.reason);
}
