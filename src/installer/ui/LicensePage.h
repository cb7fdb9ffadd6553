#pragma once

#include "installer/ui/SetupPage.h"

/// Shows the notices of the libraries we use. Only agreeing leads on.
class LicensePage : public SetupPage {
    Q_OBJECT

public:
    LicensePage();

    bool canProceed(Direction direction) override;

private:
    bool m_agreed = false;
};
