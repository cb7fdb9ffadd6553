#include "installer/ui/RunningHostPage.h"

#include "FrameworkLib/product/Product.h"

#include <QVBoxLayout>

using namespace std::chrono_literals;

RunningHostPage::RunningHostPage(std::function<QString()> findRunningHost)
    : SetupPage(tr("Running programs")), m_findRunningHost(std::move(findRunningHost))
{
    Body().addStretch();
    connect(&m_watch, &QTimer::timeout, this, &RunningHostPage::Check);
}

void RunningHostPage::didEnter(Direction direction)
{
    Check();
    if (m_hostRunning)
        m_watch.start(500ms);
    else
        emit moveRequested(direction);
}

void RunningHostPage::Check()
{
    const QString name = m_findRunningHost();
    if (!m_runningName.isEmpty() && name != m_runningName)
        qInfo("terminated %s", qPrintable(m_runningName));
    m_runningName = name;
    m_hostRunning = !name.isEmpty();
    if (m_hostRunning)
        SetTexts(tr("Please quit %1").arg(name), tr("%1 is running. Save your work and quit it to go on.").arg(name));
    else
        SetTexts(tr("Thank you"), tr("Press Continue to install %1.").arg(ProductNameAndVersion()));
}
