// The program with its real window, and a user who raises the exposure and then clicks the button named in $BUTTON.
// Asked about unsaved changes, the user discards them.

#include "../LookControls.h"
#include "UILib/widgets/MainWindowBase.h"
#include "look/filter/LookKeys.h"
#include "standalonelib/RunApplication.h"

namespace {

void EditAndFinish(MainWindowBase& window)
{
    if (!QTest::qWaitForWindowExposed(&window) ||
        !QTest::qWaitFor([&] { return ButtonCalled(window, "Before")->isVisible(); }))
        qFatal("The window shows no preview");

    Slide(window, Key::Exposure, 0.8);
    const MessageAnswers answers{"Discard Changes"};
    QEventLoop untilClosed;
    QObject::connect(&window, &MainWindowBase::mainWindowClosed, &untilClosed, &QEventLoop::quit, Qt::QueuedConnection);
    ClickButton(window, qEnvironmentVariable("BUTTON"));
    untilClosed.exec();
    printf("%d questions\n", answers.texts.size());
}

} // namespace

int main(int argc, char** argv)
{
    Wiring wiring = ProductWiring();
    wiring.createMainWindow = [create = wiring.createMainWindow](Importer& importer, Exporter& exporter) {
        std::unique_ptr<MainWindowBase> window = create(importer, exporter);
        QTimer::singleShot(0, window.get(), [window = window.get()] { EditAndFinish(*window); });
        return window;
    };
    return RunApplication(argc, argv, wiring);
}
