/*
 * Looks for programs that must be quit first, and looks again twice a second if one is found.
 * didEnter() makes the first look and either starts the timer or moves straight on.
 */
#include "installer/ui/RunningHostPage.h"

#include "FrameworkLib/product/Product.h"

#include <QVBoxLayout>

#include <algorithm>

using namespace std::chrono_literals;

RunningHostPage::RunningHostPage(std::function<QStringList()> runningPrograms,
                                 std::function<QString(const QStringList&)> findRunningHost)
    : SetupPage(tr("Running programs")), m_runningPrograms(std::move(runningPrograms)),
      m_findRunningHost(std::move(findRunningHost))
{
    Body().addStretch();
    connect(&m_watch, &QTimer::timeout, this, &RunningHostPage::Check);
}

void RunningHostPage::didEnter(Direction direction)
{
    // Check() logs ended programs only while the timer is active, so stopping it keeps a list from
    // an earlier visit out of the comparison.
    m_watch.stop();
    Check();
    if (m_hostRunning)
        m_watch.start(500ms);
    else
        emit moveRequested(direction);
}

void RunningHostPage::Check()
{
    QStringList running = m_runningPrograms();
    running.sort();
    // Every program that has ended while the page waits, whether it was waited for or not.
    if (m_watch.isActive()) {
        // set_difference needs both lists sorted; m_running was sorted at the last look. {a, b, b}
        // against {a, b} logs one b.
        QStringList ended;
        std::ranges::set_difference(m_running, running, std::back_inserter(ended));
        for (const QString& name : std::as_const(ended))
            qInfo("terminated %s", qPrintable(name));
    }
    m_running = running;

    const QString name = m_findRunningHost(running);
    m_hostRunning = !name.isEmpty();
    if (m_hostRunning)
        SetTexts(tr("Please quit %1").arg(name), tr("%1 is running. Save your work and quit it to go on.").arg(name));
    else
        SetTexts(tr("Thank you"), tr("Press Continue to install %1.").arg(ProductNameAndVersion()));
}
