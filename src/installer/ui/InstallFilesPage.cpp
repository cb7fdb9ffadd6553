/*
 * Starts the installation on entry and turns the controller's signals into progress text, alerts
 * and the move to the next step. Failed paths queue up in m_untold, which TellOfFailures()
 * empties; the finished signal goes through the same method, so that the wizard moves on after the
 * last alert and not beneath it.
 */
#include "installer/ui/InstallFilesPage.h"

#include "FrameworkLib/product/Product.h"

#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

InstallFilesPage::InstallFilesPage(InstallFilesController& installation,
                                   std::function<std::vector<HostModel>()> selectedHosts)
    : SetupPage(tr("Installation")), m_installation(installation), m_selectedHosts(std::move(selectedHosts)),
      m_busy(new QProgressBar)
{
    // Busy while the installation runs.
    m_busy->setRange(0, 0);
    m_busy->hide();
    Body().addWidget(m_busy);
    Body().addStretch();

    connect(&installation, &InstallFilesController::installingFile, this, [this](const QString& name) {
        const QString text = tr("Installing %1").arg(name);
        qInfo("%s", qPrintable(text));
        ShowProgress(text);
    });
    connect(&installation, &InstallFilesController::itemFailed, this, [this](const QString& path) {
        m_untold << path;
        TellOfFailures();
    });
    connect(&installation, &InstallFilesController::finished, this, [this] {
        m_busy->hide();
        ShowProgress(tr("Done."));
        m_finished = true;
        TellOfFailures();
    });
}

void InstallFilesPage::didEnter(Direction direction)
{
    // Coming back to this step must not install a second time.
    if (direction != Direction::Forward)
        return;
    m_finished = false;
    m_busy->show();
    // The hosts are fetched only now, since the user could change the choice until this step.
    m_installation.Start(m_selectedHosts());
    ShowProgress(tr("You may be asked for an administrator's password."));
}

void InstallFilesPage::ShowProgress(const QString& text)
{
    SetTexts(tr("Installing the %1 software").arg(CompanyName()), text);
}

void InstallFilesPage::TellOfFailures()
{
    // An alert's own event loop may bring the news of the next failure, which waits for this one to be closed.
    if (m_telling)
        return;
    m_telling = true;
    while (!m_untold.isEmpty()) {
        QMessageBox alert(QMessageBox::Critical, tr("Installation Error"),
                          tr("Could not install %1.").arg(m_untold.takeFirst()), QMessageBox::NoButton, this);
        alert.setTextFormat(Qt::PlainText);
        alert.addButton(tr("Continue"), QMessageBox::AcceptRole);
        alert.exec();
    }
    m_telling = false;
    // If the end was reported during an alert, the nested call returned early and the move is made
    // here. Clearing the flag at once keeps it to one move for each run.
    if (std::exchange(m_finished, false))
        emit moveRequested(Direction::Forward);
}
