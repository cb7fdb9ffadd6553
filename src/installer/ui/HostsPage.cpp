/*
 * Keeps the found hosts and the custom folders in one vector, and shows it either as a list of
 * ticks or as a single path field. Row n of the list widget stands for m_hosts[n], so both must
 * grow together and in the same order. Edits on either screen go straight into m_hosts, and
 * selectedHosts() derives from it what the later steps use. Leaving the page stores the custom
 * folder in the preferences, from which the next custom host takes its path.
 */
#include "installer/ui/HostsPage.h"

#include "FrameworkLib/product/Product.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QVBoxLayout>

namespace {

constexpr char kCustomPathKey[] = "customPath";

/// Leaves out the folders that hold a "Contents" folder, as a program's package does: a plug-in folder is none.
class FoldersWithoutContents : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // With any other source model there is no path to test, and every row is let through.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        return !files->isDir(index) || !QFileInfo(files->filePath(index) + "/Contents").isDir();
    }
};

} // namespace

// MakeCustomScreen() runs among the initialisers and uses m_customPath, which must therefore stay
// declared before m_customScreen.
HostsPage::HostsPage()
    : SetupPage(tr("Host programs")), m_list(new QListWidget), m_customPath(new QLineEdit),
      m_customScreen(MakeCustomScreen()), m_switchButton(new QPushButton(tr("Custom Location...")))
{
    // The rows go in before itemChanged is connected, so that filling the list does not call the
    // slot.
    for (const HostModel& host : m_hosts)
        AddListRow(host);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        m_hosts.at(std::size_t(m_list->row(row))).hostIsSelected = row->checkState() == Qt::Checked;
        emit buttonsChanged();
    });
    m_switchButton->setObjectName("customInstallButton");
    connect(m_switchButton, &QPushButton::clicked, this, &HostsPage::goToCustomScreen);

    Body().addWidget(m_list, 1);
    Body().addWidget(m_customScreen, 1);
    Body().addWidget(m_switchButton, 0, Qt::AlignLeft);
    ShowCustomScreen(false);
}

QWidget* HostsPage::MakeCustomScreen()
{
    m_customPath->setPlaceholderText(tr("The image editor's plug-in folder"));
    // textEdited reports typing but not setText(), so ShowCustomScreen() can fill the field
    // without writing back, and Browse() has to store its folder itself.
    connect(m_customPath, &QLineEdit::textEdited, this, [this](const QString& folder) {
        if (m_customHost)
            m_hosts[*m_customHost].plugInPath = folder;
        emit buttonsChanged();
    });
    auto* browse = new QPushButton(tr("Browse..."));
    browse->setObjectName("browseButton");
    connect(browse, &QPushButton::clicked, this, &HostsPage::Browse);

    auto* screen = new QWidget;
    auto* row = new QHBoxLayout(screen);
    row->setContentsMargins({});
    row->setAlignment(Qt::AlignTop);
    row->addWidget(m_customPath);
    row->addWidget(browse);
    return screen;
}

void HostsPage::AddListRow(const HostModel& host)
{
    auto* row = new QListWidgetItem(host.hostName, m_list);
    row->setCheckState(host.hostIsSelected ? Qt::Checked : Qt::Unchecked);
}

// A custom host is built anew from its cleaned path: "/opt/a/../b/" gives "/opt/b". One whose path
// is empty or relative is dropped, so the result can be empty although a row is ticked.
std::vector<HostModel> HostsPage::selectedHosts() const
{
    std::vector<HostModel> hosts;
    for (const HostModel& host : m_hosts) {
        if (!host.hostIsSelected)
            continue;
        if (host.kind != HostModel::Kind::CustomLocation)
            hosts.push_back(host);
        else if (host.plugInPath.startsWith('/'))
            hosts.push_back(CustomHost(QDir::cleanPath(host.plugInPath)));
    }
    return hosts;
}

void HostsPage::AllowCustomInstall()
{
    m_customInstallAllowed = true;
    ShowCustomScreen(m_customInstallChosen);
}

// On the custom screen the host added last decides alone; on the list, one usable host is enough.
bool HostsPage::enableForward() const
{
    if (m_customInstallChosen)
        return m_customHost && m_hosts[*m_customHost].plugInPath.startsWith('/');
    return !selectedHosts().empty();
}

// With nothing to choose, the page passes on in the direction it was entered, so going back does
// not bounce the user forward again.
void HostsPage::didEnter(Direction direction)
{
    const bool onlyCustom = m_hosts.size() == 1 && m_hosts[0].kind == HostModel::Kind::CustomLocation;
    if (m_hosts.empty() && !m_customInstallAllowed) {
        emit moveRequested(direction);
    } else if (m_hosts.empty() || onlyCustom) {
        // The screen that names the folder, with the host that was added for it when it was shown before.
        if (m_customHost)
            ShowCustomScreen(true);
        else
            goToCustomScreen();
    } else {
        ShowCustomScreen(false);
    }
}

// All custom hosts share one key, so with several ticked the last one in the list is remembered.
void HostsPage::didProceed()
{
    for (const HostModel& host : selectedHosts()) {
        if (host.kind == HostModel::Kind::CustomLocation)
            InstallerPreferences().setValue(kCustomPathKey, host.plugInPath);
    }
}

// With two hosts found, the first call unticks both, adds the custom one as m_hosts[2] and sets
// m_customHost to 2.
void HostsPage::goToCustomScreen()
{
    HostModel custom = CustomHost(InstallerPreferences().value(kCustomPathKey).toString());
    custom.hostIsSelected = true;
    {
        // AddListRow() sets the tick of a row whose host is not yet in m_hosts. Unblocked,
        // itemChanged would reach m_hosts.at() with an index one past the end, and that throws.
        const QSignalBlocker quiet(m_list);
        for (int row = 0; row < m_list->count(); ++row) {
            m_hosts[std::size_t(row)].hostIsSelected = false;
            m_list->item(row)->setCheckState(Qt::Unchecked);
        }
        AddListRow(custom);
    }
    m_hosts.push_back(custom);
    m_customHost = m_hosts.size() - 1;
    ShowCustomScreen(!m_customInstallChosen);
}

void HostsPage::ShowCustomScreen(bool custom)
{
    m_customInstallChosen = custom;
    if (m_customHost)
        m_customPath->setText(m_hosts[*m_customHost].plugInPath);
    m_list->setVisible(!custom);
    m_customScreen->setVisible(custom);
    // Where no host was found there is no list worth returning to, so the button stays hidden.
    m_switchButton->setVisible(m_customInstallAllowed && m_discovered > 0);

    if (custom)
        SetTexts(tr("Choose a plug-in folder"), tr("Both plug-ins will be installed below this folder."));
    else
        SetTexts(tr("Choose the host programs"),
                 tr("%1 will be added to each program that is ticked.").arg(ProductName()));
}

void HostsPage::Browse()
{
    const QString start = m_customPath->text().isEmpty() ? QDir::homePath() : m_customPath->text();
    QFileDialog chooser(this, tr("Plug-in Folder"), start);
    chooser.setFileMode(QFileDialog::Directory);
    // The proxy model that filters the folders works only in Qt's own dialog, not in the desktop's
    // native one.
    chooser.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    chooser.setProxyModel(new FoldersWithoutContents(&chooser));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    const QString folder = chooser.selectedFiles().constFirst();
    m_customPath->setText(folder);
    if (m_customHost)
        m_hosts[*m_customHost].plugInPath = folder;
    emit buttonsChanged();
}
