/*
 * Makes one report entry, directly when called on the application's thread or when there is no
 * application object, and otherwise through that thread's event queue.
 */
#include "FrameworkLib/export/InputColorSpaceRecord.h"

#include "FrameworkLib/usage/Analytics.h"

#include <QCoreApplication>
#include <QThread>

void RecordInputColorSpace(Analytics& recorder, const QString& name)
{
    // Holds its own copy of `name`, as a queued call runs after the caller may have returned;
    // whether the recorder records is asked at that later moment.
    const auto record = [&recorder, name] {
        if (recorder.IsRecording())
            recorder.recordEntry("FinalRender", "Input Color Space", name);
    };
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        record();
    else
        QMetaObject::invokeMethod(application, record, Qt::QueuedConnection);
}
