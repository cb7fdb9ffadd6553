/*
 * Starts the installed program once without a window when the wizard leaves this step, then asks
 * it to end.
 */
#include "installer/ui/ApertureRunPage.h"

#include "FrameworkLib/product/Product.h"

#include <QProcess>
#include <QThread>
#include <QVBoxLayout>

#include <csignal>

ApertureRunPage::ApertureRunPage(QString programPath)
    : SetupPage(tr("First Run")), m_programPath(std::move(programPath))
{
    SetTexts(tr("Preparing %1").arg(ProductNameAndVersion()),
             tr("The application starts once without a window, so that your photo manager finds it ready."));
    Body().addStretch();
}

void ApertureRunPage::didProceed()
{
    // A program that does not start is no reason to stop the wizard.
    qint64 process = 0;
    if (!QProcess::startDetached(m_programPath, {"-no-ui"}, {}, &process) || process <= 0)
        return;
    // This wait blocks the window for two seconds; SIGTERM, unlike SIGKILL, lets the program end
    // in good order.
    QThread::sleep(2);
    ::kill(static_cast<pid_t>(process), SIGTERM);
}
