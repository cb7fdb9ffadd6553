#include "UILib/widgets/MainWindowBase.h"

#include "FrameworkLib/product/HostKind.h"

MainWindowBase::MainWindowBase(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    if (CurrentHostKind() != HostKind::Standalone) {
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    }
}
