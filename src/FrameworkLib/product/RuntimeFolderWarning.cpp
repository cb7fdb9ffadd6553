/*
 * Installs a filtering handler for the whole process on construction and puts the previous one
 * back on destruction, so overlapping instances must end in reverse order.
 */
#include "FrameworkLib/product/RuntimeFolderWarning.h"

#include <QString>
#include <QTextStream>

namespace {

void PrintUnlessAboutRuntimeFolder(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.contains("XDG_RUNTIME_DIR"))
        QTextStream(stderr) << message << Qt::endl;
}

} // namespace

QuietRuntimeFolderWarning::QuietRuntimeFolderWarning()
    : m_usualHandler(qInstallMessageHandler(PrintUnlessAboutRuntimeFolder))
{}

QuietRuntimeFolderWarning::~QuietRuntimeFolderWarning()
{
    qInstallMessageHandler(m_usualHandler);
}
