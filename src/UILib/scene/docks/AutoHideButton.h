#pragma once

#include <QToolButton>

/// The black bar at the window's edge that pins a dock or the film strip, and tells where the pointer is.
class AutoHideButton : public QToolButton {
    Q_OBJECT

public:
    explicit AutoHideButton(QWidget* parent) : QToolButton(parent)
    {
        setStyleSheet("QToolButton{background-color:rgba(0, 0, 0, 255)}");
        setAutoRaise(true);
        setIconSize({12, 12});
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

signals:
    void entered();
    void left();
    void pointerMoved();

protected:
    void enterEvent(QEvent*) override { emit entered(); }
    void leaveEvent(QEvent*) override { emit left(); }
    void mouseMoveEvent(QMouseEvent*) override { emit pointerMoved(); }
};
