#pragma once

#include "installer/InstallFilesController.h"
#include "installer/ui/SetupPage.h"

class QCheckBox;
class QLabel;
class QPushButton;

/// The last page: how the installation ended, and the maker's web pages where their addresses are configured.
class RegisterPage : public SetupPage {
    Q_OBJECT

public:
    RegisterPage(const InstallFilesController& installation, QString programPath);

    bool enableBackward() const override { return false; }
    void didEnter(Direction) override;
    void didProceed() override;

private:
    QString FailureText() const;

    const InstallFilesController& m_installation;
    QString m_programPath;
    QLabel* m_mark;
    QPushButton* m_registerButton;
    QCheckBox* m_launchHelp;
};
