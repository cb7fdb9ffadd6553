#pragma once

#include "installer/InstallFilesController.h"
#include "installer/ui/SetupPage.h"

#include <QMainWindow>

class HostsPage;
class QLabel;
class QPushButton;
class QStackedWidget;

/// The wizard's window: the steps at the side, the current page, and the two buttons.
class SetupController : public QMainWindow {
    Q_OBJECT

public:
    explicit SetupController(const InstallerSetup& setup);

private:
    void addStep(SetupPage* page, QVBoxLayout& indicators);
    void MakeMenu(HostsPage* hosts);
    SetupPage& CurrentPage() const;

    /// A button press, which the page may refuse.
    void RequestMove(SetupPage::Direction direction);

    /// The step numbers that the order of the steps depends on.
    static constexpr int kHostsStep = 1;
    static constexpr int kInstallationStep = 3;
    static constexpr int kFirstRunStep = 4;
    static constexpr int kFinalStep = 5;

    /// The installation goes on to the first run only when that is needed; the final page goes back to the hosts.
    int StepAfter(SetupPage::Direction direction) const;

    /// Moving beyond either end closes the window.
    void Move(SetupPage::Direction direction);
    void Refresh();

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    InstallFilesController m_installation;
    QStackedWidget* m_pages;
    QPushButton* m_backwardButton;
    QPushButton* m_forwardButton;
    std::vector<QLabel*> m_indicators;
};
