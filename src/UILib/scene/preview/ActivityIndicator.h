#pragma once

#include <QGraphicsPixmapItem>
#include <QTimer>

/// The spinner over a preview whose render takes long. Its position is its centre.
class ActivityIndicator : public QGraphicsPixmapItem {
public:
    explicit ActivityIndicator(QGraphicsItem* parent);

    /// A render has been asked for: unless it is stopped first, the spinner appears after a while.
    void Schedule();
    void Stop();

private:
    QTimer m_delay;
    QTimer m_step;
};
