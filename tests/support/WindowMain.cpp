#include "support/TestHome.h"
#include "support/VirtualDisplay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gmock/gmock.h>

namespace {

/// The application takes the keys held from the last input event, and a test's click with Shift, or its key click
/// with Ctrl, leaves them held for the next test: each starts with no key held, as it does alone.
void LetGoOfAllKeysBeforeEachTest()
{
    struct Listener : testing::EmptyTestEventListener {
        void OnTestStart(const testing::TestInfo&) override
        {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
            QSpontaneKeyEvent::setSpontaneous(&release);
            QObject nobody;
            QCoreApplication::instance()->notify(&nobody, &release);
        }
    };
    testing::UnitTest::GetInstance()->listeners().Append(new Listener);
}

} // namespace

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
    LetGoOfAllKeysBeforeEachTest();
    return RUN_ALL_TESTS();
}
