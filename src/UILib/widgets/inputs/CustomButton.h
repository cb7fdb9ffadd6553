#pragma once

#include <QToolButton>

/// A tool button that also tells of double clicks.
class CustomButton : public QToolButton {
    Q_OBJECT

public:
    using QToolButton::QToolButton;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        emit doubleClicked();
        QToolButton::mouseDoubleClickEvent(event);
    }
};
