#pragma once

#include <QObject>
#include <QPoint>

class QCursor;

/// Takes over the application's mouse until the next release of a button. Positions are global.
class PointerCapture : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~PointerCapture() override { End(); }

    void Begin(const QCursor& cursor);

signals:
    void moved(QPoint position);
    /// The capture has ended by then.
    void released(QPoint position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void End();

    bool m_active = false;
};
