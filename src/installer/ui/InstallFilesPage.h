#pragma once

#include "installer/InstallFilesController.h"
#include "installer/ui/SetupPage.h"

class QProgressBar;

/// Runs the installation when it is entered, and moves on when that has ended.
class InstallFilesPage : public SetupPage {
    Q_OBJECT

public:
    InstallFilesPage(InstallFilesController& installation, std::function<std::vector<HostModel>()> selectedHosts);

    /// No move while the installation runs.
    bool enableForward() const override { return !m_installation.copyInProgress(); }
    bool enableBackward() const override { return enableForward(); }
    bool canProceed(Direction) override { return enableForward(); }
    void didEnter(Direction direction) override;

private:
    void ShowProgress(const QString& text);

    /// One alert for each file that could not be installed, one after another; the wizard moves on once they are
    /// closed.
    void TellOfFailures();

    InstallFilesController& m_installation;
    std::function<std::vector<HostModel>()> m_selectedHosts;
    QProgressBar* m_busy;
    QStringList m_untold;
    bool m_telling = false;
    bool m_finished = false;
};
