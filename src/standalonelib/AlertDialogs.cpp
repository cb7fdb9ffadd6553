#include "standalonelib/AlertDialogs.h"

#include "FrameworkLib/product/Product.h"
#include "ovlib/system/Alerts.h"
#include "ovlib/system/Logger.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <future>

namespace {

constexpr std::chrono::seconds kPatience{3};

enum class AssertionAnswer { KeepShowing, StopShowing, Debug };

void ShowAlert(const QString& title, const QString& message)
{
    QMetaObject::invokeMethod(qApp, [title, message] {
        QMessageBox box(QMessageBox::Critical, title, message, QMessageBox::Ok);
        box.setTextFormat(Qt::PlainText); // Messages hold file names.
        box.exec();
    });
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

/// A worker waits for the answer, so that the debugger finds it where the assertion failed. The GUI thread may itself
/// be waiting for that worker, so the question is withdrawn when it is not taken up soon.
AssertionAnswer AskOnGuiThread(const QString& text)
{
    struct Question {
        std::atomic_flag claimed;
        std::promise<AssertionAnswer> answer;
    };
    const auto question = std::make_shared<Question>();
    auto answer = question->answer.get_future();
    QMetaObject::invokeMethod(qApp, [question, text] {
        if (!question->claimed.test_and_set())
            question->answer.set_value(AskAboutAssertion(text));
    });

    if (answer.wait_for(kPatience) == std::future_status::timeout && !question->claimed.test_and_set())
        return AssertionAnswer::KeepShowing;
    return answer.get();
}

void AssertionDialogHook(const char* file, unsigned line, const char* function)
{
    static std::atomic<bool> showing = true;
    const QString text =
        QObject::tr("Assertion failed on line %1 in file %2 (function %3).").arg(QString::number(line), file, function);
    SystemLogMessage(text);
    if (!showing)
        return;

    const AssertionAnswer answer = AskOnGuiThread(text);
    if (answer == AssertionAnswer::StopShowing)
        showing = false;
    else if (answer == AssertionAnswer::Debug)
        BreakIntoDebugger();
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
