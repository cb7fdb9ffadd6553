#pragma once

#include <QColor>
#include <QObject>

class QCursor;

/// The colour of one pixel of the screen, at a global position; black where there is none or it cannot be read.
QColor SampleScreenColor(QPoint position);

/// Takes over the application's mouse until the next release of a button, and samples the screen under the pointer.
class Eyedropper : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~Eyedropper() override { Disarm(); }

    void Arm(const QCursor& cursor);

signals:
    void hovered(const QColor& color);
    void picked(const QColor& color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Disarm();

    bool m_armed = false;
};
