#include "support/TestHome.h"
#include "support/VirtualDisplay.h"

#include <QApplication>

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const TestHome home;
    EmptyTestHomeBeforeEachTest();
    const VirtualDisplay display;

    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_XCB_GL_INTEGRATION", "none"); // Nothing draws with OpenGL, and its driver leaks.
    const QApplication application(argc, argv);

    QCoreApplication::setOrganizationName("Orvella");
    QCoreApplication::setApplicationName("velumine7");
    return RUN_ALL_TESTS();
}
