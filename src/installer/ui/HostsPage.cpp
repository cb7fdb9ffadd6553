#include "installer/ui/HostsPage.h"

#include "FrameworkLib/product/Product.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kCustomPathKey[] = "customPath";

} // namespace

HostsPage::HostsPage()
    : SetupPage(tr("Host programs")), m_list(new QListWidget),
      m_customPath(new QLineEdit(InstallerPreferences().value(kCustomPathKey).toString())),
      m_customScreen(MakeCustomScreen()), m_switchButton(new QPushButton)
{
    for (const HostModel& host : m_foundHosts) {
        auto* row = new QListWidgetItem(host.hostName, m_list);
        row->setCheckState(Qt::Checked);
    }
    connect(m_list, &QListWidget::itemChanged, this, &SetupPage::buttonsChanged);
    connect(m_switchButton, &QPushButton::clicked, this, [this] { ShowCustomScreen(!m_customInstallChosen); });

    Body().addWidget(m_list, 1);
    Body().addWidget(m_customScreen, 1);
    Body().addWidget(m_switchButton, 0, Qt::AlignLeft);
    ShowCustomScreen(false);
}

QWidget* HostsPage::MakeCustomScreen()
{
    m_customPath->setPlaceholderText(tr("The image editor's plug-in folder"));
    connect(m_customPath, &QLineEdit::textChanged, this, &SetupPage::buttonsChanged);
    auto* browse = new QPushButton(tr("Browse..."));
    connect(browse, &QPushButton::clicked, this, &HostsPage::Browse);

    auto* screen = new QWidget;
    auto* row = new QHBoxLayout(screen);
    row->setContentsMargins({});
    row->setAlignment(Qt::AlignTop);
    row->addWidget(m_customPath);
    row->addWidget(browse);
    return screen;
}

std::vector<HostModel> HostsPage::selectedHosts() const
{
    std::vector<HostModel> hosts;
    if (m_customInstallChosen && m_customPath->text().startsWith('/'))
        hosts.push_back(CustomHost(QDir::cleanPath(m_customPath->text())));
    for (int row = 0; row < m_list->count() && !m_customInstallChosen; ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            hosts.push_back(m_foundHosts[row]);
    }
    return hosts;
}

void HostsPage::AllowCustomInstall()
{
    m_customInstallAllowed = true;
    ShowCustomScreen(m_customInstallChosen || m_foundHosts.empty());
}

bool HostsPage::enableForward() const
{
    return !selectedHosts().empty();
}

void HostsPage::didEnter(Direction direction)
{
    if (m_foundHosts.empty() && !m_customInstallAllowed)
        emit moveRequested(direction);
}

void HostsPage::didProceed()
{
    if (m_customInstallChosen)
        InstallerPreferences().setValue(kCustomPathKey, m_customPath->text());
}

void HostsPage::ShowCustomScreen(bool custom)
{
    m_customInstallChosen = custom;
    m_list->setVisible(!custom);
    m_customScreen->setVisible(custom);
    m_switchButton->setVisible(m_customInstallAllowed && !m_foundHosts.empty());
    m_switchButton->setText(custom ? tr("Back to the List") : tr("Custom Location..."));

    if (custom)
        SetTexts(tr("Choose a plug-in folder"), tr("Both plug-ins will be installed below this folder."));
    else
        SetTexts(tr("Choose the host programs"),
                 tr("%1 will be added to each program that is ticked.").arg(ProductName()));
}

void HostsPage::Browse()
{
    const QString start = m_customPath->text().isEmpty() ? QDir::homePath() : m_customPath->text();
    if (const QString folder = QFileDialog::getExistingDirectory(this, tr("Plug-in Folder"), start); !folder.isEmpty())
        m_customPath->setText(folder);
}
