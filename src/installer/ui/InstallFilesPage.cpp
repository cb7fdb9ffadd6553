#include "installer/ui/InstallFilesPage.h"

#include "FrameworkLib/product/Product.h"

#include <QProgressBar>
#include <QVBoxLayout>

InstallFilesPage::InstallFilesPage(InstallFilesController& installation,
                                   std::function<std::vector<HostModel>()> selectedHosts)
    : SetupPage(tr("Installation")), m_installation(installation), m_selectedHosts(std::move(selectedHosts))
{
    auto* busy = new QProgressBar;
    busy->setRange(0, 0);
    Body().addWidget(busy);
    Body().addStretch();

    connect(&installation, &InstallFilesController::installingFile, this, [this](const QString& name) {
        const QString text = tr("Installing %1").arg(name);
        qInfo("%s", qPrintable(text));
        ShowProgress(text);
    });
    connect(&installation, &InstallFilesController::finished, this, [this] {
        ShowProgress(tr("Done."));
        emit moveRequested(Direction::Forward);
    });
}

void InstallFilesPage::didEnter(Direction direction)
{
    if (direction != Direction::Forward)
        return;
    m_installation.Start(m_selectedHosts());
    ShowProgress(tr("You may be asked for an administrator's password."));
}

void InstallFilesPage::ShowProgress(const QString& text)
{
    SetTexts(tr("Installing %1").arg(ProductNameAndVersion()), text);
}
