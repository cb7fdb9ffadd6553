#include "standalonelib/AlertDialogs.h"

#include "FrameworkLib/product/Product.h"
#include "ovlib/system/Alerts.h"
#include "ovlib/system/Logger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>

namespace {

/// How long another thread waits for the GUI thread to take up its dialog. The GUI thread may itself be waiting for
/// that thread, and would never take it up.
constexpr std::chrono::seconds kPatience{3};

enum class AssertionAnswer { KeepShowing, StopShowing, Debug };

/// Set once the user no longer wants to see failed assertions.
std::atomic<bool> assertionsSilenced = false;

/// Lets one worker at a time ask about a failed assertion; the others wait for its answer. Built before `main`.
std::mutex assertionMutex;

bool OnGuiThread()
{
    return QThread::currentThread() == qApp->thread();
}

/// Runs `ask` on the GUI thread and waits for what it returns, provided that the GUI thread takes it up within the
/// patience; otherwise the question is withdrawn and the result is empty.
template <typename Answer>
std::optional<Answer> AskOnGuiThread(std::function<Answer()> ask)
{
    struct Question {
        std::atomic_flag claimed;
        std::promise<Answer> answer;
    };
    const auto question = std::make_shared<Question>();
    auto answer = question->answer.get_future();
    QMetaObject::invokeMethod(qApp, [question, ask = std::move(ask)] {
        if (!question->claimed.test_and_set())
            question->answer.set_value(ask());
    });

    if (answer.wait_for(kPatience) == std::future_status::timeout && !question->claimed.test_and_set())
        return std::nullopt;
    return answer.get();
}

void ShowAlertBox(const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // Messages hold file names.
    box.exec();
}

void ShowAlert(const QString& title, const QString& message)
{
    if (OnGuiThread()) {
        ShowAlertBox(title, message);
        return;
    }
    // A box that the GUI thread cannot take up now still appears once it can; only the wait is given up.
    struct Alert {
        std::atomic_flag shown;
        std::promise<void> dismissed;
    };
    const auto alert = std::make_shared<Alert>();
    auto dismissed = alert->dismissed.get_future();
    QMetaObject::invokeMethod(qApp, [alert, title, message] {
        alert->shown.test_and_set();
        ShowAlertBox(title, message);
        alert->dismissed.set_value();
    });
    if (dismissed.wait_for(kPatience) == std::future_status::timeout && alert->shown.test())
        dismissed.wait();
}

AssertionAnswer AskAboutAssertion(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, ProductName(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(QObject::tr("Continue viewing failed assertions?"));
    box.setDefaultButton(QMessageBox::Yes);
    const QAbstractButton* debugger = box.addButton(QObject::tr("Debugger"), QMessageBox::ActionRole);

    if (box.exec() == QMessageBox::No)
        return AssertionAnswer::StopShowing;
    return box.clickedButton() == debugger ? AssertionAnswer::Debug : AssertionAnswer::KeepShowing;
}

void ActOn(AssertionAnswer answer)
{
    if (answer == AssertionAnswer::StopShowing)
        assertionsSilenced = true;
    else if (answer == AssertionAnswer::Debug)
        BreakIntoDebugger();
}

void AssertionDialogHook(const char* file, unsigned line, const char* function)
{
    const QString text =
        QObject::tr("Assertion failed on line %1 in file %2 (function %3).").arg(QString::number(line), file, function);
    if (!qApp) {
        SystemLogMessage(text);
        if (!assertionsSilenced)
            DefaultAssertionAlert(file, line, function);
        return;
    }
    if (OnGuiThread()) {
        SystemLogMessage(text);
        if (!assertionsSilenced)
            ActOn(AskAboutAssertion(text));
        return;
    }

    // A worker waits for the answer, so that the debugger finds it where the assertion failed.
    if (assertionsSilenced)
        return;
    const std::lock_guard lock(assertionMutex);
    if (assertionsSilenced)
        return;
    if (const auto answer = AskOnGuiThread<AssertionAnswer>([text] { return AskAboutAssertion(text); }))
        ActOn(*answer);
    else
        SystemLogMessage(text); // Nobody saw it, so the log keeps it.
}

} // namespace

AlertDialogs::AlertDialogs()
{
    SetAlertHook(ShowAlert);
    Logger::Instance().SetAssertionHook(AssertionDialogHook);
}

AlertDialogs::~AlertDialogs()
{
    SetAlertHook({});
    Logger::Instance().SetAssertionHook(DefaultAssertionAlert);
}
