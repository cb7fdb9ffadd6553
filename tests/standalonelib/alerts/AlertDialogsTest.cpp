#include "standalonelib/AlertDialogs.h"
#include "ovlib/system/Alerts.h"
#include "ovlib/system/Logger.h"
#include "support/Gestures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <atomic>
#include <thread>
#include <utility>

namespace {

constexpr int kAMoment = 300; ///< Milliseconds in which a fault would show itself.
constexpr int kLongEnough = 20000;

int OpenMessageBoxes()
{
    int open = 0;
    for (const QWidget* widget : QApplication::topLevelWidgets())
        open += qobject_cast<const QMessageBox*>(widget) && widget->isVisible();
    return open;
}

} // namespace

TEST(AlertDialogs, AnAlertFromAnotherThreadReturnsOnceDismissed)
{
    const AlertDialogs dialogs;
    std::atomic<bool> returned = false;
    bool returnedWhileOpen = true;
    QString shown;
    InNextDialog([&](QWidget& dialog) {
        returnedWhileOpen = QTest::qWaitFor([&] { return returned.load(); }, kAMoment);
        shown = static_cast<QMessageBox&>(dialog).text();
        static_cast<QMessageBox&>(dialog).button(QMessageBox::Ok)->click();
    });
    std::jthread worker([&] {
        DisplayAlert("Velumine", "The folder <b> cannot be read.");
        returned = true;
    });

    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, kLongEnough));
    EXPECT_FALSE(returnedWhileOpen);
    EXPECT_EQ(shown, "The folder <b> cannot be read.");
}

TEST(AlertDialogs, AWorkerThatTheGuiThreadWaitsForIsNotKeptWaitingForAnAnswer)
{
    // The GUI thread waits for the worker without taking up events, as it does when it waits for a task to end: the
    // question is withdrawn, and both go on. Before the test that answers "No", which silences the questions for the
    // rest of the process.
    const AlertDialogs dialogs;
    std::atomic<bool> carriedOn = false;
    std::thread worker([&] {
        Logger::Instance().ReportAssertion("worker.cpp", 56, "Work");
        carriedOn = true;
    });
    worker.join();
    EXPECT_TRUE(carriedOn);

    // The withdrawn question does not appear later either.
    QTest::qWait(kAMoment);
    EXPECT_EQ(OpenMessageBoxes(), 0);
}

TEST(AlertDialogs, WorkersAskAboutFailedAssertionsOneAtATime)
{
    // Answering No stops the questions for the rest of the process.
    static bool answeredBefore = false;
    if (std::exchange(answeredBefore, true))
        GTEST_SKIP() << "assertions are no longer asked about in this process";
    const AlertDialogs dialogs;
    int openAtOnce = 0;
    bool answered = false;
    InNextDialog([&](QWidget& dialog) {
        (void)QTest::qWaitFor([] { return OpenMessageBoxes() > 1; }, kAMoment);
        openAtOnce = OpenMessageBoxes();
        EXPECT_TRUE(static_cast<QMessageBox&>(dialog).text().startsWith("Assertion failed on line "));
        // No more of them: the second worker, which has waited, must not ask now.
        static_cast<QMessageBox&>(dialog).button(QMessageBox::No)->click();
        answered = true;
    });

    std::atomic<int> finished = 0;
    std::jthread first([&] {
        Logger::Instance().ReportAssertion("first.cpp", 12, "First");
        ++finished;
    });
    std::jthread second([&] {
        Logger::Instance().ReportAssertion("second.cpp", 34, "Second");
        ++finished;
    });

    // Any dialog after the answer is one too many; it is answered too, so that the workers end.
    bool anotherOpened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible() && answered) {
                anotherOpened = true;
                box->button(QMessageBox::No)->click();
            }
        }
    });
    closer.start(50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished == 2; }, kLongEnough));
    EXPECT_EQ(openAtOnce, 1);
    EXPECT_FALSE(anotherOpened);
}
