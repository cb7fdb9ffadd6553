#pragma once

// Input for window tests, beyond what QTest offers.

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <QtTest/qtest_widgets.h>

#include <functional>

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

/// Lets `user` work in the modal dialog that the caller opens next.
inline void InNextDialog(std::function<void(QWidget&)> user)
{
    QTimer::singleShot(0, [user = std::move(user)] { user(*QApplication::activeModalWidget()); });
}
