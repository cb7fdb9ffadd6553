#include "UILib/widgets/MainWindowBase.h"

#include <QApplication>

namespace {

/// The flags that the application object gives main windows; a plain window's where it gives none.
Qt::WindowFlags ApplicationWindowFlags()
{
    Qt::WindowFlags flags = Qt::Window;
    if (QCoreApplication* application = QCoreApplication::instance();
        application && application->metaObject()->indexOfMethod("MainWindowFlags()") >= 0)
        QMetaObject::invokeMethod(application, "MainWindowFlags", Qt::DirectConnection,
                                  Q_RETURN_ARG(Qt::WindowFlags, flags));
    return flags;
}

} // namespace

MainWindowBase::MainWindowBase(QWidget* parent) : QMainWindow(parent, ApplicationWindowFlags()) {}
