#pragma once

// Input for window tests, beyond what QTest offers.

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest/qtest_widgets.h>

#include <functional>
#include <memory>

/// Moves the pointer with the left button held.
inline void DragTo(QWidget* widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &move);
}

inline void Drag(QWidget* widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    DragTo(widget, (from + to) / 2);
    DragTo(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

/// All four events of a double click.
inline void DoubleClick(QWidget* widget, QPoint position)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, position);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, position);
}

/// Turns the wheel by `delta` eighths of a degree; true when the widget took the event.
inline bool TurnWheel(QWidget* widget, int delta, QPoint position = {1, 1})
{
    QWheelEvent wheel(position, widget->mapToGlobal(position), {}, {0, delta}, Qt::NoButton, {}, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(widget, &wheel);
    return wheel.isAccepted();
}

/// Shows the window and waits until it has the keyboard.
inline bool ShowActive(QWidget& window)
{
    window.show();
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    window.activateWindow();
    return exposed && QTest::qWaitForWindowActive(&window);
}

/// Lets `user` work in the modal dialog that the caller opens next, once it is there: a busy machine may run other
/// events first, and a dialog that was open before may not have gone yet.
inline void InNextDialog(std::function<void(QWidget&)> user)
{
    constexpr int kLookEveryMs = 10;
    constexpr int kGiveUpAfterMs = 60000;
    const QWidget* before = QApplication::activeModalWidget();
    auto* look = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(look, &QTimer::timeout, [look, before, waited, user = std::move(user)] {
        QWidget* dialog = QApplication::activeModalWidget();
        if ((!dialog || dialog == before) && (*waited += kLookEveryMs) < kGiveUpAfterMs)
            return;
        look->stop();
        look->deleteLater();
        if (dialog && dialog != before)
            user(*dialog);
        else
            qWarning("No dialog opened");
    });
    look->start(kLookEveryMs);
}
