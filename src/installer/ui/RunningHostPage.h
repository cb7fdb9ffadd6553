#pragma once

#include "installer/ui/SetupPage.h"

#include <QTimer>

#include <functional>

/// Waits until no program that is about to be changed is running. It is passed over when none is.
class RunningHostPage : public SetupPage {
    Q_OBJECT

public:
    /// `runningPrograms` names the programs that run now; `findRunningHost` picks among them one that is waited for,
    /// or gives the empty text.
    RunningHostPage(std::function<QStringList()> runningPrograms,
                    std::function<QString(const QStringList&)> findRunningHost);

    bool enableForward() const override { return !m_hostRunning; }
    void didEnter(Direction direction) override;
    void didProceed() override { m_watch.stop(); }

private:
    void Check();

    std::function<QStringList()> m_runningPrograms;
    std::function<QString(const QStringList&)> m_findRunningHost;
    QTimer m_watch;
    QStringList m_running; ///< At the last look.
    bool m_hostRunning = false;
};
