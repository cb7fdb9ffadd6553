#include "support/TestHome.h"

#include <QGuiApplication>

#include <gmock/gmock.h>

/// Read by the leak sanitiser: Qt's offscreen platform never frees its screen, and Lensfun loses a path
/// that it built with GLib.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen\nleak:g_realloc\n";
}

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    const TestHome home;
    EmptyTestHomeBeforeEachTest();

    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    qunsetenv("QT_QPA_PLATFORM"); // Programs that a test starts choose for themselves.

    QCoreApplication::setOrganizationName("Orvella");
    QCoreApplication::setApplicationName("velumine7");
    return RUN_ALL_TESTS();
}
