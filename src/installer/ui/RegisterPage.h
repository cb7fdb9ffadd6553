#pragma once

#include "installer/InstallFilesController.h"
#include "installer/ui/SetupPage.h"

#include <QUrl>

class QCheckBox;
class QLabel;
class QPushButton;

/// The last page: how the installation ended, the maker's registration page where its address is configured, and the
/// documentation to open on finishing.
class RegisterPage : public SetupPage {
    Q_OBJECT

public:
    RegisterPage(const InstallFilesController& installation, const PlugInFilesModel& files);

    bool enableBackward() const override { return false; }
    void didEnter(Direction) override;
    void didProceed() override;

private:
    QString FailureText() const;

    /// What finishing opens: the configured documentation address, in which %1 stands for the product's name in
    /// small letters without blanks, else the help pages that were installed; empty when there is neither.
    QUrl HelpPage() const;

    const InstallFilesController& m_installation;
    QString m_programPath;
    QString m_installedHelp;
    QLabel* m_mark;
    QPushButton* m_registerButton;
    QCheckBox* m_launchHelp;
};
