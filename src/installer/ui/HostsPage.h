#pragma once

#include "installer/HostModel.h"
#include "installer/ui/SetupPage.h"

class QLineEdit;
class QListWidget;
class QPushButton;

/// Lets the user choose among the hosts that were found or, once that is allowed, name a plug-in folder of their own:
/// each press of the custom-location button adds one such host, the only one selected, and switches between the list
/// and the screen that names its folder.
class HostsPage : public SetupPage {
    Q_OBJECT

public:
    HostsPage();

    /// Those ticked in the list, in its order; a folder of one's own counts once it is absolute.
    std::vector<HostModel> selectedHosts() const;
    void AllowCustomInstall();

    bool enableForward() const override;
    void didEnter(Direction direction) override;
    void didProceed() override;

private:
    QWidget* MakeCustomScreen();
    void AddListRow(const HostModel& host);

    /// Adds a custom host and switches screens.
    void goToCustomScreen();
    void ShowCustomScreen(bool custom);
    void Browse();

    std::vector<HostModel> m_hosts = DiscoverHosts(); ///< Those found, then the custom ones in the order added.
    const std::size_t m_discovered = m_hosts.size();
    std::optional<std::size_t> m_customHost; ///< The one added last, whose folder the custom screen names.
    bool m_customInstallAllowed = false;
    bool m_customInstallChosen = false;

    QListWidget* m_list;
    QLineEdit* m_customPath;
    QWidget* m_customScreen;
    QPushButton* m_switchButton;
};
