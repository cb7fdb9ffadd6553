#pragma once

#include "installer/ui/SetupPage.h"

/// The first run that the other photo manager's plug-ins need: the application is started once, without a window,
/// when the page is left. The wizard comes here only after an installation of those plug-ins.
class ApertureRunPage : public SetupPage {
    Q_OBJECT

public:
    explicit ApertureRunPage(QString programPath);

    void didProceed() override;

private:
    QString m_programPath;
};
