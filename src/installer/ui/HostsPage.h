#pragma once

#include "installer/HostModel.h"
#include "installer/ui/SetupPage.h"

class QLineEdit;
class QListWidget;
class QPushButton;

/// Lets the user choose among the hosts that were found or, once that is allowed, name a plug-in folder.
class HostsPage : public SetupPage {
    Q_OBJECT

public:
    HostsPage();

    std::vector<HostModel> selectedHosts() const;
    void AllowCustomInstall();

    bool enableForward() const override;
    void didEnter(Direction direction) override;
    void didProceed() override;

private:
    QWidget* MakeCustomScreen();
    void ShowCustomScreen(bool custom);
    void Browse();

    std::vector<HostModel> m_foundHosts = DiscoverHosts();
    bool m_customInstallAllowed = false;
    bool m_customInstallChosen = false;

    QListWidget* m_list;
    QLineEdit* m_customPath;
    QWidget* m_customScreen;
    QPushButton* m_switchButton;
};
