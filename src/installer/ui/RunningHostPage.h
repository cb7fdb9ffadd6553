#pragma once

#include "installer/ui/SetupPage.h"

#include <QTimer>

#include <functional>

/// Waits until no program that is about to be changed is running. It is passed over when none is.
class RunningHostPage : public SetupPage {
    Q_OBJECT

public:
    /// `findRunningHost` gives the name of such a program, or the empty text.
    explicit RunningHostPage(std::function<QString()> findRunningHost);

    bool enableForward() const override { return !m_hostRunning; }
    void didEnter(Direction direction) override;
    void didProceed() override { m_watch.stop(); }

private:
    void Check();

    std::function<QString()> m_findRunningHost;
    QTimer m_watch;
    QString m_runningName; ///< The program that was waited for at the last look.
    bool m_hostRunning = false;
};
