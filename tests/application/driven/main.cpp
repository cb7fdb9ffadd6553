// The program with its real window, and a user who raises the exposure and then clicks the button named in $BUTTON.
// Asked about unsaved changes, the user discards them. With $ROOM_FILE, the disk is full at the first Save: the user
// reads the message, removes that file once the window is back, and saves again. With $DEBUG_MESSAGE, the window
// first writes that text as a Qt debug message, as a part of it may while the user works.

#include "../LookControls.h"
#include "UILib/widgets/MainWindowBase.h"
#include "look/filter/LookKeys.h"
#include "standalonelib/RunApplication.h"

namespace {

constexpr int kPatience = 90'000;

void EditAndFinish(MainWindowBase& window)
{
    // Bounds that a machine busy with other work stays within.
    if (!QTest::qWaitForWindowExposed(&window, kPatience) ||
        !QTest::qWaitFor([&] { return ButtonCalled(window, "Before")->isVisible(); }, kPatience))
        qFatal("The window shows no preview");

    if (qEnvironmentVariableIsSet("DEBUG_MESSAGE"))
        qDebug() << qEnvironmentVariable("DEBUG_MESSAGE").toDouble();
    Slide(window, Key::Exposure, 0.8);
    const QString roomFile = qEnvironmentVariable("ROOM_FILE");
    const MessageAnswers answers{roomFile.isEmpty() ? "Discard Changes" : "OK"};
    if (!roomFile.isEmpty()) {
        ClickButton(window, "Save");
        if (!QTest::qWaitFor([&] { return !window.isVisible(); }, kPatience) ||
            !QTest::qWaitFor([&] { return window.isVisible(); }, kPatience))
            qFatal("The window did not come back after the failed save");
        for (const QString& text : answers.texts)
            printf("%s\n", qPrintable(text));
        QFile::remove(roomFile);
    }
    QEventLoop untilClosed;
    QObject::connect(&window, &MainWindowBase::mainWindowClosed, &untilClosed, &QEventLoop::quit, Qt::QueuedConnection);
    ClickButton(window, roomFile.isEmpty() ? qEnvironmentVariable("BUTTON") : "Save");
    untilClosed.exec();
    printf("%d questions\n", answers.texts.size());
}

} // namespace

int main(int argc, char** argv)
{
    Wiring wiring = ProductWiring();
    wiring.createMainWindow = [create = wiring.createMainWindow](const Services& services, QWidget* parent,
                                                                 Importer& importer, Exporter& exporter) {
        std::shared_ptr<MainWindowBase> window = create(services, parent, importer, exporter);
        QTimer::singleShot(0, window.get(), [window = window.get()] { EditAndFinish(*window); });
        return window;
    };
    return RunApplication(argc, argv, wiring);
}
