#pragma once

#include "UILib/widgets/inputs/PointerCapture.h"

#include <QColor>

/// The colour of one pixel of the screen, at a global position; black where there is none or it cannot be read.
QColor SampleScreenColor(QPoint position);

/// Takes over the application's mouse until the next release of a button, and samples the screen under the pointer.
class Eyedropper : public QObject {
    Q_OBJECT

public:
    explicit Eyedropper(QObject* parent = nullptr);

    void Arm(const QCursor& cursor) { m_capture.Begin(cursor); }

signals:
    void hovered(const QColor& color);
    void picked(const QColor& color);

private:
    PointerCapture m_capture;
};
