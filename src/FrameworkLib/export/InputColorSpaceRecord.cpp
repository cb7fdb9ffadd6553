#include "FrameworkLib/export/InputColorSpaceRecord.h"

#include "FrameworkLib/usage/Analytics.h"

#include <QCoreApplication>
#include <QThread>

void RecordInputColorSpace(const QString& name)
{
    const auto record = [name] {
        if (Analytics::instance().IsRecording())
            Analytics::instance().recordEntry("FinalRender", "Input Color Space", name);
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        record();
    else
        QMetaObject::invokeMethod(application, record, Qt::QueuedConnection);
}
